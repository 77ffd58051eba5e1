// Packed words and their channels: the clamp and the float-channel-to-byte
// rule, packing, the hue remainder, float colours from words, and reading
// words from scan lines.
#pragma once

#include "base/kvfloatcolor.h"
#include "base/truncate.h"

#include <QImage>
#include <QRgb>

#include <cstdint>

// Above 255 becomes 255, then 0 or below becomes 0 (in that order).
inline int clampChannel(int v)
{
    if (v > 255)
        v = 255;
    if (v <= 0)
        v = 0;
    return v;
}

// A float channel (0.0 to 1.0) as a byte: times 255 in single precision,
// truncated, clamped. An overflowed channel (NaN, inf) comes out as 0.
inline int channelToByte(float c)
{
    const float scaled = c * 255.0f;
    return clampChannel(truncToInt(scaled));
}

// An integer channel scaled by a factor in single precision, truncated and
// clamped.
inline int scaledChannel(int v, float factor)
{
    const float scaled = float(v) * factor;
    return clampChannel(truncToInt(scaled));
}

// Truncating remainder by 360; the sign follows the hue (-30 stays -30).
inline int hueRemainder(int h)
{
    return h % 360;
}

inline QRgb packOpaque(int r, int g, int b)
{
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

inline QRgb packArgb(int a, int r, int g, int b)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// The opaque packing of a float colour's red, green and blue.
inline QRgb packFloatColor(const KvFloatColor& c)
{
    return packOpaque(channelToByte(c.red()), channelToByte(c.green()), channelToByte(c.blue()));
}

// byte / 255 in single precision, looked up (identical to the division).
inline float byteToFloat(int byte)
{
    struct Table
    {
        float v[256];
        __attribute__((noinline)) Table()
        {
            for (int i = 0; i < 256; ++i)
                v[i] = float(i) / 255.0f;
        }
    };
    static const Table table;
    return table.v[byte & 0xFF];
}

inline KvFloatColor floatColorOf(QRgb pixel)
{
    return KvFloatColor(byteToFloat(qRed(pixel)), byteToFloat(qGreen(pixel)),
                        byteToFloat(qBlue(pixel)), byteToFloat(qAlpha(pixel)));
}

// Asks for words from to from + count of row (which may lie past the
// image's end) to be brought into the second-level cache. The hardware
// fetches ahead only within a page, so a slow row pass asks for its next
// piece while it computes this one.
inline void prefetchWords(const QRgb* row, int from, int count)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(row) + uintptr_t(from) * sizeof(QRgb);
    for (uintptr_t offset = 0; offset < uintptr_t(count) * sizeof(QRgb); offset += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(start + offset), 0, 2);
}

// What to OR into a word read from a scan line: an RGB32 row may hold any
// alpha byte, but such an image reads opaque.
inline QRgb readMask(const QImage& image)
{
    return image.hasAlphaChannel() ? 0u : 0xFF000000u;
}
