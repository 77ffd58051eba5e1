// The colour measure behind each histogram type, shared by the histograms
// and the levels stage: the measure in single precision, its bin, and the
// types measured by one byte of the pixel.
#pragma once

#include "imaging/levels.h"
#include "imaging/pixel.h"

#include <type_traits>

template <int Type> using LevelTag = std::integral_constant<int, Type>;

// Calls f with the type as a compile-time tag, so that the per-pixel loop
// carries no switch; every id not listed runs as -1 ("other").
template <typename F> void dispatchLevelType(int type, F f)
{
    switch (type) {
    case LevelRgbAverage:
        f(LevelTag<LevelRgbAverage>());
        break;
    case LevelRed:
        f(LevelTag<LevelRed>());
        break;
    case LevelGreen:
        f(LevelTag<LevelGreen>());
        break;
    case LevelBlue:
        f(LevelTag<LevelBlue>());
        break;
    case LevelRgbLow:
        f(LevelTag<LevelRgbLow>());
        break;
    case LevelRgbHigh:
        f(LevelTag<LevelRgbHigh>());
        break;
    case LevelHue:
        f(LevelTag<LevelHue>());
        break;
    case LevelSaturation:
        f(LevelTag<LevelSaturation>());
        break;
    case LevelValue:
        f(LevelTag<LevelValue>());
        break;
    case LevelLuminance:
        f(LevelTag<LevelLuminance>());
        break;
    default:
        f(LevelTag<-1>());
        break;
    }
}

constexpr bool isHsvType(int type)
{
    return type == LevelHue || type == LevelSaturation || type == LevelValue;
}

constexpr bool isChannelType(int type)
{
    return type == LevelRed || type == LevelGreen || type == LevelBlue;
}

// m(pixel) in single precision, from the float colour (RGB types) or from
// QColor's hue, saturation and value (HSV types); any other id is luminance.
template <int Type> float measureOf(const KvFloatColor& c, int h, int s, int v)
{
    const float r = c.red();
    const float g = c.green();
    const float b = c.blue();
    if constexpr (Type == LevelRgbAverage)
        return ((r + g) + b) / 3.0f;
    else if constexpr (Type == LevelRed)
        return r;
    else if constexpr (Type == LevelGreen)
        return g;
    else if constexpr (Type == LevelBlue)
        return b;
    else if constexpr (Type == LevelRgbLow)
        return qMin(qMin(r, g), b);
    else if constexpr (Type == LevelRgbHigh)
        return qMax(qMax(r, g), b);
    else if constexpr (Type == LevelHue)
        return float(h) / 359.0f;
    else if constexpr (Type == LevelSaturation)
        return float(s) / 255.0f;
    else if constexpr (Type == LevelValue)
        return float(v) / 255.0f;
    else
        return 0.299f * r + 0.587f * g + 0.114f * b;
}

template <int Type> float measureOfPixel(QRgb pixel)
{
    int h = 0, s = 0, v = 0;
    if constexpr (Type == LevelValue)
        v = hsvValue(pixel);
    else if constexpr (Type == LevelSaturation)
        s = hsvSaturation(pixel);
    else if constexpr (Type == LevelHue)
        rgbToHsv(pixel, h, s, v);
    return measureOf<Type>(floatColorOf(pixel), h, s, v);
}

inline int binOf(float m)
{
    if (m > 1.0f)
        m = 1.0f;
    m = m * 255.0f;
    if (m > 255.0f)
        m = 255.0f;
    if (!(m > 0.0f))
        m = 0.0f;
    return truncToInt(m);
}

// The types whose measure is a function of one byte of the pixel (a
// channel, the lowest or highest channel, QColor's value or saturation):
// their histogram counts that byte and moves each count to its bin after.
template <int Type> constexpr bool measuresOneByte()
{
    return isChannelType(Type) || Type == LevelRgbLow || Type == LevelRgbHigh || Type == LevelValue
        || Type == LevelSaturation;
}

template <int Type> int keyByteOf(QRgb p)
{
    if constexpr (Type == LevelRed)
        return qRed(p);
    else if constexpr (Type == LevelGreen)
        return qGreen(p);
    else if constexpr (Type == LevelBlue)
        return qBlue(p);
    else if constexpr (Type == LevelRgbLow)
        return qMin(qMin(qRed(p), qGreen(p)), qBlue(p));
    else if constexpr (Type == LevelSaturation)
        return hsvSaturation(p);
    else
        return hsvValue(p); // also the highest channel
}
