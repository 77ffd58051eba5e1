// KvImageFilterColorGray: the grey level of each mode and the pass over the
// image; its mode panel is in imagefiltercolorgraypanel.cpp.
#include "filters/imagefiltercolorgray.h"

#include "filters/filterpanelbuilder.h"
#include "imaging/hsvlanes.h"
#include "imaging/lanepath.h"
#include "imaging/mapwords.h"
#include "imaging/pixel.h"

#include <QImage>

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

// The lane helpers take and return wide vectors, but they are all inlined
// or internal: no call crosses an ABI boundary, so the note is noise.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// The grey level, nominally 0.0 to 1.0, of one pixel word (alpha ignored).
float grayLevel(QRgb word, int mode)
{
    const float r = byteToFloat(qRed(word));
    const float g = byteToFloat(qGreen(word));
    const float b = byteToFloat(qBlue(word));
    switch (mode) {
    case KvImageFilterColorGray::RgbAverage:
        return (r + g + b) / 3.0f;
    case KvImageFilterColorGray::RgbHigh:
        return std::max(std::max(r, g), b);
    case KvImageFilterColorGray::RgbLow:
        return std::min(std::min(r, g), b);
    case KvImageFilterColorGray::Hue: {
        int h = 0, s = 0, v = 0;
        rgbToHsv(word, h, s, v);
        return float(h) / 359.0f;
    }
    case KvImageFilterColorGray::Saturation:
        return float(hsvSaturation(word)) / 255.0f;
    case KvImageFilterColorGray::Value:
        return float(hsvValue(word)) / 255.0f;
    default:
        return 0.299f * r + 0.587f * g + 0.114f * b;
    }
}

// Clamped in float first, so the truncation only ever sees 0 to 255.
int grayByte(float level)
{
    float g = level * 255.0f;
    if (g > 255.0f)
        g = 255.0f;
    if (!(g > 0.0f))
        g = 0.0f;
    return truncToInt(g);
}

QRgb grayWord(QRgb word, int mode)
{
    const int v = grayByte(grayLevel(word, mode));
    return packOpaque(v, v, v);
}

#define KV_LANES_BODY "filters/graylanes.inc"
#include "imaging/lanetargets.inc"
#undef KV_LANES_BODY

// The modes whose level is a function of one byte (the highest or lowest
// channel, the value, the saturation): that byte's grey word, worked out
// once per byte with the per-pixel formula.
std::array<QRgb, 256> grayOfKeyByte(int mode)
{
    std::array<QRgb, 256> words{};
    for (int k = 0; k < 256; ++k) {
        if (mode == KvImageFilterColorGray::Saturation) {
            const int v = grayByte(float(k) / 255.0f);
            words[size_t(k)] = packOpaque(v, v, v);
        } else {
            words[size_t(k)] = grayWord(packOpaque(k, k, k), mode);
        }
    }
    return words;
}

void grayRows(const QImage& in, QImage& out, int mode)
{
    const KvLanePath path = lanePath();
    const bool oneByte = mode == KvImageFilterColorGray::RgbHigh
        || mode == KvImageFilterColorGray::RgbLow || mode == KvImageFilterColorGray::Value
        || mode == KvImageFilterColorGray::Saturation;
    if (path == KvLanePath::Scalar) {
        mapWords(in, out, [mode](QRgb word) { return grayWord(word, mode); });
    } else if (mode == KvImageFilterColorGray::Hue) {
        // The grey word of each hue (-1 to 359), by the per-pixel formula.
        std::array<QRgb, 361> words;
        for (int h = -1; h < 360; ++h) {
            const int v = grayByte(float(h) / 359.0f);
            words[size_t(h + 1)] = packOpaque(v, v, v);
        }
        mapRowsOnto(in, out, [&words](int, const QRgb* row, QRgb* outRow, int n, QRgb mask) {
            hueRow(row, reinterpret_cast<int*>(outRow), n, mask);
            for (int x = 0; x < n; ++x)
                outRow[x] = words[size_t(int(outRow[x]) + 1)];
        });
    } else if (oneByte) {
        const std::array<QRgb, 256> words = grayOfKeyByte(mode);
        mapWords(in, out, [mode, &words](QRgb w) {
            const int r = qRed(w), g = qGreen(w), b = qBlue(w);
            const int key = mode == KvImageFilterColorGray::RgbLow ? qMin(qMin(r, g), b)
                : mode == KvImageFilterColorGray::Saturation       ? hsvSaturation(w)
                                                                   : qMax(qMax(r, g), b);
            return words[size_t(key)];
        });
    } else {
        const bool average = mode == KvImageFilterColorGray::RgbAverage;
        mapRowsOnto(in, out, [&](int, const QRgb* row, QRgb* outRow, int n, QRgb) {
            if (path == KvLanePath::Avx512)
                avx512::grayRow(row, outRow, n, average);
            else if (path == KvLanePath::Avx2)
                avx2::grayRow(row, outRow, n, average);
            else
                sse2::grayRow(row, outRow, n, average);
        });
    }
}

} // namespace

KvImageFilterColorGray::KvImageFilterColorGray(const QString& name) : KvImageFilterColor(name) { }

void KvImageFilterColorGray::applyColor(const QImage* src, QImage* dst, int)
{
    if (!src || !dst || src->isNull())
        return;
    // The same image in and out is overwritten in place.
    if (src == dst)
        grayRows(*dst, *dst, grayMode);
    else
        grayRows(withPlainWords(*src), *dst, grayMode);
}

QWidget* KvImageFilterColorGray::buildOptionsWidget(QWidget* parent)
{
    return kvBuildFilterPanel(&KvImageFilterColorGray::staticMetaObject, this, parent);
}

void KvImageFilterColorGray::radioChanged(int newValue)
{
    grayMode = newValue;
    emit parmsChanged();
}
