// The colour measure of each histogram type, histograms of images, the
// levels curve and the levels stage.
#include "imaging/levels.h"

#include "engine/parallelrows.h"
#include "imaging/channeltables.h"
#include "imaging/coloradjust.h"
#include "imaging/hsvlanes.h"
#include "imaging/lanepath.h"
#include "imaging/mapwords.h"
#include "imaging/pixel.h"
#include "imaging/repeatcache.h"

#include <QImage>

#include <immintrin.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// The lane helpers take and return wide vectors, but they are all inlined
// and internal: no call crosses an ABI boundary, so the note is noise.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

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

int binOf(float m)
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

void remapHistogram(const KvLevelsCurve& curve, const KvHistogramData& source,
                    KvHistogramData& levels)
{
    levels = source;
    const int n = source.binCount();
    const float step = float(1.0 / double(n - 1));
    for (int i = 0; i < n; ++i) {
        const float x = float(i) * step;
        levels.setBin(i, float(source.valueAt(curve.map(x))));
    }
    levels.updateStats();
}

// Runs op(word) -> word over every pixel in place. op depends on the word
// alone, so a repeated word reuses the last result.
// What runs on each row once the levels are done with it: restoring the
// alpha of another image, while the row is still at hand.
class RowFinish
{
public:
    RowFinish(const QImage* alphaSource, bool opaque)
    {
        if (alphaSource) {
            m_alpha = withPlainWords(*alphaSource);
            m_mask = readMask(m_alpha);
            // An opaque source need not be read: a separate pass over a
            // large image from memory.
            m_opaque = opaque || m_mask == 0xFF000000u;
        }
    }
    // Whether the finish only makes every word of an image of this size
    // opaque: a stage that writes opaque words needs no finish then.
    bool onlyMakesOpaque(const QImage& image) const
    {
        return m_opaque && m_alpha.width() >= image.width() && m_alpha.height() >= image.height()
            && restoringOpaqueAlphaOnlySetsIt();
    }
    void operator()(int y, QRgb* row, int n) const
    {
        if (y >= m_alpha.height())
            return;
        const int width = qMin(n, m_alpha.width());
        if (m_opaque)
            restoreOpaqueAlphaRow(row, width);
        else
            restoreAlphaRow(reinterpret_cast<const QRgb*>(m_alpha.constScanLine(y)), m_mask, row,
                            width);
    }

private:
    QImage m_alpha;
    QRgb m_mask = 0;
    bool m_opaque = false;
};

template <typename Op> void mapInPlace(QImage& image, Op op, const RowFinish& finish)
{
    mapRowsInto(image, image, [&](int y, const QRgb* in, QRgb* out, int n, QRgb mask) {
        KvRepeatCache<Op> cached(op);
        for (int x = 0; x < n; ++x)
            out[x] = cached(in[x] | mask);
        finish(y, out, n);
    });
}

// k = T(m) / m. A zero measure would make k infinite or NaN and blacken
// the pixel; such a pixel keeps its colour (k taken as 1).
float levelsFactor(const KvLevelsCurve& curve, float m)
{
    const float k = curve.map(m) / m;
    return std::isfinite(k) ? k : 1.0f;
}

