// Speed of each pixel kernel on a 2048 x 2048 image (the album's default
// size limit). Compare cases as ratios within one run.
#include "bench/benchimages.h"
#include "engine/parallelrows.h"
#include "engine/zoom.h"
#include "imaging/blend.h"
#include "imaging/coloradjust.h"
#include "imaging/histogramdata.h"
#include "imaging/levels.h"
#include "imaging/orientation.h"

#include <QImage>

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

// Both pictures are built together on the first call and then shared by the cases, so callers must
// copy before changing pixels. Masking with 1 keeps the index inside the two-element array for any
// seed.
const QImage& testImage(uint32_t seed)
{
    static const QImage images[2] = {benchNoiseImage(0), benchNoiseImage(1)};
    return images[seed & 1];
}

void colorRgb(benchmark::State& state)
{
    for (auto _ : state) {
        // The deep copy is made anew each pass because colorAdjust writes into its own input;
        // without it the factors would compound from pass to pass. Its cost is part of the
        // measured time.
        QImage image = testImage(0).copy();
        colorAdjust(image, image, 0, 1.2f, 0.9f, 1.1f);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void colorHsv(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image = testImage(0).copy();
        // Same factors as in colorRgb; only the type argument, 1 instead of 0, selects the other
        // colour path, so the two times compare directly.
        colorAdjust(image, image, 1, 1.2f, 0.9f, 1.1f);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void brightness(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image = testImage(0).copy();
        brightAdjust(image, image, 1.5f, 1.2f, 0.25f);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void histogram(benchmark::State& state)
{
    const int type = int(state.range(0));
    KvHistogramData h;
    for (auto _ : state) {
        histogramOf(testImage(0), type, h);
        benchmark::DoNotOptimize(h.maxCount());
    }
}

void levels(benchmark::State& state)
{
    const int type = int(state.range(0));
    KvHistogramData source, remapped, display;
    // Taken once before the timed loop: each pass starts from a fresh copy of the same picture, so
    // one source histogram fits every pass, and its cost stays out of the result.
    histogramOf(testImage(0), type, source);
    for (auto _ : state) {
        QImage image = testImage(0).copy();
        levelsAdjust(image, type, 0.1f, 0.4f, 0.9f, source, remapped, display);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void alpha(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image = testImage(0).copy();
        restoreAlpha(testImage(1), image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void orientation(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image = testImage(0).copy();
        // Input and output are the same image here, and a flip is combined with one rotation step;
        // orientationRows instead writes to a separate image.
        orient(image, image, 1, 1);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The flips and the half turn, which keep rows whole: flip direction and
// rotation step as arguments; the source is not copied inside the loop.
void orientationRows(benchmark::State& state)
{
    const QImage source = testImage(0);
    QImage out;
    for (auto _ : state) {
        orient(source, out, int(state.range(0)), int(state.range(1)));
        benchmark::DoNotOptimize(out.constBits());
    }
}

// Second argument: 0 two noise images, 1 a render over its mirror image.
void blend(benchmark::State& state)
{
    KvBlendSettings settings;
    settings.type = int(state.range(0));
    settings.strength = 0.7f;
    // Statics, so the picture and its mirror image are made once, before the timed loop of the
    // first blend case, and reused by the later ones.
    static const QImage render = benchRenderImage();
    static const QImage mirrored = render.mirrored(true, false);
    const bool renders = state.range(1) == 1;
    const QImage& a = renders ? render : testImage(0);
    const QImage& b = renders ? mirrored : testImage(1);
    for (auto _ : state) {
        QImage out = a.copy();
        blendImages(a, b, out, settings);
        benchmark::DoNotOptimize(out.constBits());
    }
}

// The Fit preparation: a smooth stretch of a half-size Secondary; the
// argument is the threads (0: all).
void fitPreparation(benchmark::State& state)
{
    const int kSize = benchSize();
    // At a size of 2048 this is a 1024 x 1024 picture, which fitSecondary then doubles in both
    // directions.
    const QImage half = testImage(1).scaled(kSize / 2, kSize / 2);
    KvBlendSettings settings;
    settings.alignH = BlendFitHorizontal;
    settings.alignV = BlendFitVertical;
    setThreadCount(int(state.range(0)));
    for (auto _ : state) {
        QImage fitted = fitSecondary(half, kSize, kSize, settings);
        benchmark::DoNotOptimize(fitted.constBits());
    }
    // The thread count outlives this case, so it is put back to 0 (all); otherwise the cases that
    // run later would inherit a single thread.
    setThreadCount(0);
}

// Zoom scaling: arguments the zoom in percent, 1 for an image with alpha
// (ARGB32, else RGB32) and, for ours, the threads (0: all).
QImage zoomSource(bool alpha)
{
    static const QImage argb = benchNoiseImage(0, false);
    static const QImage rgb = benchNoiseImage(0).convertToFormat(QImage::Format_RGB32);
    return alpha ? argb : rgb;
}

void zoom(benchmark::State& state)
{
    const QImage image = zoomSource(state.range(1) == 1);
    // Integer arithmetic that multiplies before dividing: 2048 at 150 percent gives 3072, at 50
    // percent 1024. Dividing first would turn 50 / 100 into 0.
    const int w = int(image.width() * state.range(0) / 100);
    const int h = int(image.height() * state.range(0) / 100);
    setThreadCount(int(state.range(2)));
    for (auto _ : state) {
        const QImage out = zoomScaled(image, w, h);
        benchmark::DoNotOptimize(out.constBits());
    }
    setThreadCount(0);
}

// Repeats the size arithmetic of zoom, so that each pair of percentage and alpha can be set beside
// the case of the same arguments there. It has no thread argument.
void zoomQt(benchmark::State& state)
{
    const QImage image = zoomSource(state.range(1) == 1);
    const int w = int(image.width() * state.range(0) / 100);
    const int h = int(image.height() * state.range(0) / 100);
    for (auto _ : state) {
        const QImage out = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(out.constBits());
    }
}

} // namespace

BENCHMARK(colorRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(colorHsv)->Unit(benchmark::kMillisecond);
BENCHMARK(brightness)->Unit(benchmark::kMillisecond);
BENCHMARK(histogram)
    ->Arg(LevelValue)
    ->Arg(LevelRgbAverage)
    ->Arg(LevelLuminance)
    ->Arg(LevelRed)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(levels)
    ->Arg(LevelValue)
    ->Arg(LevelRgbAverage)
    ->Arg(LevelLuminance)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(alpha)->Unit(benchmark::kMillisecond);
BENCHMARK(orientation)->Unit(benchmark::kMillisecond);
BENCHMARK(orientationRows)->Args({1, 0})->Args({2, 0})->Args({0, 2})->Unit(benchmark::kMillisecond);
// Seven blend types times two picture pairs give 14 cases.
BENCHMARK(blend)
    ->ArgsProduct({{BlendHorizontal, BlendVertical, BlendMultiply, BlendAdd, BlendSubtract,
                    BlendAlpha, BlendOverlay},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);
// Wall-clock time is needed because the library by default counts the CPU time of the calling
// thread, which leaves out work done on other threads.
BENCHMARK(fitPreparation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// Two zooms, two pixel formats and two thread settings give 8 cases.
BENCHMARK(zoom)
    ->ArgsProduct({{150, 50}, {0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(zoomQt)->ArgsProduct({{150, 50}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
