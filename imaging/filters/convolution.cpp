// The 5 x 5 convolution, row by row over planar float copies of the input rows.
//
// Per pixel the result is exactly
//   sum = 0; for dx in -2..2, for dy in -2..2: sum += colour(x+dx, y+dy) * weight
//   F = sum * (1 / divisor); R = ((F - o) * s + o) * 255 + bias
// with every operation in single precision. Terms with a zero weight add +0 or
// -0 to a sum that is never -0, so leaving them out changes no bit; the other
// terms keep their order. Alpha never reaches the output, so it is not summed.
#include "imaging/filters/convolution.h"

#include "imaging/pixel.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kRadius = 2;
constexpr int kSize = 5;

struct Tap
{
    int dx;
    int dy;
    float weight;
};

// One input row as three float planes, padded by kRadius repeated border
// pixels on each side.
struct PlanarRow
{
    int sourceRow = -1;
    std::vector<float> red, green, blue;
};

void fillPlanarRow(PlanarRow& row, const QRgb* line, int width)
{
    const int padded = width + 2 * kRadius;
    row.red.resize(padded);
    row.green.resize(padded);
    row.blue.resize(padded);
    for (int i = 0; i < padded; ++i) {
        const QRgb p = line[std::clamp(i - kRadius, 0, width - 1)];
        row.red[i] = byteToFloat(qRed(p));
        row.green[i] = byteToFloat(qGreen(p));
        row.blue[i] = byteToFloat(qBlue(p));
    }
}

inline void accumulate(float* __restrict sum, const float* __restrict in, float weight, int width)
{
    for (int x = 0; x < width; ++x)
        sum[x] += in[x] * weight;
}

inline int finishChannel(float sum, float k, float o, float strength, float bias)
{
    const float f = sum * k;
    float r = (f - o) * strength + o;
    r = r * 255.0f + bias;
    return clampChannel(truncToInt(r));
}

} // namespace

void convolveImage5x5(const QImage& src, QImage& dst, const float weights[25], float divisor,
                      float bias, float strength)
{
    // Hold the input by value first, so src and dst may be the same image.
    const QImage in = withPlainWords(src);
    dst = in.copy();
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

    // Five consecutive clamped rows never share a slot of y % 5.
    std::array<PlanarRow, kSize> rows;
    std::vector<float> sumR(w), sumG(w), sumB(w);

    for (int y = 0; y < h; ++y) {
        for (int dy = -kRadius; dy <= kRadius; ++dy) {
            const int ys = std::clamp(y + dy, 0, h - 1);
            PlanarRow& row = rows[ys % kSize];
            if (row.sourceRow != ys) {
                fillPlanarRow(row, reinterpret_cast<const QRgb*>(in.constScanLine(ys)), w);
                row.sourceRow = ys;
            }
        }

        std::fill(sumR.begin(), sumR.end(), 0.0f);
        std::fill(sumG.begin(), sumG.end(), 0.0f);
        std::fill(sumB.begin(), sumB.end(), 0.0f);
        for (const Tap& tap : taps) {
            const PlanarRow& row = rows[std::clamp(y + tap.dy, 0, h - 1) % kSize];
            const int offset = tap.dx + kRadius;
            accumulate(sumR.data(), row.red.data() + offset, tap.weight, w);
            accumulate(sumG.data(), row.green.data() + offset, tap.weight, w);
            accumulate(sumB.data(), row.blue.data() + offset, tap.weight, w);
        }

        const QRgb* inLine = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        QRgb* outLine = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb o = inLine[x];
            outLine[x] = packOpaque(finishChannel(sumR[x], k, byteToFloat(qRed(o)), strength, bias),
                                    finishChannel(sumG[x], k, byteToFloat(qGreen(o)), strength, bias),
                                    finishChannel(sumB[x], k, byteToFloat(qBlue(o)), strength, bias));
        }
    }
}
