// The Orientation adjustment: one flip, then one rotation step.
#include "editing/adjustment.h"
#include "editing/layersettings.h"

namespace {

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

} // namespace

extern const KvAdjustment kOrientationAdjustment{
    "orientation",
    "Orientation",
    nullptr,
    kFields,
    [](KvLayerSettings& s) { s.orientation = KvOrientationSettings(); },
};
