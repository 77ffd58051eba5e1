// KvLayerSettings: the one comparison of two settings values.
#include "editing/layersettings.h"

#include <QtGlobal>

#include <cstring>

namespace {

// Compares settings by copying each float's bytes into an integer and comparing the integers,
// while the int fields are compared directly.
quint32 bitsOf(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool sameBits(const KvVec3& a, const KvVec3& b)
{
    // The :: reaches the float version at global scope, which this function's own name hides
    // inside the namespace.
    return ::sameBits(a[0], b[0]) && ::sameBits(a[1], b[1]) && ::sameBits(a[2], b[2]);
}

} // namespace

bool sameBits(float a, float b)
{
    // 0.0f has the bits 0x00000000 and -0.0f has 0x80000000, so they differ here although == calls
    // them equal.
    return bitsOf(a) == bitsOf(b);
}

// A field added to the settings must be compared below.
static_assert(sizeof(KvLayerSettings) == 14 * sizeof(quint32),
              "compare every KvLayerSettings field in operator==");

bool KvLayerSettings::operator==(const KvLayerSettings& o) const
{
    // The 14 words of the size check are color 1 + 3, bright 3, levels 4, orientation 2 and
    // filterPos 1.
    return color.type == o.color.type && sameBits(color.values, o.color.values)
        && sameBits(bright.values, o.bright.values) && levels.type == o.levels.type
        && sameBits(levels.min, o.levels.min) && sameBits(levels.mid, o.levels.mid)
        && sameBits(levels.max, o.levels.max) && orientation.flipDir == o.orientation.flipDir
        && orientation.rotStep == o.orientation.rotStep && filterPos == o.filterPos;
}
