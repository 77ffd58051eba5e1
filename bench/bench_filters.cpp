// One case per standard filter on a 2048 x 2048 image, the album's default size limit.
#include "bench/benchimages.h"
#include "editing/filtertable.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

void applyStandardFilter(benchmark::State& state)
{
    KvImageFilterList filters;
    createStandardFilters(filters, nullptr, nullptr);
    KvImageFilter* filter = filterAtPosition(filters, int(state.range(0)));
    state.SetLabel(filter->getName().toStdString());
    const QImage src = benchNoiseImage(2048, false);
    QImage dst;
    for (auto _ : state) {
        filter->applyFilter(&src, &dst, 0);
        benchmark::DoNotOptimize(dst.constBits());
    }
    state.SetItemsProcessed(state.iterations() * src.width() * src.height());
}

} // namespace

BENCHMARK(applyStandardFilter)
    ->DenseRange(KvFilterBlur, KvFilterInvertColors)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // QColor and QImage need no display; the filters only touch widgets for their panels.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
