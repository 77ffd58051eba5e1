// The Color adjustment: the display type and the three colour factors.
#include "editing/adjustment.h"
#include "editing/adjustmentstage.h"
#include "editing/layersettings.h"
#include "imaging/coloradjust.h"
#include "imaging/mapwords.h"

namespace {

// In the order of color.values, whose first element the Triple field below hands out.
const char* const kValueLabels[] = {"Hue", "Saturation", "Value"};

const KvField kFields[] = {
    {"type",
     "Color Display Type",
     KvFieldKind::Choice,
     {},
     KvChoiceTable(kColorTypeChoices),
     nullptr,
     [](KvLayerSettings& s) { return &s.color.type; }},
    {"values", "Hue", KvFieldKind::Triple, KvColorSettings::valueRange, std::nullopt,
     [](KvLayerSettings& s) { return &s.color.values[0]; }, nullptr, "", 0, kValueLabels},
};

// The comparison is exact: a factor of 1.0001 already makes the stage run.
bool isNeutral(const KvVec3& v)
{
    return v[0] == 1.0f && v[1] == 1.0f && v[2] == 1.0f;
}

// The colour and brightness stages in one pass from the source; without
// them the words are copied in.
void colorStage(const KvStage& stage)
{
    // The brightness settings are read here too, since kBrightAdjustment names no stage of its
    // own.
    const KvLayerSettings& st = stage.settings;
    const KvVec3& color = st.color.values;
    const KvVec3& bright = st.bright.values;
    KvColorStages stages;
    stages.color = !isNeutral(color);
    stages.colorType = st.color.type;
    stages.c1 = color[0];
    stages.c2 = color[1];
    stages.c3 = color[2];
    stages.bright = !isNeutral(bright);
    stages.contrast = bright[0];
    stages.brightness = bright[1];
    // Centres gamma on zero: 1.0 gives 0, 1.5 gives 0.25 and 0.5 gives -0.25.
    stages.offset = (bright[2] - 1.0f) * 0.5f;
    // A display type other than 0 or 1 counts as no colour work. With neutral brightness as well,
    // the words must still be copied, because the adjusted image may hold a reused buffer with the
    // words of the last rebuild.
    const bool colorWrites = stages.color && (stages.colorType == 0 || stages.colorType == 1);
    if (colorWrites || stages.bright)
        colorStages(stage.source, stage.adjusted, stages);
    else
        copyWords(stage.source, stage.adjusted);
}

} // namespace

// The reset leaves the brightness values alone, though colorStage applies both; they belong to
// kBrightAdjustment.
extern const KvAdjustment kColorAdjustment{
    "color",
    "Color",
    "color",
    kFields,
    [](KvLayerSettings& s) { s.color = KvColorSettings(); },
    colorStage,
    "TYPE:C1,C2,C3",
    "TYPE {choices}, colour factors {range}",
    "{choices}:C1,C2,C3, each from {range}",
};
