// Sequences of 3840 x 2160 half-float RGBA EXR renders (a render-like frame
// and noise) mapped to 8 bits by kvedit's default view (--view srgb; the
// levels over the full range, so that the chain this option runs leaves the
// mapping as it is) and written as PNG and TIFF, beside OpenImageIO's oiiotool doing the same
// (--colorconvert linear sRGB -d uint8), frame by frame, on 1 and on 8
// pinned cores with as many threads. Each case reports its time per frame;
// each oiiotool case also its speed against kvedit's and how far the two
// outputs' pixels differ. oiiotool (openimageio-tools) missing: its cases
// are skipped, with a line saying so.
#include "bench/exrframes.h"
#include "bench/sequenceprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

const char* const kImageNames[] = {"render", "noise"};
const char* const kFormats[] = {"png", "tif"};

bool smokeRun()
{
    return qEnvironmentVariableIsSet("KV_BENCH_SIZE");
}

QSize frameSize()
{
    const int side = std::max(1, qEnvironmentVariableIntValue("KV_BENCH_SIZE"));
    return smokeRun() ? QSize(side, side) : QSize(3840, 2160);
}

int frameCount()
{
    return smokeRun() ? 2 : 8;
}

std::vector<int> threadCounts()
{
    const int most = std::min(8, int(allowedCpus().size()));
    return most > 1 ? std::vector<int>{1, most} : std::vector<int>{1};
}

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// in####.exr of one image, written once and copied to every frame.
QString inputPattern(int image)
{
    const QString dir = workDir().filePath(QLatin1String(kImageNames[image]));
    const QString first = dir + QStringLiteral("/in0001.exr");
    if (!QFileInfo::exists(first)) {
        QDir().mkpath(dir);
        const QSize s = frameSize();
        const KvFloatImage frame = image == 0 ? exrRenderFrame(s.width(), s.height())
                                              : exrNoiseFrame(s.width(), s.height());
        if (!writeHalfExr(first, frame))
            std::abort();
    }
    for (int f = 2; f <= frameCount(); ++f)
        QFile::copy(first, dir + QStringLiteral("/in%1.exr").arg(f, 4, 10, QLatin1Char('0')));
    return dir + QStringLiteral("/in####.exr");
}

QString frameFile(const QString& pattern, int frame)
{
    return QString(pattern).replace(QStringLiteral("####"),
                                    QStringLiteral("%1").arg(frame, 4, 10, QLatin1Char('0')));
}

// What one case leaves for the next: kvedit's time and first frame.
struct KveditOutcome
{
    double msPerFrame = 0;
    QImage firstFrame;
};
std::map<std::string, KveditOutcome>& kveditOutcomes()
{
    static std::map<std::string, KveditOutcome> outcomes;
    return outcomes;
}

// The colour channels that differ between two frames, and by how much at most.
void compareFrames(benchmark::State& state, const QImage& kvedit, const QImage& oiio)
{
    if (kvedit.size() != oiio.size()) {
        state.SkipWithError("the two outputs differ in size");
        return;
    }
    const QImage a = kvedit.convertToFormat(QImage::Format_RGB32);
    const QImage b = oiio.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (int shift : {16, 8, 0}) {
                const int d = std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF));
                differing += d != 0;
                largest = std::max(largest, d);
            }
        }
    }
    state.counters["differing_values"] = double(differing);
    state.counters["max_difference"] = largest;
}

// One tool over the whole sequence on `threads` pinned cores.
void runCase(benchmark::State& state, bool kvedit, const QString& program, int image,
             const char* format, int threads)
{
    const QString in = inputPattern(image);
    const QString out = QFileInfo(in).path() + QStringLiteral("/out####.") + format;
    const std::string key = std::string(kImageNames[image]) + "/" + format + "/"
        + std::to_string(threads) + "threads";
    const QString n = QString::number(threads);
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        bool ok = true;
        {
            CpuPin pin(threads);
            timer.start();
            if (kvedit) {
                ok = runTool(program,
                             {"--primary", in, "--view", "srgb", "--levels-range", "full", "--jobs",
                              n, "--threads", "1", "--output", out},
                             QProcessEnvironment::systemEnvironment());
            } else {
                for (int f = 1; f <= frameCount() && ok; ++f)
                    ok = runTool(program,
                                 {"--threads", n, frameFile(in, f), "--colorconvert", "linear",
                                  "sRGB", "-d", "uint8", "-o", frameFile(out, f)},
                                 QProcessEnvironment::systemEnvironment());
            }
        }
        seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        const QImage first(frameFile(out, 1));
        for (int f = 1; f <= frameCount(); ++f)
            QFile::remove(frameFile(out, f));
        if (!ok || first.isNull()) {
            state.SkipWithError("the tool failed");
            return;
        }
        const double ms = seconds * 1e3 / frameCount();
        state.counters["ms_per_frame"] = ms;
        if (kvedit) {
            kveditOutcomes()[key] = {ms, first};
        } else if (kveditOutcomes().count(key)) {
            const KveditOutcome& k = kveditOutcomes()[key];
            state.counters["kvedit_speedup"] = ms / k.msPerFrame;
            compareFrames(state, k.firstFrame, first);
        }
    }
}

void registerCases(const QString& oiiotool)
{
    const QString kvedit = toolPath(QStringLiteral("kvedit"));
    for (int image : {0, 1}) {
        for (const char* format : kFormats) {
            for (int threads : threadCounts()) {
                const std::string key = std::string(kImageNames[image]) + "/" + format + "/"
                    + std::to_string(threads) + "threads";
                benchmark::RegisterBenchmark(
                    ("kvedit/" + key).c_str(),
                    [=](benchmark::State& s) { runCase(s, true, kvedit, image, format, threads); })
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
                if (oiiotool.isEmpty())
                    continue;
                benchmark::RegisterBenchmark(("oiiotool/" + key).c_str(),
                                             [=](benchmark::State& s) {
                                                 runCase(s, false, oiiotool, image, format,
                                                         threads);
                                             })
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString oiiotool = toolPath(QStringLiteral("oiiotool"));
    if (oiiotool.isEmpty())
        std::printf("oiiotool is not installed (Debian's openimageio-tools): its cases are "
                    "skipped\n");
    registerCases(oiiotool);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
