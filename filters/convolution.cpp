// The 5 x 5 convolution, row by row over planar float copies of the input rows.
//
// Per pixel the result is exactly
//   sum = 0; for dx in -2..2, for dy in -2..2: sum += colour(x+dx, y+dy) * weight
//   F = sum * (1 / divisor); R = ((F - o) * s + o) * 255 + bias
// with every operation in single precision. Terms with a zero weight add +0 or
// -0 to a sum that is never -0, so leaving them out changes no bit; the other
// terms keep their order. Alpha never reaches the output, so it is not summed.
#include "filters/convolution.h"

#include "engine/parallelrows.h"
#include "filters/convolutionsteps.h"
#include "imaging/pixel.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kRadius = 2;
constexpr int kSize = 5;
// Columns per pass of the widest convolveRow: every row buffer is padded to it.
constexpr int kWidestStep = 64;

} // namespace

#define KV_SIMD_TARGETS                                                                            \
    (KV_SIMD_BIT_SCALAR | KV_SIMD_BIT_SSE2 | KV_SIMD_BIT_AVX2 | KV_SIMD_BIT_AVX512)
#define KV_SIMD_BODY "filters/convolutionrows.inc"
#include "imaging/simdtargets.inc"

const KvKernelTable<KvConvolutionSteps> kConvolutionSteps = {
    {kv_scalar::kSteps, KV_SIMD_VECTOR_ENTRIES(kSteps)}};

namespace {

struct Tap
{
    int dx;
    int dy;
    float weight;
};

// The channels of one input row as three float planes, padded by kRadius
// repeated border pixels on each side and by spare lanes at the end.
struct PlanarRow
{
    int sourceRow = -1;
    std::array<std::vector<float>, 3> plane;
};

} // namespace

void convolveImage5x5(const QImage& src, QImage& dst, const float weights[25], float divisor,
                      float bias, float strength)
{
    convolveImage5x5(kvDispatch(kConvolutionSteps), src, dst, weights, divisor, bias, strength);
}

void convolveImage5x5(const KvConvolutionSteps& steps, const QImage& src, QImage& dst,
                      const float weights[25], float divisor, float bias, float strength)
{
    // The same image in and out, held by no one else: each band overwrites
    // its own rows in place. Its rows are read before they are written; the
    // rows of the bands beside it that it reads are saved first.
    const bool inPlace = &src == &dst && hasPlainWords(dst) && dst.isDetached();
    // Otherwise hold the input by value first, so src and dst may be the
    // same image.
    const QImage in = inPlace ? QImage() : withPlainWords(src);
    // Every output word is written below, so nothing is copied into it.
    if (!inPlace)
        reuseBlankLike(in, dst);
    const QImage& input = inPlace ? dst : in;
    const int w = input.width();
    const int h = input.height();
    if (w < 1 || h < 1)
        return;

    const float k = 1.0f / divisor;
    std::vector<Tap> taps;
    for (int dx = -kRadius; dx <= kRadius; ++dx)
        for (int dy = -kRadius; dy <= kRadius; ++dy) {
            const float weight = weights[(dx + kRadius) * kSize + (dy + kRadius)];
            if (weight != 0.0f)
                taps.push_back({dx, dy, weight});
        }

    const int paddedWidth = (w + kWidestStep - 1) / kWidestStep * kWidestStep;
    const KvWritableRows outRows(dst);
    // In place: the first two and last two rows of every band, which the
    // bands beside it read (kRadius rows across a band's edge).
    std::vector<std::vector<QRgb>> saved(inPlace ? size_t(h) : 0u);
    if (inPlace) {
        parallelRows(w, h, [&](const KvRowBand& band) {
            for (int y = band.first; y < band.end; ++y)
                if (y < band.first + kRadius || y >= band.end - kRadius)
                    saved[size_t(y)].assign(outRows[y], outRows[y] + w);
        });
    }
    const auto inputRow = [&](const KvRowBand& band, int y) -> const QRgb* {
        if (!inPlace)
            return reinterpret_cast<const QRgb*>(in.constScanLine(y));
        if ((y < band.first || y >= band.end) && !saved[size_t(y)].empty())
            return saved[size_t(y)].data();
        return outRows[y];
    };
    parallelRows(w, h, [&](const KvRowBand& band) {
        std::vector<KvTapSource> sources(taps.size());
        // Five consecutive clamped rows never share a slot of y % 5.
        std::array<PlanarRow, kSize> rows;
        // Each plane a little longer than the one before, so that the planes
        // and the image rows do not all start at the same offset in a page
        // (a store to one then holds up a load from another).
        size_t skew = 0;
        for (PlanarRow& row : rows)
            for (std::vector<float>& plane : row.plane)
                plane.assign(size_t(paddedWidth + 2 * kRadius) + (skew += 40), 0.0f);
        std::array<std::vector<float>, 3> sums;
        for (std::vector<float>& sum : sums)
            sum.resize(size_t(paddedWidth));

        for (int y = band.first; y < band.end; ++y) {
            for (int dy = -kRadius; dy <= kRadius; ++dy) {
                const int ys = std::clamp(y + dy, 0, h - 1);
                PlanarRow& row = rows[ys % kSize];
                if (row.sourceRow != ys) {
                    steps.fill(row.plane[0].data(), row.plane[1].data(), row.plane[2].data(),
                               inputRow(band, ys), w);
                    row.sourceRow = ys;
                }
            }

            for (int c = 0; c < 3; ++c) {
                for (size_t t = 0; t < taps.size(); ++t) {
                    const PlanarRow& row = rows[std::clamp(y + taps[t].dy, 0, h - 1) % kSize];
                    sources[t] = {row.plane[c].data() + taps[t].dx + kRadius, taps[t].weight};
                }
                steps.convolve(sums[c].data(), sources.data(), int(taps.size()),
                               rows[y % kSize].plane[c].data() + kRadius, k, strength, bias,
                               paddedWidth);
            }

            steps.pack(outRows[y], sums[0].data(), sums[1].data(), sums[2].data(), w);
        }
    });
}
