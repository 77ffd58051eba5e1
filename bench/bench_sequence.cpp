// Sequences of PNG frames through kvedit beside vips (read, linear, write)
// and ImageMagick doing the same: 1920 x 1080, 2048 x 2048 and 3840 x 2160
// frames of a render and of noise, one adjustment and a full look, on one
// pinned core and on all of them; the frames-per-second speed-up of --jobs;
// the fixed cost of a process on a 1 x 1 image; and what each encoder
// setting gives in size and time. Each case reports its time per frame and
// its output bytes per frame; a table of ratios follows the run. A tool that
// is not installed is skipped, with a line saying so.
#include "bench/sequenceencoders.h"
#include "bench/sequenceframes.h"
#include "bench/sequenceprocess.h"
#include "bench/sequencetable.h"
#include "fileio/imagefilewrite.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct FrameSize
{
    int w, h;
};

bool smokeRun()
{
    return qEnvironmentVariableIsSet("KV_BENCH_SIZE");
}

std::vector<FrameSize> frameSizes()
{
    if (smokeRun()) {
        const int side = std::max(1, qEnvironmentVariableIntValue("KV_BENCH_SIZE"));
        return {{side, side}};
    }
    return {{1920, 1080}, {2048, 2048}, {3840, 2160}};
}

int maxJobs();

// Frames a kvedit case runs and a yardstick's. Six frames a job at the most
// jobs: a job's first frame also maps its buffers, and with two frames a job
// one slow frame on a busy machine is half of that job's time.
int kveditFrames()
{
    return smokeRun() ? 2 : 6 * maxJobs();
}
// A shot as long as users run (they are mostly hundreds of frames): 24
// frames a job at the most jobs, so that what a run pays once (start-up,
// each job's first frame mapping its buffers, the last frames' syncs with
// nothing beside them, jobs ending a frame apart) weighs as it does for them.
int shotFrames()
{
    return smokeRun() ? 2 : 24 * maxJobs();
}
int yardstickFrames()
{
    return smokeRun() ? 1 : 4;
}

const char* const kImageNames[] = {"render", "noise"};

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The input sequence in####.png of one size and image, written once (by Qt's
// writer, as a renderer's PNG library would) and copied to every frame of the
// shorter runs; a shot's further frames are links to those copies, so that
// it reads as many distinct files from the cache as they do.
QString inputPattern(const FrameSize& size, int image, int frames)
{
    const QString dir = workDir().filePath(
        QStringLiteral("%1x%2-%3").arg(size.w).arg(size.h).arg(kImageNames[image]));
    const QString first = dir + QStringLiteral("/in0001.png");
    if (!QFileInfo::exists(first)) {
        QDir().mkpath(dir);
        const QImage frame = image == 0 ? sequenceRenderFrame(size.w, size.h)
                                        : sequenceNoiseFrame(size.w, size.h);
        frame.save(first, "png");
    }
    const auto name = [&dir](int f) {
        return dir + QStringLiteral("/in%1.png").arg(f, 4, 10, QLatin1Char('0'));
    };
    const int copies = std::max(1, kveditFrames());
    for (int f = 2; f <= frames; ++f) {
        if (f <= copies)
            QFile::copy(first, name(f));
        else if (!QFileInfo::exists(name(f)))
            ::link(QFile::encodeName(name((f - 1) % copies + 1)).constData(),
                   QFile::encodeName(name(f)).constData());
    }
    // On the device before any timing: their write-back never runs under a case.
    ::sync();
    return dir + QStringLiteral("/in####.png");
}

QString frameFile(const QString& pattern, int frame)
{
    return QString(pattern).replace(QStringLiteral("####"),
                                    QStringLiteral("%1").arg(frame, 4, 10, QLatin1Char('0')));
}

// One sequence run of a tool: `frameCommand` gives the program's arguments
// for one frame (in, out), or `sequenceArgs` one command for all frames.
struct SequenceCase
{
    std::string key;
    QString program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    int cpus = 0;
    int frames = 1;
    FrameSize size{};
    int image = 0;
    std::function<QStringList(const QString&, const QString&)> frameArgs;
    QStringList sequenceArgs; // with IN and OUT standing for the patterns
    // Looks at the first frame written before the outputs are removed.
    std::function<void(const QString&)> inspect;
};

