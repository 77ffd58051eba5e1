// Speed of the view transform (scene-linear float to display bytes) on
// 3840 x 2160 float renders, noise and a render-like image, beside the
// one-thread memcpy of the 8-bit output it makes. Compare as ratios within
// one run: the transform is meant to stay within 3x the copy on 8 threads.
#include "base/floatimage.h"
#include "bench/benchimages.h"
#include "engine/parallelrows.h"
#include "imaging/viewtransform.h"

#include <QImage>

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

QSize renderSize()
{
    // The smoke run asks for small images; a full run measures a 4K frame.
    return qEnvironmentVariableIsSet("KV_BENCH_SIZE") ? QSize(benchSize(), benchSize())
                                                      : QSize(3840, 2160);
}

// Linear values from 0 to 4: a third of them above 1, alpha random.
KvFloatImage noiseRender()
{
    const QSize size = renderSize();
    KvFloatImage image;
    image.allocate(size.width(), size.height());
    uint32_t state = 0x9E3779B9u;
    for (int y = 0; y < size.height(); ++y) {
        float* p = image.scanLine(y);
        for (int x = 0; x < size.width() * 4; ++x) {
            state = state * 1664525u + 1013904223u;
            p[x] = float(state >> 8) * (4.0f / 16777216.0f);
            if (x % 4 == 3)
                p[x] *= 0.25f;
        }
    }
    return image;
}

// A sky from 0.3 to 1.5, a grey floor and a lit ball with a highlight of
// 8, all opaque: smooth, as a render is.
KvFloatImage smoothRender()
{
    const QSize size = renderSize();
    const int w = size.width(), h = size.height();
    KvFloatImage image;
    image.allocate(w, h);
    for (int y = 0; y < h; ++y) {
        float* p = image.scanLine(y);
        const float sky = 0.3f + 1.2f * float(y) / float(h);
        for (int x = 0; x < w; ++x, p += 4) {
            float r = y < h * 2 / 3 ? sky * 0.5f : 0.18f;
            float g = y < h * 2 / 3 ? sky * 0.75f : 0.16f;
            float b = y < h * 2 / 3 ? sky : 0.14f;
            const float dx = (x - w * 0.4f) / (h * 0.3f);
            const float dy = (y - h * 0.5f) / (h * 0.3f);
            const float d2 = dx * dx + dy * dy;
            if (d2 < 1.0f) {
                const float lit = std::max(0.0f,
                                           -0.5f * dx - 0.6f * dy + 0.62f * std::sqrt(1.0f - d2));
                const float shade = 0.05f + 0.95f * lit + 8.0f * std::pow(lit, 40.0f);
                r = 0.9f * shade;
                g = 0.25f * shade;
                b = 0.1f * shade;
            }
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 1.0f;
        }
    }
    return image;
}

const KvFloatImage& render(int which)
{
    static const KvFloatImage noise = noiseRender();
    static const KvFloatImage smooth = smoothRender();
    return which == 0 ? noise : smooth;
}

// Args: image (0 noise, 1 render-like), threads.
void viewTransform(benchmark::State& state)
{
    const KvFloatImage& image = render(int(state.range(0)));
    setThreadCount(int(state.range(1)));
    KvViewSettings settings;
    settings.exposure = 0.5;
    const KvViewTransform transform(settings);
    QImage target;
    transform.apply(image.pixels(), target);
    for (auto _ : state) {
        transform.apply(image.pixels(), target);
        benchmark::DoNotOptimize(target.constBits());
    }
    setThreadCount(0);
}

// Building the tables for new settings, as dragging the exposure does.
void viewTransformSetUp(benchmark::State& state)
{
    double stops = 0.0;
    for (auto _ : state) {
        KvViewSettings settings;
        settings.exposure = stops;
        stops = stops > 9.0 ? -9.0 : stops + 0.125;
        const KvViewTransform transform(settings);
        benchmark::DoNotOptimize(transform.map(0.5f));
    }
}

// The reference: one thread copying the 8-bit output's bytes.
void memcpyOfOutput(benchmark::State& state)
{
    const QSize size = renderSize();
    QImage from(size, QImage::Format_ARGB32);
    from.fill(0x80402010u);
    QImage to(size, QImage::Format_ARGB32);
    to.fill(0);
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
        benchmark::DoNotOptimize(to.constBits());
    }
}

} // namespace

BENCHMARK(memcpyOfOutput)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(viewTransform)
    ->ArgNames({"image", "threads"})
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({1, 1})
    ->Args({1, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(viewTransformSetUp)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
