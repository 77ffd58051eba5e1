// The Color adjustment: the display type and the three colour factors.
#include "editing/adjustment.h"
#include "editing/layersettings.h"

namespace {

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

} // namespace

extern const KvAdjustment kColorAdjustment{
    "color",
    "Color",
    "color",
    kFields,
    [](KvLayerSettings& s) { s.color = KvColorSettings(); },
    "TYPE:C1,C2,C3",
    "TYPE {choices}, colour factors {range}",
    "{choices}:C1,C2,C3, each from {range}",
};
