// One case per standard filter on a 2048 x 2048 image, the album's default size limit.
#include "imaging/filters/standardfilters.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

QImage benchImage()
{
    QImage image(2048, 2048, QImage::Format_ARGB32);
    quint32 state = 2048u;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = state;
        }
    }
    return image;
}

void applyStandardFilter(benchmark::State& state)
{
    KvImageFilterList filters;
    createStandardFilters(filters, nullptr, nullptr);
    KvImageFilter* filter = filterAtPosition(filters, int(state.range(0)));
    state.SetLabel(filter->getName().toStdString());
    const QImage src = benchImage();
    QImage dst;
    for (auto _ : state) {
        filter->applyFilter(&src, &dst, 0);
        benchmark::DoNotOptimize(dst.constBits());
    }
    state.SetItemsProcessed(state.iterations() * src.width() * src.height());
}

} // namespace

BENCHMARK(applyStandardFilter)->DenseRange(KvFilterBlur, KvFilterInvertColors)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // QColor and QImage need no display; the filters only touch widgets for their panels.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
