// Each row kernel through its table's entries side by side, on one thread
// over a 2048 x 2048 noise image: the scalar entry and the entry of every
// target this processor runs that the kernel has its own form for. The run
// fails when an entry's words differ from the scalar entry's.
#include "bench/benchimages.h"
#include "filters/convolution.h"
#include "filters/convolutionsteps.h"
#include "imaging/blend.h"
#include "imaging/blendrows.h"
#include "imaging/channeltables.h"
#include "imaging/histogramdata.h"
#include "imaging/hsvlanes.h"
#include "imaging/levels.h"
#include "imaging/levelsrows.h"

#include <QImage>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const QImage& inputImage()
{
    // Converted once to 32 bits a pixel, since rowOf reads the scan lines as QRgb. The static is
    // built on the first call, which main makes in its check passes, so no timed loop pays for it.
    static const QImage image = benchNoiseImage(0).convertToFormat(QImage::Format_ARGB32);
    return image;
}

// Blend add's other operand. It has to match inputImage in size, because that pass takes its row
// count and width from the first image alone.
const QImage& secondImage()
{
    static const QImage image = benchNoiseImage(1).convertToFormat(QImage::Format_ARGB32);
    return image;
}

QRgb* rowOf(QImage& image, int y)
{
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

// The const overload goes through constScanLine, so reading a shared image never makes QImage
// detach and copy its pixels.
const QRgb* rowOf(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// One pass of a kernel over the input through the entry of a target, into out.
using Pass = std::function<void(KvSimdTarget target, QImage& out)>;

struct Kernel
{
    std::string name;
    // Tells whether the kernel's table has an entry of its own for a target; targetsOf leaves out
    // the targets for which it says no.
    std::function<bool(KvSimdTarget)> hasOwn;
    Pass pass;
};

template <typename Fn> std::function<bool(KvSimdTarget)> ownOf(const KvKernelTable<Fn>& table)
{
    // The table is captured by reference, so it must outlive the returned function.
    return [&table](KvSimdTarget target) { return table.hasOwn(target); };
}

const KvHsvRowMap& hsvMap()
{
    static const KvHsvRowMap map = [] {
        // Static, so that the arrays last as long as the map that is pointed at them.
        static int saturation[256], value[256];
        for (int i = 0; i < 256; ++i) {
            // Rises by an eighth and clips: 80 gives 90, and everything from 227 up gives 255. The
            // value table below needs no clip, as 255 gives 223.
            saturation[i] = qMin(255, i * 9 / 8);
            value[i] = i * 7 / 8;
        }
        KvHsvRowMap m;
        m.saturation = saturation;
        m.value = value;
        // Called only after both tables are set.
        m.prepareByteTables();
        return m;
    }();
    return map;
}

const KvLevelsCurvePoints& levelsPoints()
{
    static const KvLevelsCurvePoints points = [] {
        KvHistogramData source;
        // The curve is built from the histogram of the very image the levels pass runs on.
        histogramOf(inputImage(), LevelRgbAverage, source);
        return KvLevelsCurve(0.1f, 0.4f, 0.9f, source).points();
    }();
    return points;
}

std::vector<Kernel> kernels()
{
    std::vector<Kernel> all;
    all.push_back({"hsv rows", ownOf(kHsvRows), [](KvSimdTarget target, QImage& out) {
                       const QImage& in = inputImage();
                       for (int y = 0; y < in.height(); ++y)
                           kHsvRows.at(target)(rowOf(in, y), rowOf(out, y), in.width(), hsvMap(),
                                               0u);
                   }});
    all.push_back(
        {"channel tables", ownOf(kChannelTablesRows), [](KvSimdTarget target, QImage& out) {
             KvChannelTables tables;
             for (int i = 0; i < 256; ++i) {
                 // Three different mappings, so an entry that mixes up channels shows in the
                 // comparison: red is inverted, green halved (255 gives 127) and blue kept.
                 tables.red[i] = uint8_t(255 - i);
                 tables.green[i] = uint8_t(i / 2);
                 tables.blue[i] = uint8_t(i);
             }
             const QImage& in = inputImage();
             for (int y = 0; y < in.height(); ++y)
                 kChannelTablesRows.at(target)(rowOf(in, y), rowOf(out, y), in.width(), 0u, tables);
         }});
    all.push_back({"levels average", ownOf(levelsRowKernels(LevelRgbAverage)),
                   [](KvSimdTarget target, QImage& out) {
                       const QImage& in = inputImage();
                       // In place, on a copy of each row.
                       for (int y = 0; y < in.height(); ++y) {
                           // The kernel overwrites its row, so the copy keeps the shared input
                           // intact and gives each iteration the same pixels. The copying is part
                           // of the time of every entry.
                           std::copy(rowOf(in, y), rowOf(in, y) + in.width(), rowOf(out, y));
                           levelsRowKernels(LevelRgbAverage)
                               .at(target)(rowOf(out, y), in.width(), levelsPoints(), 0u);
                       }
                   }});
    all.push_back({"blend add", ownOf(kBlendRows), [](KvSimdTarget target, QImage& out) {
                       const QImage& a = inputImage();
                       const QImage& b = secondImage();
                       for (int y = 0; y < a.height(); ++y)
                           kBlendRows.at(target)(rowOf(a, y), rowOf(b, y), rowOf(out, y), a.width(),
                                                 BlendAdd, 0.7f, nullptr, 0.0f, 0u, 0u);
                   }});
    all.push_back({"sharpen", ownOf(kConvolutionSteps), [](KvSimdTarget target, QImage& out) {
                       // Nine in the centre and -1 at its eight neighbours, which sums to 1; the
                       // outer ring of the 5 x 5 is zero.
                       const float weights[25] = {0,  0, 0, 0,  0,  0,  -1, -1, -1, 0, 0, -1, 9,
                                                  -1, 0, 0, -1, -1, -1, 0,  0,  0,  0, 0, 0};
                       convolveImage5x5(kConvolutionSteps.at(target), inputImage(), out, weights,
                                        1.0f, 0.0f, 1.0f);
                   }});
    return all;
}

std::vector<KvSimdTarget> targetsOf(const Kernel& kernel)
{
    // Scalar goes in unconditionally and first; the loop then starts at 1 and adds the others.
    std::vector<KvSimdTarget> targets = {KvSimdTarget::Scalar};
    for (int t = 1; t < kSimdTargetCount; ++t)
        if (simdTargetSupported(KvSimdTarget(t)) && kernel.hasOwn(KvSimdTarget(t)))
            targets.push_back(KvSimdTarget(t));
    return targets;
}

QImage blankOutput()
{
    // The pixels start uninitialised, so a pass must write every one of them, or main's comparison
    // would read leftovers.
    return QImage(inputImage().size(), QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bool agree = true;
    // Every kernel is checked here, before any timing and whatever benchmark filter was given.
    for (const Kernel& kernel : kernels()) {
        QImage scalar = blankOutput();
        kernel.pass(KvSimdTarget::Scalar, scalar);
        for (KvSimdTarget target : targetsOf(kernel)) {
            QImage out = blankOutput();
            kernel.pass(target, out);
            if (out != scalar) {
                std::printf("%s: the %s entry differs from the scalar entry\n", kernel.name.c_str(),
                            simdTargetName(target));
                // A mismatch doesn't stop the run: the entry is still timed, and the exit code
                // reports it at the end.
                agree = false;
            }
            // Copied for the lambda below, because the kernel list is gone by the time the
            // benchmarks run.
            const Pass pass = kernel.pass;
            benchmark::RegisterBenchmark((kernel.name + "/" + simdTargetName(target)).c_str(),
                                         [pass, target](benchmark::State& state) {
                                             // Allocated once outside the loop, so the allocation
                                             // isn't timed.
                                             QImage image = blankOutput();
                                             for (auto _ : state) {
                                                 pass(target, image);
                                                 // Makes the compiler treat the written pixels as
                                                 // used, though nothing here reads them.
                                                 benchmark::ClobberMemory();
                                             }
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return agree ? 0 : 1;
}