// The levels stage for the types whose result depends on one HSV
// component or one channel alone: that component's new value is a table
// over its possible values, built with the per-pixel formula.
template <int Type>
void levelsByTable(QImage& image, const KvLevelsCurve& curve, const RowFinish& finish)
{
    constexpr int first = Type == LevelHue ? -1 : 0;
    constexpr int count = Type == LevelHue ? 361 : 256;
    int table[count];
    for (int i = 0; i < count; ++i) {
        const int value = first + i;
        int h = 0, s = 0, v = 0;
        if constexpr (Type == LevelHue)
            h = value;
        else if constexpr (Type == LevelSaturation)
            s = value;
        else
            v = value;
        const float byte = byteToFloat(value);
        const KvFloatColor c(byte, byte, byte, 1.0f);
        const float k = levelsFactor(curve, measureOf<Type>(c, h, s, v));
        if constexpr (Type == LevelHue) {
            // The hue goes in unclamped; Qt reduces one above 359.
            const float scaled = float(value) * k;
            table[i] = truncToInt(scaled);
        } else if constexpr (isHsvType(Type)) {
            table[i] = scaledChannel(value, k);
        } else {
            table[i] = channelToByte(byte * k);
        }
    }

    // Bytes that pass through the float colour unchanged come back as they
    // were (byte / 255 * 255 truncates to the byte), alpha too.
    if constexpr (isHsvType(Type)) {
        KvHsvRowMap map;
        if constexpr (Type == LevelHue)
            map.hue = table;
        else if constexpr (Type == LevelSaturation)
            map.saturation = table;
        else
            map.value = table;
        const bool opaque = finish.onlyMakesOpaque(image);
        map.keepAlpha = !opaque;
        map.prepareByteTables();
        mapRowsInto(image, image, [&](int y, const QRgb* in, QRgb* out, int n, QRgb mask) {
            mapHsvRow(in, out, n, map, mask);
            if (!opaque)
                finish(y, out, n);
        });
        return;
    }
    // One channel through its table, the others and alpha as they were.
    KvChannelTables tables;
    for (int i = 0; i < 256; ++i) {
        const uint8_t own = uint8_t(i);
        tables.red[i] = Type == LevelRed ? uint8_t(table[i]) : own;
        tables.green[i] = Type == LevelGreen ? uint8_t(table[i]) : own;
        tables.blue[i] = Type == LevelBlue ? uint8_t(table[i]) : own;
    }
    const bool opaque = finish.onlyMakesOpaque(image);
    tables.opaque = opaque;
    mapRowsInto(image, image, [&](int y, const QRgb* in, QRgb* out, int n, QRgb mask) {
        mapChannelTables(in, out, n, mask, tables);
        if (!opaque)
            finish(y, out, n);
    });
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

// Counts of byte keys in four sets, so that neighbours in one bin do not
// wait on each other's count, added into 64-bit counts before a set could
// overflow and when done.
class KvSplitCounts
{
public:
    explicit KvSplitCounts(qint64* total) : m_total(total) { }
    ~KvSplitCounts() { flush(); }
    KvSplitCounts(const KvSplitCounts&) = delete;

    // key(x) for x < n.
    template <typename Key> void add(int n, Key key)
    {
        reserve(n);
        int x = 0;
        for (; x + 4 <= n; x += 4)
            for (int k = 0; k < 4; ++k)
                ++m_part[k][key(x + k)];
        for (; x < n; ++x)
            ++m_part[0][key(x)];
    }
    void add(const uint8_t* keys, int n)
    {
        add(n, [keys](int x) { return keys[x]; });
    }

private:
    void reserve(int n)
    {
        if (m_pending + uint64_t(n) > 0xFFFFFFFFu)
            flush();
        m_pending += uint64_t(n);
    }
    void flush()
    {
        for (const auto& part : m_part)
            for (int i = 0; i < 256; ++i)
                m_total[i] += part[i];
        std::memset(m_part, 0, sizeof m_part);
        m_pending = 0;
    }

    uint32_t m_part[4][256] = {};
    qint64* m_total;
    uint64_t m_pending = 0;
};

#define KV_LANES_BODY "imaging/levelslanes.inc"
#include "imaging/lanetargets.inc"
#undef KV_LANES_BODY

// The levels stage for the types whose factor depends on all channels.
template <int Type>
void levelsByPixel(QImage& image, const KvLevelsCurve& curve, const RowFinish& finish)
{
    const KvLanePath path = lanePath();
    if (path != KvLanePath::Scalar) {
        const KvLevelsCurvePoints points = curve.points();
        mapRowsInto(image, image, [&](int y, const QRgb*, QRgb* row, int n, QRgb mask) {
            if (path == KvLanePath::Avx512)
                avx512::levelsRow<Type>(row, n, points, mask);
            else if (path == KvLanePath::Avx2)
                avx2::levelsRow<Type>(row, n, points, mask);
            else
                sse2::levelsRow<Type>(row, n, points, mask);
            finish(y, row, n);
        });
        return;
    }
    auto levelsOf = [&curve](QRgb p) {
        KvFloatColor c = floatColorOf(p);
        const float a = c.alpha();
        const float k = levelsFactor(curve, measureOf<Type>(c, 0, 0, 0));
        if constexpr (Type == LevelLuminance) {
            const float e = k - 1.0f;
            c.setRed(float(double(c.red()) + double(e) * 0.299));
            c.setGreen(float(double(c.green()) + double(e) * 0.587));
            c.setBlue(float(double(c.blue()) + double(e) * 0.114));
        } else {
            c *= k;
        }
        return packArgb(channelToByte(a), channelToByte(c.red()), channelToByte(c.green()),
                        channelToByte(c.blue()));
    };
    mapInPlace(image, levelsOf, finish);
}

// The bin of each key byte, by the per-pixel formula on a pixel whose
// channels and components all hold that byte.
template <int Type> std::array<int, 256> binOfKeyByte()
{
    std::array<int, 256> bins{};
    for (int k = 0; k < 256; ++k) {
        const float f = byteToFloat(k);
        bins[size_t(k)] = binOf(measureOf<Type>(KvFloatColor(f, f, f, 1.0f), 0, k, k));
    }
    return bins;
}

} // namespace

