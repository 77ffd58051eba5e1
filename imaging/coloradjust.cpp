// The colour, brightness and alpha stages, on 32-bit scan lines.
#include "imaging/coloradjust.h"

#include "engine/parallelrows.h"
#include "imaging/channeltables.h"
#include "imaging/hsvlanes.h"
#include "imaging/mapwords.h"
#include "imaging/pixel.h"
#include "imaging/repeatcache.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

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

// The row functions of the stages, with the tables they read.
class RgbRow
{
public:
    RgbRow(float c1, float c2, float c3)
    {
        // Each channel depends only on its own byte.
        for (int i = 0; i < 256; ++i) {
            m_tables.red[i] = uint8_t(scaledChannel(i, c1));
            m_tables.green[i] = uint8_t(scaledChannel(i, c2));
            m_tables.blue[i] = uint8_t(scaledChannel(i, c3));
        }
        m_tables.opaque = true;
    }
    void operator()(const QRgb* in, QRgb* out, int n, QRgb mask) const
    {
        mapChannelTables(in, out, n, mask, m_tables);
    }

private:
    KvChannelTables m_tables;
};

class HsvScaleRow
{
public:
    HsvScaleRow(float c1, float c2, float c3)
    {
        // Hue, saturation and value are each scaled on their own: tables.
        for (int i = 0; i < 361; ++i)
            m_hue[i] = scaledHue(i - 1, c1);
        for (int i = 0; i < 256; ++i) {
            m_sat[i] = scaledChannel(i, c2);
            m_val[i] = scaledChannel(i, c3);
        }
        m_map.hue = m_hue;
        m_map.saturation = m_sat;
        m_map.value = m_val;
        m_map.prepareByteTables();
    }
    HsvScaleRow(const HsvScaleRow&) = delete;
    void operator()(const QRgb* in, QRgb* out, int n, QRgb mask) const
    {
        mapHsvRow(in, out, n, m_map, mask);
    }

private:
    int m_hue[361], m_sat[256], m_val[256];
    KvHsvRowMap m_map;
};

class BrightRow
{
public:
    BrightRow(float contrast, float brightness, float offset)
    {
        for (int i = 0; i < 256; ++i) {
            m_value[i] = contrastValue(i, contrast);
            m_red[i] = brightChannel(i, brightness, offset, 1.0 - 0.299);
            m_green[i] = brightChannel(i, brightness, offset, 1.0 - 0.587);
            m_blue[i] = brightChannel(i, brightness, offset, 1.0 - 0.114);
        }
        m_map.value = m_value;
        m_map.red = m_red;
        m_map.green = m_green;
        m_map.blue = m_blue;
        m_map.prepareByteTables();
    }
    BrightRow(const BrightRow&) = delete;
    void operator()(const QRgb* in, QRgb* out, int n, QRgb mask) const
    {
        mapHsvRow(in, out, n, m_map, mask);
    }

private:
    int m_value[256], m_red[256], m_green[256], m_blue[256];
    KvHsvRowMap m_map;
};

// Runs first and then second (either may be null) on each row; the second
// reads what the first wrote.
template <typename First, typename Second>
void runStages(const QImage& src, QImage& dst, const First* first, const Second* second)
{
    mapRowsInto(src, dst, [&](int, const QRgb* in, QRgb* out, int n, QRgb mask) {
        if (first && second) {
            // A piece of the row at a time, so that the second stage reads
            // it from the nearest cache; the next piece of the source is
            // asked for meanwhile.
            constexpr int kPiece = 1024;
            for (int x = 0; x < n; x += kPiece) {
                const int count = qMin(kPiece, n - x);
                prefetchWords(in, x + kPiece, kPiece);
                (*first)(in + x, out + x, count, mask);
                (*second)(out + x, out + x, count, 0u); // the first stage's words are opaque
            }
        } else if (first) {
            (*first)(in, out, n, mask);
        } else if (second) {
            (*second)(in, out, n, mask);
        }
    });
}

} // namespace

void colorStages(const QImage& src, QImage& dst, const KvColorStages& stages)
{
    const bool rgb = stages.color && stages.colorType == 0;
    const bool hsv = stages.color && stages.colorType == 1;
    if (!rgb && !hsv && !stages.bright)
        return;
    // The tables are a few kilobytes each; only the stages that run build them.
    std::optional<BrightRow> bright;
    if (stages.bright)
        bright.emplace(stages.contrast, stages.brightness, stages.offset);
    const BrightRow* second = bright ? &*bright : nullptr;
    if (rgb) {
        const RgbRow first(stages.c1, stages.c2, stages.c3);
        runStages(src, dst, &first, second);
    } else if (hsv) {
        const HsvScaleRow first(stages.c1, stages.c2, stages.c3);
        runStages(src, dst, &first, second);
    } else {
        runStages(src, dst, static_cast<const RgbRow*>(nullptr), second);
    }
}