void runSequence(benchmark::State& state, const SequenceCase& c)
{
    const QString in = inputPattern(c.size, c.image, c.frames);
    const QString out = QFileInfo(in).path() + QStringLiteral("/out####.png");
    double seconds = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        bool ok = true;
        {
            CpuPin pin(c.cpus);
            timer.start();
            if (c.frameArgs) {
                for (int f = 1; f <= c.frames && ok; ++f)
                    ok = runTool(c.program, c.frameArgs(frameFile(in, f), frameFile(out, f)),
                                 c.env);
            } else {
                QStringList args = c.sequenceArgs;
                args.replaceInStrings(QStringLiteral("IN"), in);
                args.replaceInStrings(QStringLiteral("OUT"), out);
                ok = runTool(c.program, args, c.env);
            }
        }
        const double elapsed = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        if (ok && c.inspect)
            c.inspect(frameFile(out, 1));
        bytes = 0;
        for (int f = 1; f <= c.frames; ++f) {
            bytes += QFileInfo(frameFile(out, f)).size();
            QFile::remove(frameFile(out, f));
        }
        if (!ok) {
            state.SkipWithError("the tool failed");
            return;
        }
    }
    Outcome& o = outcomes()[c.key];
    o.secondsPerFrame = seconds / double(state.iterations()) / double(c.frames);
    o.bytesPerFrame = double(bytes) / double(c.frames);
    state.counters["ms_per_frame"] = o.secondsPerFrame * 1e3;
    state.counters["fps"] = 1.0 / o.secondsPerFrame;
    state.counters["bytes_per_frame"] = o.bytesPerFrame;
}

