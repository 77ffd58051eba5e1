// The colour, brightness and alpha stages, on 32-bit scan lines.
#include "imaging/coloradjust.h"

#include "imaging/hsvlanes.h"
#include "imaging/mapwords.h"
#include "imaging/parallelrows.h"
#include "imaging/pixel.h"
#include "imaging/repeatcache.h"

#include <QImage>

#include <cmath>

namespace {

// Runs op(word) -> word over every pixel of src into dst; dst may be src.
// op depends on the word alone, so a repeated word reuses the last result.
template <typename Op> void mapPixels(const QImage& src, QImage& dst, Op op)
{
    mapRowsInto(src, dst, [&op](const QRgb* in, QRgb* out, int n, QRgb mask) {
        KvRepeatCache<Op> cached(op);
        for (int x = 0; x < n; ++x)
            out[x] = cached(in[x] | mask);
    });
}

// The scaled hue: reduced by the hue remainder, then 0 or below becomes 0.
int scaledHue(int h, float factor)
{
    const float scaled = float(h) * factor;
    const int reduced = hueRemainder(truncToInt(scaled));
    return reduced <= 0 ? 0 : reduced;
}

// The contrast curve on value v, as the new integer value (not yet
// clamped below: a negative contrast can give INT_MIN).
int contrastValue(int v, float contrast)
{
    const float n = float(v) / 255.0f;
    float curved;
    if (n < 0.5f) {
        const float twice = float(2.0 * double(n));
        const float inv = 1.0f / contrast;
        curved = float(0.5 * double(::powf(twice, inv)));
    } else {
        const float twice = float(2.0 * (double(n) - 0.5));
        curved = float(0.5 + 0.5 * double(::powf(twice, contrast)));
    }
    const float scaled = curved * 255.0f;
    int out = truncToInt(scaled);
    if (out > 255)
        out = 255;
    return out;
}

// Brightness factor and gamma offset of one channel; depends only on the
// channel byte, so the stage looks it up in a table per channel.
int brightChannel(int c, float brightness, float offset, double weight)
{
    const float product = float(c) * brightness;
    const double sum = double(truncToInt(product)) + double(offset) * weight * 255.0;
    return clampChannel(truncToInt(sum));
}

} // namespace

void colorAdjust(const QImage& src, QImage& dst, int type, float c1, float c2, float c3)
{
    if (type == 0) {
        // Each channel depends only on its own byte.
        int red[256], green[256], blue[256];
        for (int i = 0; i < 256; ++i) {
            red[i] = scaledChannel(i, c1);
            green[i] = scaledChannel(i, c2);
            blue[i] = scaledChannel(i, c3);
        }
        mapPixels(src, dst, [&](QRgb p) {
            return packOpaque(red[qRed(p)], green[qGreen(p)], blue[qBlue(p)]);
        });
    } else if (type == 1) {
        // Hue, saturation and value are each scaled on their own: tables.
        int hue[361], sat[256], val[256];
        for (int i = 0; i < 361; ++i)
            hue[i] = scaledHue(i - 1, c1);
        for (int i = 0; i < 256; ++i) {
            sat[i] = scaledChannel(i, c2);
            val[i] = scaledChannel(i, c3);
        }
        KvHsvRowMap map;
        map.hue = hue;
        map.saturation = sat;
        map.value = val;
        mapHsvImage(src, dst, map);
    }
}

void brightAdjust(const QImage& src, QImage& dst, float contrast, float brightness, float offset)
{
    int value[256], red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i) {
        value[i] = contrastValue(i, contrast);
        red[i] = brightChannel(i, brightness, offset, 1.0 - 0.299);
        green[i] = brightChannel(i, brightness, offset, 1.0 - 0.587);
        blue[i] = brightChannel(i, brightness, offset, 1.0 - 0.114);
    }
    KvHsvRowMap map;
    map.value = value;
    map.red = red;
    map.green = green;
    map.blue = blue;
    mapHsvImage(src, dst, map);
}

void restoreAlpha(const QImage& source, QImage& adjusted)
{
    // trunc((byte / 255) * 255) per byte, the round trip of the float colour.
    struct Table
    {
        uint32_t v[256];
        Table()
        {
            for (int i = 0; i < 256; ++i) {
                const float scaled = byteToFloat(i) * 255.0f;
                v[i] = uint32_t(truncToInt(scaled)) & 0xFFu;
            }
        }
    };
    static const Table bytes;
    const QImage src = withPlainWords(source);
    makePlainWords(adjusted);
    const int width = qMin(src.width(), adjusted.width());
    const int height = qMin(src.height(), adjusted.height());
    const QRgb mask = readMask(src);
    const KvWritableRows outRows(adjusted);
    parallelRows(width, height, [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            QRgb* out = outRows[y];
            for (int x = 0; x < width; ++x) {
                const QRgb a = in[x] | mask;
                const QRgb p = out[x];
                out[x] = (bytes.v[qAlpha(a)] << 24) | (bytes.v[qRed(p)] << 16)
                    | (bytes.v[qGreen(p)] << 8) | bytes.v[qBlue(p)];
            }
        }
    });
}
