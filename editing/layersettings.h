// KvLayerSettings: every adjustment setting of one editor layer, each with
// its default and the range its control offers. A reset assigns a part of
// a default value; the layer's rebuild check compares whole values.
#pragma once

#include "base/floatrange.h"
#include "base/kvvec3.h"
#include "editing/choicetables.h"
#include "editing/sourcesettings.h"

struct KvColorSettings
{
    static constexpr KvFloatRange valueRange{0.0f, 3.0f, 1.0f};

    int type = ColorRgb;
    KvVec3 values{valueRange.def, valueRange.def, valueRange.def};
};

// Contrast, brightness and gamma share one range.
struct KvBrightSettings
{
    static constexpr KvFloatRange valueRange{0.0f, 3.0f, 1.0f};

    KvVec3 values{valueRange.def, valueRange.def, valueRange.def};
};

struct KvLevelSettings
{
    static constexpr KvFloatRange minRange{0.0f, 1.0f, 0.0f};
    static constexpr KvFloatRange midRange{0.0f, 1.0f, 0.5f};
    static constexpr KvFloatRange maxRange{0.0f, 1.0f, 1.0f};

    int type = LevelValue;
    float min = minRange.def;
    float mid = midRange.def;
    float max = maxRange.def;
    int outputRange = LevelsSourceRange;
};

struct KvOrientationSettings
{
    int flipDir = FlipNone;
    int rotStep = Rotate0;
};

struct KvLayerSettings
{
    // First: its strings are the widest members, so no padding comes between.
    KvSourceSettings source;
    KvColorSettings color;
    KvBrightSettings bright;
    KvLevelSettings levels;
    KvOrientationSettings orientation;
    int filterPos = -1; // position in the layer's filter list; -1 for none

    // Bit for bit, so that only the very same values count as equal (NaN,
    // -0); every field of every registered adjustment.
    bool operator==(const KvLayerSettings& other) const;
    bool operator!=(const KvLayerSettings& other) const { return !(*this == other); }
};

// The very same float: NaN equals itself, 0 and -0 differ.
bool sameBits(float a, float b);
// The 32-bit words the registered fields cover: all of KvLayerSettings'
// words but its end's padding, or a field is missing from the registry.
int registeredSettingWords();
