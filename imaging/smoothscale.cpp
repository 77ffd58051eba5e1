// Smooth scaling up. Along each axis the toolkit steps through the source
// in 16.16 fixed point from half a source pixel less half a target pixel
// in: the integer part is the first of two source pixels, the next eight
// bits the second's weight, zero before the first pixel and from the last
// on. A target pixel weighs its two source rows in each of its two source
// columns, then those two results across, truncating each time.
#include "imaging/smoothscale.h"

#include "engine/freshimage.h"
#include "engine/imagebuffer.h"
#include "engine/parallelrows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kToolkitLimit = 0x7fff;

} // namespace

#define KV_SIMD_TARGETS                                                                            \
    (KV_SIMD_BIT_SCALAR | KV_SIMD_BIT_SSE2 | KV_SIMD_BIT_AVX2 | KV_SIMD_BIT_AVX512)
#define KV_SIMD_BODY "imaging/smoothscalelanes.inc"
#include "imaging/simdtargets.inc"

const KvKernelTable<KvSmoothScaleSteps> kSmoothScaleSteps = {
    {kv_scalar::kSteps, KV_SIMD_VECTOR_ENTRIES(kSteps)}};

namespace {

// For each target index along one axis: the first source pixel, the one
// after it (the first again at the far edge) and the second's weight.
struct AxisPoints
{
    std::vector<int> first, second, weight;
};

AxisPoints axisPoints(int source, int target)
{
    AxisPoints p;
    p.first.resize(size_t(target));
    p.second.resize(size_t(target));
    p.weight.resize(size_t(target));
    const qint64 inc = (qint64(source) << 16) / target;
    qint64 val = 0x8000 * source / target - 0x8000;
    for (int i = 0; i < target; ++i, val += inc) {
        const qint64 pos = val >> 16;
        const int first = int(std::max<qint64>(0, pos));
        p.first[size_t(i)] = first;
        p.second[size_t(i)] = std::min(first + 1, source - 1);
        p.weight[size_t(i)] = pos < 0 || pos >= source - 1 ? 0 : int((val >> 8) & 0xFF);
    }
    return p;
}

} // namespace

bool smoothScaledUpHere(const QImage& image, int width, int height)
{
    return image.format() == QImage::Format_RGB32 && width >= image.width()
        && height >= image.height() && image.size() != QSize(width, height) && !image.isNull()
        && width <= kToolkitLimit && height <= kToolkitLimit;
}

QImage smoothScaledUp(const QImage& image, int width, int height)
{
    return smoothScaledUp(kvDispatch(kSmoothScaleSteps), image, width, height);
}

QImage smoothScaledUp(const KvSmoothScaleSteps& steps, const QImage& image, int width, int height)
{
    QImage out = freshImage(width, height, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    const AxisPoints columns = axisPoints(image.width(), width);
    const AxisPoints rows = axisPoints(image.height(), height);
    const KvWritableRows outRows(out);
    const int sourceWidth = image.width();
    parallelRows(width, height, [&](const KvRowBand& band) {
        std::vector<QRgb> down(static_cast<size_t>(sourceWidth));
        for (int y = band.first; y < band.end; ++y) {
            const int weight = rows.weight[size_t(y)];
            const QRgb* row = reinterpret_cast<const QRgb*>(
                image.constScanLine(rows.first[size_t(y)]));
            if (weight != 0) {
                steps.down(
                    row, reinterpret_cast<const QRgb*>(image.constScanLine(rows.second[size_t(y)])),
                    weight, down.data(), sourceWidth);
                row = down.data();
            }
            steps.across(row, columns.first.data(), columns.second.data(), columns.weight.data(),
                         outRows[y], width);
        }
    });
    return out;
}
