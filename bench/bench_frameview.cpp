// Speed of the frame buffer's redraw of a 3840 x 2160 render shown fitted
// (to 1600 x 900): the view transform of the float pixels, the alpha over
// the checkerboard and the area filter that shrinks it, beside the
// nearest-pixel zoom of the same picture. This is what one step of a dragged
// exposure costs; compare as ratios within one run. Also the fit of a
// 9999 x 9999 render, as it is redrawn while it fills in.
#include "base/floatimage.h"
#include "bench/benchimages.h"
#include "engine/zoom.h"
#include "host/framechecker.h"
#include "host/framescale.h"
#include "imaging/viewtransform.h"

#include <QImage>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

QSize renderSize()
{
    // The smoke run asks for small images; a full run measures a 4K frame.
    return qEnvironmentVariableIsSet("KV_BENCH_SIZE") ? QSize(benchSize(), benchSize())
                                                      : QSize(3840, 2160);
}

QSize fittedSize()
{
    const QSize size = renderSize();
    return size.scaled(QSize(1600, 900), Qt::KeepAspectRatio).expandedTo({1, 1});
}

// Linear values from 0 to 4 with alpha from 0 to 1, no two pixels alike.
const KvFloatImage& floatRender()
{
    static const KvFloatImage image = [] {
        const QSize size = renderSize();
        KvFloatImage out;
        out.allocate(size.width(), size.height());
        uint32_t state = 0x9E3779B9u;
        for (int y = 0; y < size.height(); ++y) {
            float* p = out.scanLine(y);
            for (int x = 0; x < size.width() * 4; ++x) {
                state = state * 1664525u + 1013904223u;
                p[x] = float(state >> 8) * (x % 4 == 3 ? 1.0f : 4.0f) / 16777216.0f;
            }
        }
        return out;
    }();
    return image;
}

const QImage& displayBytes()
{
    static const QImage image = KvViewTransform().applied(floatRender().pixels());
    return image;
}

void BM_ViewTransform(benchmark::State& state)
{
    const KvViewTransform transform;
    QImage out;
    for (auto _ : state) {
        transform.apply(floatRender().pixels(), out);
        benchmark::DoNotOptimize(out.constBits());
    }
}

void BM_OverCheckerboard(benchmark::State& state)
{
    QImage board;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kvOverCheckerboard(displayBytes(), KvAlphaForm::Premultiplied, board).constBits());
}

void BM_NearestFit(benchmark::State& state)
{
    const QImage opaque = displayBytes().convertToFormat(QImage::Format_RGB32);
    const QSize fit = fittedSize();
    for (auto _ : state)
        benchmark::DoNotOptimize(zoomScaled(opaque, fit.width(), fit.height()).constBits());
}

void BM_AreaFit(benchmark::State& state)
{
    const QImage opaque = displayBytes().convertToFormat(QImage::Format_RGB32);
    const QSize fit = fittedSize();
    for (auto _ : state)
        benchmark::DoNotOptimize(kvAreaScaled(opaque, fit.width(), fit.height()).constBits());
}

// A 9999 x 9999 render fitted into 900 x 900, shown each time it fills in
// further: beyond an eighth the filter samples, so this follows the size
// shown.
void BM_AreaFitHuge(benchmark::State& state)
{
    const int side = qEnvironmentVariableIsSet("KV_BENCH_SIZE") ? benchSize() : 9999;
    QImage huge(side, side, QImage::Format_RGB32);
    huge.fill(0xFF336699u);
    const int fit = std::max(1, side * 900 / 9999);
    for (auto _ : state)
        benchmark::DoNotOptimize(kvAreaScaled(huge, fit, fit).constBits());
}

// One step of a dragged exposure, from float pixels to the fitted picture.
void BM_Redraw(benchmark::State& state)
{
    QImage bytes;
    QImage board;
    const QSize fit = fittedSize();
    double stops = 0.0;
    for (auto _ : state) {
        KvViewSettings settings;
        settings.exposure = stops;
        stops = stops < 2.0 ? stops + kExposureStep : 0.0;
        KvViewTransform(settings).apply(floatRender().pixels(), bytes);
        const QImage picture = kvOverCheckerboard(bytes, KvAlphaForm::Premultiplied, board);
        benchmark::DoNotOptimize(kvAreaScaled(picture, fit.width(), fit.height()).constBits());
    }
}

} // namespace

BENCHMARK(BM_ViewTransform)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverCheckerboard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NearestFit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AreaFit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AreaFitHuge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
