// Speed of the difference figures and pictures on two 2048 x 2048 images:
// noise against noise (every pixel differs) and a render against itself with
// a few changes. Compare cases as ratios within one run.
#include "bench/benchimages.h"
#include "imaging/imagediff.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

struct Pair
{
    QImage a;
    QImage b;
};

const Pair& pair(int kind)
{
    static const Pair noise{benchNoiseImage(0), benchNoiseImage(1)};
    static const Pair render = [] {
        Pair p{benchRenderImage(), benchRenderImage()};
        for (int y = p.b.height() / 3; y < p.b.height() / 2; ++y)
            reinterpret_cast<QRgb*>(p.b.scanLine(y))[y] ^= 0x010101u;
        return p;
    }();
    return kind == 0 ? noise : render;
}

void figures(benchmark::State& state)
{
    const Pair& p = pair(int(state.range(0)));
    for (auto _ : state) {
        const KvImageDiff diff = diffImages(p.a, p.b);
        benchmark::DoNotOptimize(diff.rmse);
    }
}

void difference(benchmark::State& state)
{
    const Pair& p = pair(int(state.range(0)));
    for (auto _ : state) {
        const QImage picture = differenceImage(p.a, p.b, 8);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void highlight(benchmark::State& state)
{
    const Pair& p = pair(int(state.range(0)));
    for (auto _ : state) {
        const QImage picture = highlightImage(p.a, p.b, 4);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

} // namespace

// Argument 0: noise pair, 1: render pair.
BENCHMARK(figures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(difference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(highlight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
