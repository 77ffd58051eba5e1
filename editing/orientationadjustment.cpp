// The Orientation adjustment: one flip, then one rotation step.
#include "editing/adjustment.h"
#include "editing/adjustmentstage.h"
#include "editing/layersettings.h"
#include "imaging/orientation.h"

namespace {

// Describes flip and rotation as two choice fields bound to the layer's orientation settings, and
// applies both in a single stage. With no look group, their keys "flip" and "rotate" stand
// directly in the layer's object.
const KvField kFields[] = {
    {"flip",
     "Flip",
     KvFieldKind::Choice,
     {},
     KvChoiceTable(kFlipChoices),
     nullptr,
     [](KvLayerSettings& s) { return &s.orientation.flipDir; },
     "",
     KvFieldStartsChain},
    {"rotate",
     "Rotate",
     KvFieldKind::Choice,
     {},
     KvChoiceTable(kRotationChoices),
     nullptr,
     [](KvLayerSettings& s) { return &s.orientation.rotStep; },
     "",
     KvFieldNameIsNumber},
};

void orientationStage(const KvStage& stage)
{
    const KvOrientationSettings& o = stage.settings.orientation;
    // Source and target are the same image, so with both choices neutral the call is skipped and
    // the image stays as it came.
    if (o.flipDir != FlipNone || o.rotStep != Rotate0)
        orient(stage.adjusted, stage.adjusted, o.flipDir, o.rotStep);
}

} // namespace

extern const KvAdjustment kOrientationAdjustment{
    "orientation",
    "Orientation",
    nullptr,
    kFields,
    [](KvLayerSettings& s) { s.orientation = KvOrientationSettings(); },
    orientationStage,
};
