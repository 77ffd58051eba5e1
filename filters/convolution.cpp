// The 5 x 5 convolution, row by row over planar float copies of the input rows.
//
// Per pixel the result is exactly
//   sum = 0; for dx in -2..2, for dy in -2..2: sum += colour(x+dx, y+dy) * weight
//   F = sum * (1 / divisor); R = ((F - o) * s + o) * 255 + bias
// with every operation in single precision. Terms with a zero weight add +0 or
// -0 to a sum that is never -0, so leaving them out changes no bit; the other
// terms keep their order. Alpha never reaches the output, so it is not summed.
// Four columns go through each step at once: the same IEEE operations on each
// lane as one at a time, so the result does not change.
#include "filters/convolution.h"

#include "imaging/parallelrows.h"
#include "imaging/pixel.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int kRadius = 2;
constexpr int kSize = 5;
constexpr int kLanes = 4;
constexpr int kStep = 4 * kLanes; // columns per pass of convolveRow

typedef float Lanes __attribute__((vector_size(kLanes * sizeof(float))));

inline Lanes load(const float* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, Lanes v)
{
    std::memcpy(p, &v, sizeof v);
}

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

struct ChannelTable
{
    float v[256];
    ChannelTable()
    {
        for (int i = 0; i < 256; ++i)
            v[i] = byteToFloat(i);
    }
};

void fillPlanarRow(PlanarRow& row, const QRgb* line, int width, const ChannelTable& tbl)
{
    float* red = row.plane[0].data();
    float* green = row.plane[1].data();
    float* blue = row.plane[2].data();
    for (int i = 0; i < width + 2 * kRadius; ++i) {
        const QRgb p = line[std::clamp(i - kRadius, 0, width - 1)];
        red[i] = tbl.v[qRed(p)];
        green[i] = tbl.v[qGreen(p)];
        blue[i] = tbl.v[qBlue(p)];
    }
}

// A tap's input plane, already moved by its horizontal offset, and its weight.
struct TapSource
{
    const float* in;
    float weight;
};

inline void finishLanes(float* out, Lanes sum, const float* o, float k, float s, float bias)
{
    const Lanes centre = load(o);
    const Lanes f = sum * k;
    Lanes r = (f - centre) * s + centre;
    r = r * 255.0f + bias;
    store(out, r);
}

// out[x] = ((sum * k - o[x]) * s + o[x]) * 255 + bias, with sum the taps'
// products added in tap order. Four vectors at a time keep independent sums
// in flight.
inline void convolveRow(float* out, const TapSource* taps, int tapCount, const float* o, float k,
                        float s, float bias, int paddedWidth)
{
    for (int x = 0; x < paddedWidth; x += kStep) {
        Lanes s0 = {}, s1 = {}, s2 = {}, s3 = {};
        for (int t = 0; t < tapCount; ++t) {
            const float* in = taps[t].in + x;
            const float weight = taps[t].weight;
            s0 = s0 + load(in) * weight;
            s1 = s1 + load(in + kLanes) * weight;
            s2 = s2 + load(in + 2 * kLanes) * weight;
            s3 = s3 + load(in + 3 * kLanes) * weight;
        }
        finishLanes(out + x, s0, o + x, k, s, bias);
        finishLanes(out + x + kLanes, s1, o + x + kLanes, k, s, bias);
        finishLanes(out + x + 2 * kLanes, s2, o + x + 2 * kLanes, k, s, bias);
        finishLanes(out + x + 3 * kLanes, s3, o + x + 3 * kLanes, k, s, bias);
    }
}

} // namespace

void convolveImage5x5(const QImage& src, QImage& dst, const float weights[25], float divisor,
                      float bias, float strength)
{
    // Hold the input by value first, so src and dst may be the same image.
    const QImage in = withPlainWords(src);
    // Every output word is written below, so nothing is copied into it.
    dst = blankLike(in);
    const int w = in.width();
    const int h = in.height();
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

    const ChannelTable tbl;
    const int paddedWidth = (w + kStep - 1) / kStep * kStep;
    const KvWritableRows outRows(dst);
    parallelRows(w, h, [&](const KvRowBand& band) {
        std::vector<TapSource> sources(taps.size());
        // Five consecutive clamped rows never share a slot of y % 5.
        std::array<PlanarRow, kSize> rows;
        for (PlanarRow& row : rows)
            for (std::vector<float>& plane : row.plane)
                plane.assign(size_t(paddedWidth + 2 * kRadius), 0.0f);
        std::array<std::vector<float>, 3> sums;
        for (std::vector<float>& sum : sums)
            sum.resize(size_t(paddedWidth));

        for (int y = band.first; y < band.end; ++y) {
            for (int dy = -kRadius; dy <= kRadius; ++dy) {
                const int ys = std::clamp(y + dy, 0, h - 1);
                PlanarRow& row = rows[ys % kSize];
                if (row.sourceRow != ys) {
                    fillPlanarRow(row, reinterpret_cast<const QRgb*>(in.constScanLine(ys)), w, tbl);
                    row.sourceRow = ys;
                }
            }

            for (int c = 0; c < 3; ++c) {
                for (size_t t = 0; t < taps.size(); ++t) {
                    const PlanarRow& row = rows[std::clamp(y + taps[t].dy, 0, h - 1) % kSize];
                    sources[t] = {row.plane[c].data() + taps[t].dx + kRadius, taps[t].weight};
                }
                convolveRow(sums[c].data(), sources.data(), int(taps.size()),
                            rows[y % kSize].plane[c].data() + kRadius, k, strength, bias,
                            paddedWidth);
            }

            QRgb* outLine = outRows[y];
            const float* red = sums[0].data();
            const float* green = sums[1].data();
            const float* blue = sums[2].data();
            for (int x = 0; x < w; ++x)
                outLine[x] = packOpaque(clampChannel(truncToInt(red[x])),
                                        clampChannel(truncToInt(green[x])),
                                        clampChannel(truncToInt(blue[x])));
        }
    });
}
