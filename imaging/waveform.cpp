// The waveform scope: counted over bands of scope columns, drawn on a
// logarithmic brightness.
#include "imaging/waveform.h"

#include "engine/imagebuffer.h"
#include "engine/parallelrows.h"
#include "imaging/levelmeasure.h"
#include "imaging/pixelwords.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The first image column that counts in scope column c.
int firstImageColumn(int c, int columns, int width)
{
    return int((qint64(c) * width + columns - 1) / columns);
}

} // namespace

KvWaveform KvWaveform::of(const QImage& image, int columns)
{
    KvWaveform waveform;
    const QImage src = withPlainWords(image);
    const int width = src.width();
    const int height = src.height();
    if (width <= 0 || height <= 0)
        return waveform;
    columns = std::clamp(columns, 1, width);
    waveform.m_columns = columns;
    waveform.m_counts.assign(size_t(kScopeTraces) * size_t(columns) * kLevels, 0u);
    const QRgb mask = readMask(src);
    // The bands split the scope's columns: each walks every row of its own
    // strip of the image and writes only its own counts.
    const int pixelsPerColumn = int(std::min<qint64>(qint64(width) * height / columns, INT_MAX));
    parallelRows(std::max(1, pixelsPerColumn), columns, [&](const KvRowBand& band) {
        const int x0 = firstImageColumn(band.first, columns, width);
        const int x1 = firstImageColumn(band.end, columns, width);
        for (int y = 0; y < height; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = x0; x < x1; ++x) {
                const int c = int(qint64(x) * columns / width);
                const QRgb p = row[x] | mask;
                ++waveform.m_counts[waveform.indexOf(ScopeRed, c, qRed(p))];
                ++waveform.m_counts[waveform.indexOf(ScopeGreen, c, qGreen(p))];
                ++waveform.m_counts[waveform.indexOf(ScopeBlue, c, qBlue(p))];
                const int luma = binOf(measureOfPixel<LevelLuminance>(p));
                ++waveform.m_counts[waveform.indexOf(ScopeLuminance, c, luma)];
            }
        }
    });
    return waveform;
}

uint32_t KvWaveform::count(KvScopeTrace trace, int column, int level) const
{
    if (trace < 0 || trace >= kScopeTraces || column < 0 || column >= m_columns || level < 0
        || level >= kLevels)
        return 0;
    return m_counts[indexOf(trace, column, level)];
}

uint32_t KvWaveform::maxCount(KvScopeTrace trace) const
{
    if (isEmpty() || trace < 0 || trace >= kScopeTraces)
        return 0;
    const auto first = m_counts.begin() + std::ptrdiff_t(indexOf(trace, 0, 0));
    return *std::max_element(first, first + std::ptrdiff_t(size_t(m_columns) * kLevels));
}

namespace {

// A count as a brightness: 0 stays black, one pixel is dim but visible,
// the trace's largest count is full.
class KvCountShade
{
public:
    explicit KvCountShade(uint32_t maxCount) : m_logMax(std::log1p(double(maxCount))) { }
    int operator()(uint32_t count) const
    {
        if (count == 0 || m_logMax <= 0.0)
            return 0;
        return std::min(255, 64 + int(191.0 * std::log1p(double(count)) / m_logMax + 0.5));
    }

private:
    double m_logMax;
};

} // namespace

QImage kvWaveformImage(const KvWaveform& waveform, bool luminance)
{
    if (waveform.isEmpty())
        return QImage();
    QImage image(waveform.columns(), KvWaveform::kLevels, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const KvScopeTrace traces[] = {ScopeRed, ScopeGreen, ScopeBlue};
    std::array<KvCountShade, 3> shades{KvCountShade(waveform.maxCount(ScopeRed)),
                                       KvCountShade(waveform.maxCount(ScopeGreen)),
                                       KvCountShade(waveform.maxCount(ScopeBlue))};
    const KvCountShade lumaShade(waveform.maxCount(ScopeLuminance));
    const KvWritableRows rows(image);
    parallelRows(waveform.columns(), KvWaveform::kLevels, [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            const int level = KvWaveform::kLevels - 1 - y;
            QRgb* out = rows[y];
            for (int c = 0; c < waveform.columns(); ++c) {
                if (luminance) {
                    const int v = lumaShade(waveform.count(ScopeLuminance, c, level));
                    out[c] = packOpaque(v, v, v);
                    continue;
                }
                int rgb[3];
                for (int t = 0; t < 3; ++t)
                    rgb[t] = shades[size_t(t)](waveform.count(traces[t], c, level));
                out[c] = packOpaque(rgb[0], rgb[1], rgb[2]);
            }
        }
    });
    return image;
}
