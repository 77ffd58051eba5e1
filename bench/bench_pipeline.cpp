// Speed of one editor refresh on a 2048 x 2048 layer: the whole stage chain
// and the composition that every slider move runs, and an image load.
// Compare cases as ratios within one run.
#include "bench/benchimages.h"
#include "editing/composition.h"
#include "editing/editlayer.h"
#include "imaging/histogramdata.h"

#include <benchmark/benchmark.h>

namespace {

const QImage& testImage(int kind)
{
    static const QImage images[] = {benchNoiseImage(0), benchRenderImage()};
    return images[kind];
}

// Colour, brightness and levels changed, as after a few slider moves; each
// iteration is one more move of the contrast slider.
void refresh(benchmark::State& state)
{
    KvEditLayer layer;
    layer.setImage(testImage(int(state.range(0))));
    layer.setColorType(int(state.range(1)));
    layer.setColorValues(1.1f, 1.0f, 0.9f);
    layer.setLevelMin(0.05f);
    KvEditLayer other;
    float contrast = 1.2f;
    for (auto _ : state) {
        contrast = contrast == 1.2f ? 1.3f : 1.2f;
        layer.setBrightValues(contrast, 1.1f, 1.3f);
        layer.applyAdjustments();
        const KvComposedResult result = composeLayers(layer, other, 0, KvBlendSettings(), QSize());
        benchmark::DoNotOptimize(result.image.constBits());
    }
}

// Loading an image: the copies and the source histogram.
void load(benchmark::State& state)
{
    KvEditLayer layer;
    for (auto _ : state) {
        layer.setImage(testImage(int(state.range(0))));
        benchmark::DoNotOptimize(layer.sourceHistogram()->maxCount());
    }
}

} // namespace

// Arguments: image (0 noise, 1 render), colour type (0 RGB, 1 HSV).
BENCHMARK(refresh)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(
    benchmark::kMillisecond);
BENCHMARK(load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