void histogramOf(const QImage& image, int levelType, KvHistogramData& histogram)
{
    histogram.clear();
    const QImage src = withPlainWords(image);
    const QRgb mask = readMask(src);
    const int width = src.width();
    const int height = src.height();
    // Counted in integers and added once per bin. Adding 1.0f n times gives
    // n up to 2^24 and then stays there, so the result is the same.
    // Each band counts on its own; the bands are added up in order after.
    std::vector<std::array<qint64, 256>> bandCounts(size_t(rowBandCount(width, height)));
    std::array<int, 256> binOfCount;
    dispatchLevelType(levelType, [&](auto tag) {
        constexpr int type = decltype(tag)::value;
        const KvLanePath path = lanePath();
        auto countRows = [&](auto keyOf) {
            parallelRows(width, height, [&](const KvRowBand& band) {
                std::array<qint64, 256>& counts = bandCounts[size_t(band.index)];
                counts.fill(0);
                // A byte is cheaper to take again than to look up.
                constexpr bool cheap = measuresOneByte<type>();
                using Key =
                    std::conditional_t<cheap, decltype(keyOf), KvRepeatCache<decltype(keyOf)>>;
                Key key(keyOf);
                KvSplitCounts split(counts.data());
                // The key bytes of a channel, the lowest or the highest
                // channel come from the lanes, a row at a time.
                constexpr bool laneKeys = cheap && type != LevelSaturation;
                std::vector<uint8_t> keys(laneKeys && path != KvLanePath::Scalar ? size_t(width)
                                                                                 : 0u);
                for (int y = band.first; y < band.end; ++y) {
                    const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
                    if constexpr (laneKeys) {
                        if (!keys.empty()) {
                            if (path == KvLanePath::Avx512)
                                avx512::keyRow<type>(row, width, mask, keys.data());
                            else if (path == KvLanePath::Avx2)
                                avx2::keyRow<type>(row, width, mask, keys.data());
                            else
                                sse2::keyRow<type>(row, width, mask, keys.data());
                            split.add(keys.data(), width);
                            continue;
                        }
                    }
                    split.add(width, [&](int x) { return key(row[x] | mask); });
                }
            });
        };
        if constexpr (measuresOneByte<type>()) {
            binOfCount = binOfKeyByte<type>();
            countRows([](QRgb p) { return keyByteOf<type>(p); });
        } else if (type != LevelHue && path != KvLanePath::Scalar) {
            for (int i = 0; i < 256; ++i)
                binOfCount[size_t(i)] = i;
            const bool average = type == LevelRgbAverage;
            parallelRows(width, height, [&](const KvRowBand& band) {
                std::array<qint64, 256>& counts = bandCounts[size_t(band.index)];
                counts.fill(0);
                KvSplitCounts split(counts.data());
                std::vector<uint8_t> bins(static_cast<size_t>(width));
                for (int y = band.first; y < band.end; ++y) {
                    const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
                    if (path == KvLanePath::Avx512)
                        avx512::binRow(row, width, mask, average, bins.data());
                    else if (path == KvLanePath::Avx2)
                        avx2::binRow(row, width, mask, average, bins.data());
                    else
                        sse2::binRow(row, width, mask, average, bins.data());
                    split.add(bins.data(), width);
                }
            });
        } else if (type == LevelHue && path != KvLanePath::Scalar) {
            for (int i = 0; i < 256; ++i)
                binOfCount[size_t(i)] = i;
            // The bin of each hue (-1 to 359), by the per-pixel formula.
            std::array<uint8_t, 361> binOfHue;
            for (int h = -1; h < 360; ++h)
                binOfHue[size_t(h + 1)] = uint8_t(
                    binOf(measureOf<LevelHue>(KvFloatColor(), h, 0, 0)));
            parallelRows(width, height, [&](const KvRowBand& band) {
                std::array<qint64, 256>& counts = bandCounts[size_t(band.index)];
                counts.fill(0);
                KvSplitCounts split(counts.data());
                std::vector<int> hues(static_cast<size_t>(width));
                for (int y = band.first; y < band.end; ++y) {
                    hueRow(reinterpret_cast<const QRgb*>(src.constScanLine(y)), hues.data(), width,
                           mask);
                    split.add(width, [&](int x) { return binOfHue[size_t(hues[size_t(x)] + 1)]; });
                }
            });
        } else {
            for (int i = 0; i < 256; ++i)
                binOfCount[size_t(i)] = i;
            countRows([](QRgb p) { return binOf(measureOfPixel<type>(p)); });
        }
    });
    std::array<qint64, 256> binCounts{};
    for (const std::array<qint64, 256>& counts : bandCounts)
        for (int i = 0; i < 256; ++i)
            binCounts[size_t(binOfCount[size_t(i)])] += counts[size_t(i)];
    for (int i = 0; i < 256; ++i)
        if (binCounts[size_t(i)] > 0)
            histogram.addToBin(i, float(qMin<qint64>(binCounts[size_t(i)], 1 << 24)));
    histogram.updateStats();
}

float KvLevelsCurve::map(float x) const
{
    if (x < m_min)
        return 0.0f;
    if (x > m_max)
        return 1.0f;
    if (x < m_mid)
        return m_low + qMax(0.0f, (x - m_min) / (m_mid - m_min) * (m_middle - m_low));
    // Here x equals max when max equals mid: the top of the curve, not 0/0.
    if (m_max == m_mid)
        return m_high;
    return (x - m_mid) / (m_max - m_mid) * (m_high - m_middle) + m_middle;
}

void levelsAdjust(QImage& image, int levelType, float min, float mid, float max,
                  const KvHistogramData& source, KvHistogramData& levels, KvHistogramData& display,
                  const QImage* alphaSource, bool alphaSourceOpaque)
{
    const RowFinish finish(alphaSource, alphaSourceOpaque);
    const KvLevelsCurve curve(min, mid, max, source);
    remapHistogram(curve, source, levels);

    makePlainWords(image);
    dispatchLevelType(levelType, [&](auto tag) {
        constexpr int type = decltype(tag)::value;
        if constexpr (isHsvType(type) || isChannelType(type))
            levelsByTable<type>(image, curve, finish);
        else
            levelsByPixel<type>(image, curve, finish);
    });
    display = levels;
}
