// Area scaling: separable box weights, summed in float per output row:
// down the source rows first, then across.
#include "host/framescale.h"

#include "engine/imagebuffer.h"
#include "engine/parallelrows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The source pixels one output pixel covers along one side, with weights
// that sum to 1.
struct Taps
{
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset; // into weights
    std::vector<float> weights;
};

Taps tapsFor(int in, int out)
{
    Taps taps;
    const double scale = double(in) / double(out);
    for (int i = 0; i < out; ++i) {
        const double a = double(i) * scale;
        const double b = std::min(double(in), double(i + 1) * scale);
        const int first = std::min(in - 1, int(std::floor(a)));
        const int last = std::max(first, std::min(in - 1, int(std::ceil(b)) - 1));
        taps.first.push_back(first);
        taps.count.push_back(last - first + 1);
        taps.offset.push_back(int(taps.weights.size()));
        const double span = b - a;
        for (int s = first; s <= last; ++s) {
            const double covered = std::min(b, double(s + 1)) - std::max(a, double(s));
            taps.weights.push_back(span > 0.0 ? float(std::max(0.0, covered) / span) : 1.0f);
        }
    }
    return taps;
}

// Adds `weight` times a source row to `sum`, byte by byte: a plain loop
// the compiler turns into lanes.
void addRow(const uchar* row, float weight, int bytes, float* sum)
{
    for (int i = 0; i < bytes; ++i)
        sum[i] += weight * float(row[i]);
}

// The horizontal taps of the vertically summed row, into one output row.
void writeRow(const float* sum, const Taps& across, uchar* out)
{
    const int width = int(across.first.size());
    for (int x = 0; x < width; ++x) {
        const float* px = sum + 4 * across.first[x];
        const float* w = across.weights.data() + across.offset[x];
        float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int t = 0; t < across.count[x]; ++t, px += 4)
            for (int k = 0; k < 4; ++k)
                c[k] += w[t] * px[k];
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
    const Taps across = tapsFor(in.width(), width);
    const Taps down = tapsFor(in.height(), height);
    const KvWritableRows outRows(out);
    const int rowBytes = in.width() * 4;
    parallelRows(width, height, [&](const KvRowBand& band) {
        // The vertical sum first, over whole source rows, then the
        // horizontal taps over that one row.
        std::vector<float> sum(static_cast<size_t>(rowBytes));
        for (int y = band.first; y < band.end; ++y) {
            std::fill(sum.begin(), sum.end(), 0.0f);
            const float* w = down.weights.data() + down.offset[y];
            for (int t = 0; t < down.count[y]; ++t)
                addRow(in.constScanLine(down.first[y] + t), w[t], rowBytes, sum.data());
            writeRow(sum.data(), across, reinterpret_cast<uchar*>(outRows[y]));
        }
    });
    return out;
}
