// KvFilterSettings: the options a filter's panel can set, for callers that
// set them without the panel (kvedit). Unset options keep the filter's own.
#pragma once

#include "imaging/choice.h"

class KvImageFilter;

struct KvFilterSettings
{
    static constexpr KvFloatRange customStrengthRange{0.0f, 1.0f, 1.0f};

    int strengthPreset = -1; // convolution filters; -1 keeps the filter's own
    float customStrength = customStrengthRange.def; // with the Custom preset
    int grayMode = -1; // Convert To Gray; -1 keeps the filter's own

    // Sets these options on filter as its panel would; other kinds of filter
    // ignore the options that are not theirs.
    void applyTo(KvImageFilter* filter) const;
};