std::string sizeName(const FrameSize& s)
{
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

void registerCase(const SequenceCase& c)
{
    benchmark::RegisterBenchmark(c.key.c_str(), [c](benchmark::State& s) { runSequence(s, c); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

const QStringList kContrast = {QStringLiteral("--contrast"), QStringLiteral("1.2")};
// Every stage of the chain: colour, brightness, contrast, gamma, levels and
// a filter.
const QStringList kFullLook = {
    QStringLiteral("--color"),      QStringLiteral("rgb:1.1,0.95,1.05"),
    QStringLiteral("--contrast"),   QStringLiteral("1.2"),
    QStringLiteral("--brightness"), QStringLiteral("1.1"),
    QStringLiteral("--gamma"),      QStringLiteral("0.9"),
    QStringLiteral("--levels"),     QStringLiteral("value:0.05,0.5,0.95"),
    QStringLiteral("--filter"),     QStringLiteral("sharpen")};

int maxJobs()
{
    return std::min(8, int(allowedCpus().size()));
}

std::vector<int> jobCounts()
{
    std::vector<int> counts;
    for (int jobs = 1; jobs <= maxJobs(); jobs *= 2)
        counts.push_back(jobs);
    if (counts.back() != maxJobs())
        counts.push_back(maxJobs());
    return counts;
}

// The size the yardsticks give to kvedit's very picture (their own edits
// give other pictures): `file` re-encoded by each at its defaults.
void recordReencodedSizes(const std::string& frame, const QString& file, const QString& vips,
                          const QString& magick)
{
    const QString copy = QFileInfo(file).path() + QStringLiteral("/reencoded.png");
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!vips.isEmpty() && runTool(vips, {QStringLiteral("copy"), file, copy}, env))
        outcomes()[frame + "/vips/same-picture"].bytesPerFrame = double(QFileInfo(copy).size());
    if (!magick.isEmpty() && runTool(magick, {file, copy}, env))
        outcomes()[frame + "/magick/same-picture"].bytesPerFrame = double(QFileInfo(copy).size());
    QFile::remove(copy);
}

void registerKvedit(const FrameSize& size, int image, const QString& vips, const QString& magick)
{
    const std::string frame = sizeName(size) + "/" + kImageNames[image];
    const std::string base = frame + "/kvedit/";
    const auto edit = [&](const std::string& name, const QStringList& settings,
                          const QStringList& extra, int cpus, int frames) {
        SequenceCase c;
        c.key = base + name;
        c.program = toolPath(QStringLiteral("kvedit"));
        c.cpus = cpus;
        c.frames = frames;
        c.size = size;
        c.image = image;
        // The frames named: a shot's links stay on disk for the cases after it.
        c.sequenceArgs = QStringList{QStringLiteral("--primary"), QStringLiteral("IN")} + settings
            + QStringList{QStringLiteral("--frames"), QStringLiteral("1-%1").arg(frames),
                          QStringLiteral("--output"), QStringLiteral("OUT")}
            + extra;
        if (name == "contrast/jobs:1")
            c.inspect = [frame, vips, magick](const QString& file) {
                recordReencodedSizes(frame, file, vips, magick);
            };
        registerCase(c);
    };
    const auto jobsArgs = [](int jobs) {
        return QStringList{QStringLiteral("--jobs"), QString::number(jobs),
                           QStringLiteral("--threads"), QStringLiteral("1")};
    };
    for (int jobs : jobCounts())
        edit("contrast/jobs:" + std::to_string(jobs), kContrast, jobsArgs(jobs), jobs,
             kveditFrames());
    edit("contrast/all", kContrast, {}, 0, kveditFrames());
    edit("look/jobs:1", kFullLook, jobsArgs(1), 1, kveditFrames());
    edit("look/all", kFullLook, {}, 0, kveditFrames());
    for (int jobs : jobCounts())
        edit("contrast/shot-jobs:" + std::to_string(jobs), kContrast, jobsArgs(jobs), jobs,
             shotFrames());
}

// vips and ImageMagick frame by frame, on one core and then with their own threads.
void registerYardsticks(const FrameSize& size, int image, const QString& vips,
                        const QString& magick)
{
    const std::string base = sizeName(size) + "/" + kImageNames[image] + "/";
    for (const bool one : {true, false}) {
        SequenceCase c;
        c.cpus = one ? 1 : 0;
        c.frames = yardstickFrames();
        c.size = size;
        c.image = image;
        const std::string mode = one ? "/1thread" : "/all";
        if (!vips.isEmpty()) {
            c.key = base + "vips" + mode;
            c.program = vips;
            if (one)
                c.env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
            c.frameArgs = [](const QString& in, const QString& out) {
                return QStringList{
                    QStringLiteral("linear"), in, out, QStringLiteral("1.2"), QStringLiteral("0"),
                    QStringLiteral("--uchar")};
            };
            registerCase(c);
            c.env = QProcessEnvironment::systemEnvironment();
        }
        if (!magick.isEmpty()) {
            c.key = base + "magick" + mode;
            c.program = magick;
            c.frameArgs = [one](const QString& in, const QString& out) {
                QStringList args;
                if (one)
                    args << QStringLiteral("-limit") << QStringLiteral("thread")
                         << QStringLiteral("1");
                return args
                    + QStringList{in, QStringLiteral("-evaluate"), QStringLiteral("multiply"),
                                  QStringLiteral("1.2"), out};
            };
            registerCase(c);
        }
    }
}

// A process's own cost: each tool on a 1 x 1 frame, one process a frame.
void registerStartup(const QString& vips, const QString& magick)
{
    const std::vector<std::pair<std::string, QString>> tools = {
        {"kvedit", toolPath(QStringLiteral("kvedit"))}, {"vips", vips}, {"magick", magick}};
    for (const auto& tool : tools) {
        if (tool.second.isEmpty())
            continue;
        SequenceCase c;
        c.key = "startup/" + tool.first;
        c.program = tool.second;
        c.cpus = 1;
        c.frames = smokeRun() ? 2 : 20;
        c.size = {1, 1};
        const std::string name = tool.first;
        c.frameArgs = [name](const QString& in, const QString& out) {
            if (name == "kvedit")
                return QStringList{QStringLiteral("--primary"),  in,
                                   QStringLiteral("--contrast"), QStringLiteral("1.2"),
                                   QStringLiteral("--output"),   out};
            if (name == "vips")
                return QStringList{
                    QStringLiteral("linear"), in, out, QStringLiteral("1.2"), QStringLiteral("0"),
                    QStringLiteral("--uchar")};
            return QStringList{in, QStringLiteral("-evaluate"), QStringLiteral("multiply"),
                               QStringLiteral("1.2"), out};
        };
        registerCase(c);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString vips = toolPath(QStringLiteral("vips"));
    const QString magick = toolPath(QStringLiteral("convert"));
    if (vips.isEmpty())
        std::printf("vips is not installed (Debian's libvips-tools): its cases are skipped\n");
    if (magick.isEmpty())
        std::printf("ImageMagick's convert is not installed: its cases are skipped\n");
    std::vector<std::string> frames;
    for (const FrameSize& size : frameSizes()) {
        for (int image : {0, 1}) {
            registerKvedit(size, image, vips, magick);
            registerYardsticks(size, image, vips, magick);
            frames.push_back(sizeName(size) + "/" + kImageNames[image]);
        }
    }
    registerStartup(vips, magick);
    const FrameSize first = frameSizes().front();
    registerEncoders({sequenceRenderFrame(first.w, first.h), sequenceNoiseFrame(first.w, first.h)},
                     {kImageNames[0], kImageNames[1]});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::vector<std::string> names;
    for (const Setting& s : settings())
        names.push_back(s.name);
    printSequenceTable(frames, jobCounts(), names, kveditFrames(), shotFrames());
    return 0;
}
