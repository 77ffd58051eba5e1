// Area scaling: separable box weights, summed in float per output row:
// down the source rows first, then across.
#include "host/framescale.h"

#include "engine/imagebuffer.h"
#include "engine/parallelrows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// At most this many source pixels along a side go into one output pixel.
// Shown smaller than an eighth, the area is sampled at as many evenly spaced
// points instead, so the cost follows the picture shown rather than the
// image: a 10000-pixel render shrunk into a window stays quick to redraw.
constexpr int kMaxTaps = 8;

// The source pixels each output pixel takes along one side, with weights
// that sum to 1.
struct Taps
{
    std::vector<int> index; // the source pixel of each tap
    std::vector<float> weights;
    std::vector<int> offset; // the first tap of each output pixel, and the end
};

Taps tapsFor(int in, int out)
{
    Taps taps;
    const double scale = double(in) / double(out);
    for (int i = 0; i < out; ++i) {
        taps.offset.push_back(int(taps.index.size()));
        const double a = double(i) * scale;
        const double b = std::min(double(in), double(i + 1) * scale);
        const double span = b - a;
        if (span > kMaxTaps) {
            for (int k = 0; k < kMaxTaps; ++k) {
                const double at = a + (double(k) + 0.5) * span / kMaxTaps;
                taps.index.push_back(std::min(in - 1, int(at)));
                taps.weights.push_back(1.0f / kMaxTaps);
            }
            continue;
        }
        const int first = std::min(in - 1, int(std::floor(a)));
        const int last = std::max(first, std::min(in - 1, int(std::ceil(b)) - 1));
        for (int s = first; s <= last; ++s) {
            const double covered = std::min(b, double(s + 1)) - std::max(a, double(s));
            taps.index.push_back(s);
            taps.weights.push_back(span > 0.0 ? float(std::max(0.0, covered) / span) : 1.0f);
        }
    }
    taps.offset.push_back(int(taps.index.size()));
    return taps;
}

// The source columns the taps read, each once and in order; the taps then
// name positions in that list. Empty when they read every column.
std::vector<int> readColumns(Taps& across, int width)
{
    std::vector<int> columns = across.index;
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    if (int(columns.size()) == width)
        return {};
    for (int& index : across.index)
        index = int(std::lower_bound(columns.begin(), columns.end(), index) - columns.begin());
    return columns;
}

// Adds `weight` times a source row (of `bytes`, or the pixels of
// `columns`) to `sum`. The whole row is a plain loop the compiler turns
// into lanes.
void addRow(const uchar* row, float weight, int bytes, const std::vector<int>& columns, float* sum)
{
    if (columns.empty()) {
        for (int i = 0; i < bytes; ++i)
            sum[i] += weight * float(row[i]);
        return;
    }
    for (const int column : columns) {
        const uchar* px = row + 4 * column;
        for (int k = 0; k < 4; ++k)
            sum[k] += weight * float(px[k]);
        sum += 4;
    }
}

// The horizontal taps of the vertically summed row, into one output row.
void writeRow(const float* sum, const Taps& across, uchar* out)
{
    const int width = int(across.offset.size()) - 1;
    for (int x = 0; x < width; ++x) {
        float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int t = across.offset[x]; t < across.offset[x + 1]; ++t) {
            const float* px = sum + 4 * across.index[t];
            for (int k = 0; k < 4; ++k)
                c[k] += across.weights[t] * px[k];
        }
        for (int k = 0; k < 4; ++k)
            out[4 * x + k] = uchar(std::min(255.0f, c[k] + 0.5f));
    }
}

} // namespace

QImage kvAreaScaled(const QImage& image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return QImage();
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32;
    const QImage in = image.convertToFormat(format);
    QImage out(width, height, format);
    if (in.isNull() || out.isNull())
        return QImage();
    copyMetadata(image, out);
    Taps across = tapsFor(in.width(), width);
    const std::vector<int> columns = readColumns(across, in.width());
    const Taps down = tapsFor(in.height(), height);
    const KvWritableRows outRows(out);
    const int rowBytes = in.width() * 4;
    const size_t sumSize = 4 * (columns.empty() ? size_t(in.width()) : columns.size());
    parallelRows(width, height, [&](const KvRowBand& band) {
        // The vertical sum first, over the source rows' columns that are
        // read, then the horizontal taps over that one row.
        std::vector<float> sum(sumSize);
        for (int y = band.first; y < band.end; ++y) {
            std::fill(sum.begin(), sum.end(), 0.0f);
            for (int t = down.offset[y]; t < down.offset[y + 1]; ++t)
                addRow(in.constScanLine(down.index[t]), down.weights[t], rowBytes, columns,
                       sum.data());
            writeRow(sum.data(), across, reinterpret_cast<uchar*>(outRows[y]));
        }
    });
    return out;
}
