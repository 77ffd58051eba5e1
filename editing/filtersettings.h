// KvFilterSettings: the options a filter's panel can set, for callers that
// set them without the panel (kvedit, looks), and read them back.
#pragma once

#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"

class KvImageFilter;

struct KvFilterSettings
{
    static constexpr KvFloatRange customStrengthRange = kCustomStrengthRange;

    // Convolution filters: -1 is a new filter's full strength, else one of
    // the presets, Custom taking customStrength.
    int strengthPreset = -1;
    float customStrength = customStrengthRange.def;
    int grayMode = KvImageFilterColorGray::Gamma; // Convert To Gray

    // Sets every option that belongs to filter's kind, as its panel would.
    void applyTo(KvImageFilter* filter) const;
    // The options filter holds; defaults for those of other kinds.
    static KvFilterSettings of(const KvImageFilter* filter);

    // Bit for bit, as the layer settings compare.
    bool operator==(const KvFilterSettings& other) const;
    bool operator!=(const KvFilterSettings& other) const { return !(*this == other); }
};
