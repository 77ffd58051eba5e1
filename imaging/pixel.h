// Pixel conventions shared by every kernel: packed words, float colours,
// the float-channel-to-byte rule, packing, the hue remainder and the
// QColor HSV/RGB conversions.
#pragma once

#include "kvcore/kvfloatcolor.h"

#include <QColor>
#include <QImage>
#include <QRgb>

#include <climits>
#include <cstdint>

// Truncates toward zero. NaN, infinities and values outside the 32-bit
// range give INT_MIN: a plain cast of those is undefined behaviour.
inline int truncToInt(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT_MIN;
    return static_cast<int>(v);
}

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
        Table()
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
    return KvFloatColor(byteToFloat(qRed(pixel)), byteToFloat(qGreen(pixel)), byteToFloat(qBlue(pixel)),
                        byteToFloat(qAlpha(pixel)));
}

// What to OR into a word read from a scan line: an RGB32 row may hold any
// alpha byte, but such an image reads opaque.
inline QRgb readMask(const QImage& image)
{
    return image.hasAlphaChannel() ? 0u : 0xFF000000u;
}

// Kernels read and write 32-bit scan lines directly; any other format
// (premultiplied, indexed) is converted first so the words mean 0xAARRGGBB.
inline bool hasPlainWords(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
}

inline QImage withPlainWords(const QImage& image)
{
    if (image.isNull() || hasPlainWords(image))
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// QColor's HSV of a packed word (hue -1 for greys).
inline void rgbToHsv(QRgb pixel, int& h, int& s, int& v)
{
    QColor q;
    q.setRgb(pixel);
    q.getHsv(&h, &s, &v);
}

// QColor::setHsv(h, s, v, 255) then getRgb, without the warning Qt prints
// for values out of range; Qt then holds an invalid colour, which reads
// black. A hue above 359 is reduced modulo 360 by Qt itself.
inline void hsvToRgb(int h, int s, int v, int& r, int& g, int& b)
{
    if (h < -1 || s < 0 || s > 255 || v < 0 || v > 255) {
        r = g = b = 0;
        return;
    }
    QColor q;
    q.setHsv(h, s, v, 255);
    q.getRgb(&r, &g, &b);
}
