// The grey level of each mode, one pixel at a time and in lanes.
#include "filters/graylevel.h"

#include "filters/imagefiltercolorgray.h"
#include "imaging/pixel.h"

#include <algorithm>

// Turns a pixel into a grey in two steps: a float level measured by mode, then a truncated byte,
// which grayWord repeats in all three colour channels. The scalar row function calls grayWord for
// each pixel, so it gives the same words as the single-pixel path.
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
        // A hue of -1 gives a negative level, which grayByte raises to 0.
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

int grayByte(float level)
{
    float g = level * 255.0f;
    if (g > 255.0f)
        g = 255.0f;
    // Written as a negated test so that NaN, which fails every ordered comparison, also becomes 0.
    if (!(g > 0.0f))
        g = 0.0f;
    // Truncates and does not round: level 0.5 gives 127.5 and so 127.
    return truncToInt(g);
}

QRgb grayWord(QRgb word, int mode)
{
    const int v = grayByte(grayLevel(word, mode));
    return packOpaque(v, v, v);
}

namespace {

void grayRowScalar(const QRgb* in, QRgb* out, int n, bool average)
{
    const int mode = average ? KvImageFilterColorGray::RgbAverage : KvImageFilterColorGray::Gamma;
    for (int x = 0; x < n; ++x)
        out[x] = grayWord(in[x], mode);
}

} // namespace

#define KV_SIMD_BODY "filters/graylanes.inc"
#include "imaging/simdtargets.inc"

const KvKernelTable<KvGrayRowFn> kGrayRows = {{grayRowScalar, KV_SIMD_VECTOR_ENTRIES(grayRow)}};