void colorAdjust(const QImage& src, QImage& dst, int type, float c1, float c2, float c3)
{
    KvColorStages stages;
    stages.color = true;
    stages.colorType = type;
    stages.c1 = c1;
    stages.c2 = c2;
    stages.c3 = c3;
    colorStages(src, dst, stages);
}

void brightAdjust(const QImage& src, QImage& dst, float contrast, float brightness, float offset)
{
    KvColorStages stages;
    stages.bright = true;
    stages.contrast = contrast;
    stages.brightness = brightness;
    stages.offset = offset;
    colorStages(src, dst, stages);
}

namespace {

// trunc((byte / 255) * 255) per byte, the round trip of the float colour.
struct AlphaBytes
{
    uint32_t v[256];
    bool identity = true; // every byte comes back as it was
    AlphaBytes()
    {
        for (int i = 0; i < 256; ++i) {
            const float scaled = byteToFloat(i) * 255.0f;
            v[i] = uint32_t(truncToInt(scaled)) & 0xFFu;
            identity = identity && v[i] == uint32_t(i);
        }
    }
};

const AlphaBytes& alphaBytes()
{
    static const AlphaBytes bytes;
    return bytes;
}

} // namespace

void restoreAlphaRow(const QRgb* alphaRow, QRgb alphaMask, QRgb* row, int n)
{
    const AlphaBytes& bytes = alphaBytes();
    if (bytes.identity) {
        // The words' own bytes with the other alpha, several words a step.
        typedef uint32_t Words __attribute__((vector_size(16)));
        constexpr int kStep = int(sizeof(Words) / sizeof(QRgb));
        int x = 0;
        for (; x + kStep <= n; x += kStep) {
            Words a, p;
            std::memcpy(&a, alphaRow + x, sizeof a);
            std::memcpy(&p, row + x, sizeof p);
            p = ((a | alphaMask) & 0xFF000000u) | (p & 0x00FFFFFFu);
            std::memcpy(row + x, &p, sizeof p);
        }
        for (; x < n; ++x)
            row[x] = ((alphaRow[x] | alphaMask) & 0xFF000000u) | (row[x] & 0x00FFFFFFu);
        return;
    }
    for (int x = 0; x < n; ++x) {
        const QRgb a = alphaRow[x] | alphaMask;
        const QRgb p = row[x];
        row[x] = (bytes.v[qAlpha(a)] << 24) | (bytes.v[qRed(p)] << 16) | (bytes.v[qGreen(p)] << 8)
            | bytes.v[qBlue(p)];
    }
}

namespace {

// Every alpha byte of image's words 255, whatever its format says of them.
bool alphaBytesAllSet(const QImage& image)
{
    const QImage src = withPlainWords(image);
    const int width = src.width();
    std::vector<char> bandSet(size_t(rowBandCount(width, src.height())), 1);
    parallelRows(width, src.height(), [&](const KvRowBand& band) {
        QRgb all = 0xFF000000u;
        for (int y = band.first; y < band.end; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < width; ++x)
                all &= row[x];
        }
        bandSet[size_t(band.index)] = (all & 0xFF000000u) == 0xFF000000u;
    });
    return std::all_of(bandSet.begin(), bandSet.end(), [](char b) { return b != 0; });
}

} // namespace

bool isOpaque(const QImage& image)
{
    return !image.hasAlphaChannel() || alphaBytesAllSet(image);
}

bool restoringAlphaKeepsWords(const QImage& source)
{
    const AlphaBytes& bytes = alphaBytes();
    // An alpha channel gives each word its own alpha back; an RGB32 word
    // gets 255, which it may not hold.
    return hasPlainWords(source) && bytes.identity
        && (source.hasAlphaChannel() || alphaBytesAllSet(source));
}

bool restoringOpaqueAlphaOnlySetsIt()
{
    return alphaBytes().identity;
}

void restoreOpaqueAlphaRow(QRgb* row, int n)
{
    const AlphaBytes& bytes = alphaBytes();
    if (bytes.identity) {
        for (int x = 0; x < n; ++x)
            row[x] |= 0xFF000000u;
        return;
    }
    const QRgb opaque = 0xFF000000u;
    for (int x = 0; x < n; ++x)
        restoreAlphaRow(&opaque, 0u, row + x, 1);
}

void restoreAlpha(const QImage& source, QImage& adjusted)
{
    const QImage src = withPlainWords(source);
    makePlainWords(adjusted);
    const int width = qMin(src.width(), adjusted.width());
    const int height = qMin(src.height(), adjusted.height());
    const QRgb mask = readMask(src);
    const KvWritableRows outRows(adjusted);
    parallelRows(width, height, [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y)
            restoreAlphaRow(reinterpret_cast<const QRgb*>(src.constScanLine(y)), mask, outRows[y],
                            width);
    });
}
