// KvFloatRange: the one place that holds a setting's range and default.
#pragma once

// The range a control offers for a setting, and the setting's default.
struct KvFloatRange
{
    float min;
    float max;
    float def;

    constexpr bool contains(double value) const { return value >= min && value <= max; }
};
