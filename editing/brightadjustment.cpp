// The Brightness adjustment: contrast, brightness and gamma, each a key of
// the layer and an option of its own.
#include "editing/adjustment.h"
#include "editing/layersettings.h"

namespace {

constexpr KvFloatRange kRange = KvBrightSettings::valueRange;

const KvField kFields[] = {
    {"contrast", "Contrast", KvFieldKind::Number, kRange, std::nullopt,
     [](KvLayerSettings& s) { return &s.bright.values[0]; }, nullptr, "C"},
    {"brightness", "Brightness", KvFieldKind::Number, kRange, std::nullopt,
     [](KvLayerSettings& s) { return &s.bright.values[1]; }, nullptr, "B"},
    {"gamma", "Gamma", KvFieldKind::Number, kRange, std::nullopt,
     [](KvLayerSettings& s) { return &s.bright.values[2]; }, nullptr, "G"},
};

} // namespace

extern const KvAdjustment kBrightAdjustment{
    "brightness",
    "Brightness",
    nullptr,
    kFields,
    [](KvLayerSettings& s) { s.bright = KvBrightSettings(); },
};
