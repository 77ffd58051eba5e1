// What a capture of a 3840 x 2160 render costs the host's UI thread: the
// longest time the event loop stands still from the render's announcement
// until the album has written the entry's copy, with lossless copies on and
// off and with the album kept between sessions or not. A 1 ms timer on the
// UI thread measures the stall; the benchmark's time is the whole capture.
#include "album/albumhost.h"
#include "album/albummodel.h"
#include "bench/benchimages.h"
#include "fileio/imagefilewrite.h"
#include "fileio/safeimagereader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A host's services as the host core gives them: the safe reader and writer.
class BenchAlbumHost : public KvAlbumHost
{
public:
    explicit BenchAlbumHost(const QString& temp) : m_temp(temp) { }

    bool hasImageFiles() const override { return true; }
    int readImage(const QString& path, QImage& image, QString* error) const override
    {
        KvSafeImageReader reader(path);
        if (reader.read(image))
            return 0;
        if (error)
            *error = reader.errorString();
        return 1;
    }
    int writeImage(const QString& path, const QImage& image, int permissions,
                   QString* error) const override
    {
        const QByteArray format = kvImageFormatForPath(path);
        const int quality = format == "jpg" ? 95 : -1;
        return kvWriteImageFile(path, image, format, quality, error, permissions) ? 0 : 3;
    }
    QSize imageFileSize(const QString& path) const override
    {
        return KvSafeImageReader(path).headerSize();
    }
    QString tempPath() const override { return m_temp; }
    QString tempPathProblem() const override { return QString(); }
    bool hasSettings() const override { return true; }
    int readSetting(const QString& key, int defaultValue) const override
    {
        return m_settings.value(key, defaultValue);
    }
    void writeSetting(const QString& key, int value) override { m_settings.insert(key, value); }

private:
    QString m_temp;
    QHash<QString, int> m_settings;
};

// 3840 x 2160, or KV_BENCH_SIZE wide at 16:9 for the smoke run.
QSize captureSize()
{
    const bool sized = qEnvironmentVariableIsSet("KV_BENCH_SIZE");
    const int w = sized ? benchSize() : 3840;
    return QSize(w, std::max(1, w * 9 / 16));
}

// The render file the host saved, as PNG like the host's own renders.
QString renderFile(const QTemporaryDir& dir, int kind)
{
    const QSize size = captureSize();
    const int side = size.width();
    const QImage square = kind == 0 ? benchNoiseImage(7, true, side) : benchRenderImage(side);
    const QImage image = square.copy(0, (side - size.height()) / 2, size.width(), size.height());
    const QString path = dir.filePath(kind == 0 ? QStringLiteral("noise.png")
                                                : QStringLiteral("render.png"));
    kvWriteImageFile(path, image, "png");
    return path;
}

// Longest gap between ticks of a 1 ms timer on the UI thread.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stopMs()
    {
        tick();
        m_timer.stop();
        return double(m_longest) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Runs the event loop until the album has no copy left to write, and a few
// ticks more for what the finished copies send back.
void settle(KvAlbumModel& model)
{
    QElapsedTimer clock;
    clock.start();
    while (model.isWritingFiles() || clock.elapsed() < 5)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Arguments: image (0 noise, 1 render), lossless copies, kept album.
void capture(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    const QString file = renderFile(dir, int(state.range(0)));
    auto host = std::make_unique<BenchAlbumHost>(dir.filePath(QStringLiteral("tmp")));
    KvAlbumModel model(std::move(host));
    model.createTempFolder();
    model.setIntPreference(KvAlbumIntPref::RenderSize, 4096);
    model.setLosslessCopies(state.range(1) != 0);
    QString problem;
    if (state.range(2) != 0 && !model.openKeptAlbum(&problem))
        state.SkipWithError(qPrintable(problem));

    StallMeter meter;
    double longest = 0;
    for (auto _ : state) {
        meter.start();
        QTimer::singleShot(2, [&] { benchmark::DoNotOptimize(model.captureRender(file, 1000)); });
        settle(model);
        longest = std::max(longest, meter.stopMs());
    }
    state.counters["ui_stall_ms"] = longest;
    if (model.count() == 0)
        state.SkipWithError("nothing was captured");
}

} // namespace

BENCHMARK(capture)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"render", "lossless", "kept"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                 : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_capture"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
