// The waveform scope: counted over bands of scope columns, drawn on a
// logarithmic brightness.
#include "imaging/waveform.h"

#include "engine/imagebuffer.h"
#include "engine/parallelrows.h"
#include "imaging/histogramrows.h"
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
    // The luminance bins by the histogram's own row kernel, so that the two
    // scopes agree to the pixel.
    const KvBinRowFn binRow = kvDispatch(kBinRows);
    // The bands split the scope's columns: each walks every row of its own
    // strip of the image and writes only its own counts.
    const int pixelsPerColumn = int(std::min<qint64>(qint64(width) * height / columns, INT_MAX));
    const size_t plane = size_t(columns) * kLevels;
    uint32_t* const red = waveform.m_counts.data();
    uint32_t* const green = red + plane;
    uint32_t* const blue = green + plane;
    uint32_t* const luma = blue + plane;
    parallelRows(std::max(1, pixelsPerColumn), columns, [&](const KvRowBand& band) {
        const int x0 = firstImageColumn(band.first, columns, width);
        const int x1 = firstImageColumn(band.end, columns, width);
        // Where each image column's counts start, worked out once rather
        // than divided out per pixel.
        const int n = x1 - x0;
        std::vector<uint32_t> start(static_cast<size_t>(n));
        for (int x = x0; x < x1; ++x)
            start[size_t(x - x0)] = uint32_t(qint64(x) * columns / width) * kLevels;
        std::vector<uint8_t> lumaBins(static_cast<size_t>(n));
        for (int y = 0; y < height; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y)) + x0;
            binRow(row, n, mask, false, lumaBins.data());
            for (int i = 0; i < n; ++i) {
                const QRgb p = row[i];
                const uint32_t o = start[size_t(i)];
                ++red[o + uint32_t(qRed(p))];
                ++green[o + uint32_t(qGreen(p))];
                ++blue[o + uint32_t(qBlue(p))];
                ++luma[o + lumaBins[size_t(i)]];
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
// the trace's largest count is full. Most counts of a scope are small, so
// those come from a table.
class KvCountShade
{
public:
    explicit KvCountShade(uint32_t maxCount) : m_logMax(std::log1p(double(maxCount)))
    {
        for (uint32_t n = 0; n < kTabled; ++n)
            m_table[n] = uint8_t(compute(n));
    }
    int operator()(uint32_t count) const
    {
        return count < kTabled ? m_table[count] : compute(count);
    }

private:
    static constexpr uint32_t kTabled = 1024;

    int compute(uint32_t count) const
    {
        if (count == 0 || m_logMax <= 0.0)
            return 0;
        return std::min(255, 64 + int(191.0 * std::log1p(double(count)) / m_logMax + 0.5));
    }

    double m_logMax;
    std::array<uint8_t, kTabled> m_table;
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
