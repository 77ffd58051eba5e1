// The colour measure of each histogram type, histograms of images, the
// levels curve and the levels stage.
#include "imaging/levels.h"

#include "imaging/pixel.h"

#include <QImage>

#include <cmath>

namespace {

bool measureNeedsHsv(int type)
{
    return type == LevelHue || type == LevelSaturation || type == LevelValue;
}

// m(pixel) in single precision; h, s, v are only read by the HSV types.
float measureOf(const KvFloatColor& c, int h, int s, int v, int type)
{
    const float r = c.red();
    const float g = c.green();
    const float b = c.blue();
    switch (type) {
    case LevelRgbAverage:
        return ((r + g) + b) / 3.0f;
    case LevelRed:
        return r;
    case LevelGreen:
        return g;
    case LevelBlue:
        return b;
    case LevelRgbLow:
        return qMin(qMin(r, g), b);
    case LevelRgbHigh:
        return qMax(qMax(r, g), b);
    case LevelHue:
        return float(h) / 359.0f;
    case LevelSaturation:
        return float(s) / 255.0f;
    case LevelValue:
        return float(v) / 255.0f;
    default:
        return 0.299f * r + 0.587f * g + 0.114f * b;
    }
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

void remapHistogram(const KvLevelsCurve& curve, const KvHistogramData& source, KvHistogramData& levels)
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

// One pixel of the levels stage; keeps alpha.
QRgb levelsPixel(QRgb pixel, int type, const KvLevelsCurve& curve)
{
    KvFloatColor c = floatColorOf(pixel);
    const float a = c.alpha();
    int h = 0, s = 0, v = 0;
    if (measureNeedsHsv(type))
        rgbToHsv(pixel, h, s, v);
    const float m = measureOf(c, h, s, v, type);
    float k = curve.map(m) / m;
    // A zero measure would make k infinite or NaN and blacken the pixel;
    // such a pixel keeps its colour.
    if (!std::isfinite(k))
        k = 1.0f;

    int r, g, b;
    switch (type) {
    case LevelRed:
        c.setRed(c.red() * k);
        break;
    case LevelGreen:
        c.setGreen(c.green() * k);
        break;
    case LevelBlue:
        c.setBlue(c.blue() * k);
        break;
    case LevelHue: {
        // The hue goes in unclamped; Qt reduces one above 359.
        const float fh = float(h) * k;
        hsvToRgb(truncToInt(fh), s, v, r, g, b);
        return packArgb(channelToByte(a), r, g, b);
    }
    case LevelSaturation:
        hsvToRgb(h, scaledChannel(s, k), v, r, g, b);
        return packArgb(channelToByte(a), r, g, b);
    case LevelValue:
        hsvToRgb(h, s, scaledChannel(v, k), r, g, b);
        return packArgb(channelToByte(a), r, g, b);
    case LevelLuminance: {
        const float e = k - 1.0f;
        c.setRed(float(double(c.red()) + double(e) * 0.299));
        c.setGreen(float(double(c.green()) + double(e) * 0.587));
        c.setBlue(float(double(c.blue()) + double(e) * 0.114));
        break;
    }
    default:
        c *= k;
        break;
    }
    return packArgb(channelToByte(a), channelToByte(c.red()), channelToByte(c.green()), channelToByte(c.blue()));
}

} // namespace

void histogramOf(const QImage& image, int levelType, KvHistogramData& histogram)
{
    histogram.clear();
    const int type = levelType;
    const QImage src = withPlainWords(image);
    const QRgb mask = readMask(src);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = row[x] | mask;
            int h = 0, s = 0, v = 0;
            if (measureNeedsHsv(type))
                rgbToHsv(p, h, s, v);
            histogram.addToBin(binOf(measureOf(floatColorOf(p), h, s, v, type)), 1.0f);
        }
    }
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

void levelsAdjust(QImage& image, int levelType, float min, float mid, float max, const KvHistogramData& source,
                  KvHistogramData& levels, KvHistogramData& display)
{
    const KvLevelsCurve curve(min, mid, max, source);
    remapHistogram(curve, source, levels);

    const int type = levelType;
    if (!image.isNull() && !hasPlainWords(image))
        image = withPlainWords(image);
    const QRgb mask = readMask(image);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = levelsPixel(row[x] | mask, type, curve);
    }
    display = levels;
}
