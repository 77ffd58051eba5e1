// Speed of one editor refresh on a 2048 x 2048 layer: the whole stage chain
// and the composition that every slider move runs, and an image load.
// Compare cases as ratios within one run.
#include "editor/composition.h"
#include "editor/editlayer.h"
#include "imaging/histogramdata.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kSize = 2048;

// Pseudo-random opaque pixels: no two neighbours alike.
QImage noiseImage()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    uint32_t state = 0x9E3779B9u;
    for (int y = 0; y < kSize; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (state >> 8);
        }
    }
    return image;
}

// What a render looks like: a sky gradient, a flat floor and a few shaded
// balls, so that neighbours often share a colour.
QImage renderImage()
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    struct Ball { float cx, cy, r; float red, green, blue; };
    const Ball balls[] = {{600, 1300, 380, 0.9f, 0.2f, 0.1f},
                          {1400, 1200, 450, 0.2f, 0.5f, 0.9f},
                          {1000, 700, 250, 0.8f, 0.8f, 0.3f}};
    for (int y = 0; y < kSize; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int sky = 120 + y * 100 / kSize;
        for (int x = 0; x < kSize; ++x)
            row[x] = y < kSize * 2 / 3 ? qRgb(sky / 2, sky * 3 / 4, sky) : qRgb(90, 80, 70);
        for (const Ball& b : balls) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x - b.cx) / b.r;
                const float dy = (y - b.cy) / b.r;
                const float d2 = dx * dx + dy * dy;
                if (d2 >= 1.0f)
                    continue;
                const float shade = 0.15f + 0.85f * std::max(0.0f, -0.5f * dx - 0.6f * dy + 0.62f * std::sqrt(1.0f - d2));
                row[x] = qRgb(int(255 * shade * b.red), int(255 * shade * b.green), int(255 * shade * b.blue));
            }
        }
    }
    return image;
}

const QImage& testImage(int kind)
{
    static const QImage images[] = {noiseImage(), renderImage()};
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
BENCHMARK(refresh)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
