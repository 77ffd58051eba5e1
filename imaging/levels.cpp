// The levels curve and the levels stage.
#include "imaging/levels.h"

#include "engine/parallelrows.h"
#include "imaging/channeltables.h"
#include "imaging/coloradjust.h"
#include "imaging/hsvlanes.h"
#include "imaging/levelmeasure.h"
#include "imaging/levelsrows.h"
#include "imaging/mapwords.h"
#include "imaging/pixel.h"
#include "imaging/repeatcache.h"

#include <QImage>

#include <cmath>
#include <cstdint>

namespace {

// The levels histogram: the source histogram read through the curve.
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

// The levels of the types whose factor depends on all channels, one pixel
// at a time in place; a repeated word reuses the last result.
template <int Type>
void levelsRowScalar(QRgb* row, int n, const KvLevelsCurvePoints& points, uint32_t mask)
{
    const KvLevelsCurve curve(points);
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
    KvRepeatCache<decltype(levelsOf)> cached(levelsOf);
    for (int x = 0; x < n; ++x)
        row[x] = cached(row[x] | mask);
}

} // namespace

#define KV_SIMD_BODY "imaging/levelslanes.inc"
#include "imaging/simdtargets.inc"

namespace {

template <int Type>
const KvKernelTable<KvLevelsRowFn> kLevelsRows = {
    {levelsRowScalar<Type>, KV_SIMD_VECTOR_ENTRIES(levelsRow<Type>)}};

// The levels stage for the types whose factor depends on all channels.
template <int Type>
void levelsByPixel(QImage& image, const KvLevelsCurve& curve, const RowFinish& finish)
{
    const KvLevelsCurvePoints points = curve.points();
    const KvLevelsRowFn levelsRow = kvDispatch(kLevelsRows<Type>);
    mapRowsInto(image, image, [&](int y, const QRgb*, QRgb* row, int n, QRgb mask) {
        levelsRow(row, n, points, mask);
        finish(y, row, n);
    });
}

} // namespace

const KvKernelTable<KvLevelsRowFn>& levelsRowKernels(int levelType)
{
    switch (levelType) {
    case LevelRgbAverage:
        return kLevelsRows<LevelRgbAverage>;
    case LevelRgbLow:
        return kLevelsRows<LevelRgbLow>;
    case LevelRgbHigh:
        return kLevelsRows<LevelRgbHigh>;
    case LevelLuminance:
        return kLevelsRows<LevelLuminance>;
    default:
        return kLevelsRows<-1>;
    }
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
    levelsAdjust(image, levelType, KvLevelsCurve(min, mid, max, source), source, levels, display,
                 alphaSource, alphaSourceOpaque);
}

void levelsAdjust(QImage& image, int levelType, const KvLevelsCurve& curve,
                  const KvHistogramData& source, KvHistogramData& levels, KvHistogramData& display,
                  const QImage* alphaSource, bool alphaSourceOpaque)
{
    const RowFinish finish(alphaSource, alphaSourceOpaque);
    remapHistogram(curve, source, levels);

    makePlainWords(image);
    if (curve.keepsImage()) {
        // Only the words any stage writes: opaque where the format has no
        // alpha, and the source's alpha.
        mapRowsInto(image, image, [&](int y, const QRgb*, QRgb* row, int n, QRgb mask) {
            for (int x = 0; x < n; ++x)
                row[x] |= mask;
            finish(y, row, n);
        });
        display = levels;
        return;
    }
    dispatchLevelType(levelType, [&](auto tag) {
        constexpr int type = decltype(tag)::value;
        if constexpr (isHsvType(type) || isChannelType(type))
            levelsByTable<type>(image, curve, finish);
        else
            levelsByPixel<type>(image, curve, finish);
    });
    display = levels;
}
