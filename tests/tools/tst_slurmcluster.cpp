// kvedit on a real one-node Slurm cluster that the test starts and stops
// itself: a shot submitted as a job array gives the bytes of a local run,
// a missing input fails only its frame, and a resubmission completes a shot
// that a missing frame or scancel left unfinished.
#include "tests/common/noiseimage.h"
#include "tests/common/toolrun.h"
#include "tests/tools/slurmtestcluster.h"

#include <QtTest>

namespace {

constexpr int kFrames = 48;
const QString kSeq = QStringLiteral("/r.####.png");

QString kveditPath()
{
    return toolPath(QStringLiteral("kvedit"), QStringLiteral(KVEDIT_PATH));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString frameName(const QString& dir, int frame)
{
    return dir + QStringLiteral("/r.%1.png").arg(frame, 4, 10, QLatin1Char('0'));
}

// The summary line a run ends with.
QString summaryLine(const QString& err)
{
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->contains(QLatin1String(" frames: ")))
            return *it;
    }
    return QString();
}

// The job id from "kvedit: submitted job 12: ...".
QString jobId(const QString& out)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("submitted job (\\d+)"))
                                          .match(out);
    return m.captured(1);
}

} // namespace

class TestSlurmCluster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shotGivesTheBytesOfALocalRun();
    void missingFrameFailsAloneAndResubmitCompletes();
    void scancelLeavesWholeFramesAndResubmitCompletes();

private:
    QString path(const QString& name) const { return m_cluster.path(name); }
    KvToolRun kvedit(const QStringList& args) const { return runProgram(kveditPath(), args); }
    // The shot's command line from input folder to output folder.
    QStringList shot(const QString& in, const QString& out) const;
    // Noise, or a smooth picture that is quick to write and small on disk.
    void makeShot(const QString& dir, int width, int height, bool noise = true) const;
    // Every frame of the output folder that is there matches the reference.
    void compareFrames(const QString& out, const QString& reference, bool all) const;

    KvSlurmTestCluster m_cluster;
};

void TestSlurmCluster::initTestCase()
{
    if (!m_cluster.start()) {
        if (m_cluster.unavailable())
            QSKIP(qPrintable(m_cluster.reason()));
        QFAIL(qPrintable(m_cluster.reason()));
    }
    makeShot(path("shot"), 160, 120);
    QDir().mkpath(path("local"));
    const KvToolRun local = kvedit(shot(path("shot"), path("local")) << "--jobs"
                                                                     << "4");
    QCOMPARE(local.status, 0);
}

void TestSlurmCluster::cleanupTestCase()
{
    m_cluster.stop();
}

QStringList TestSlurmCluster::shot(const QString& in, const QString& out) const
{
    return {
        "--primary",      in + kSeq,  "--gamma",  "1.3",      "--filter",
        "sharpen:medium", "--output", out + kSeq, "--frames", QStringLiteral("1-%1").arg(kFrames)};
}

void TestSlurmCluster::makeShot(const QString& dir, int width, int height, bool noise) const
{
    QDir().mkpath(dir);
    for (int f = 1; f <= kFrames; ++f) {
        QImage image = noise ? noiseImage(width, height, quint32(f))
                             : QImage(width, height, QImage::Format_RGB32);
        if (!noise) {
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < width; ++x)
                    row[x] = qRgb((x + f) & 255, (y * 2) & 255, (x + y + 7 * f) & 255);
            }
        }
        QVERIFY(image.save(frameName(dir, f)));
    }
}

void TestSlurmCluster::compareFrames(const QString& out, const QString& reference, bool all) const
{
    for (int f = 1; f <= kFrames; ++f) {
        const QString file = frameName(out, f);
        if (!all && !QFileInfo::exists(file))
            continue;
        QVERIFY2(fileBytes(file) == fileBytes(frameName(reference, f)),
                 qPrintable(QStringLiteral("frame %1 differs from the local run").arg(f)));
    }
}

void TestSlurmCluster::shotGivesTheBytesOfALocalRun()
{
    QDir().mkpath(path("farm"));
    const KvToolRun run = kvedit(shot(path("shot"), path("farm"))
                                 << "--submit"
                                 << "slurm"
                                 << "--chunk"
                                 << "5"
                                 << "--job-dir" << path("job-farm") << "--wait");
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("submitted job"), qPrintable(run.out));
    QCOMPARE(summaryLine(run.err),
             QStringLiteral("kvedit: 48 frames: 48 written, 0 skipped, 0 failed"));
    compareFrames(path("farm"), path("local"), true);
    QCOMPARE(QDir(path("job-farm/status")).entryList(QDir::Files).size(), 10);
}

void TestSlurmCluster::missingFrameFailsAloneAndResubmitCompletes()
{
    // An input with frame 17 missing, run locally and on the farm.
    QDir().mkpath(path("gap"));
    for (int f = 1; f <= kFrames; ++f)
        QFile::copy(frameName(path("shot"), f), frameName(path("gap"), f));
    QVERIFY(QFile::rename(frameName(path("gap"), 17), path("held.png")));
    QDir().mkpath(path("gap-local"));
    QDir().mkpath(path("gap-farm"));
    const KvToolRun local = kvedit(shot(path("gap"), path("gap-local")));
    QCOMPARE(local.status, 3);
    const KvToolRun farm = kvedit(shot(path("gap"), path("gap-farm"))
                                  << "--submit"
                                  << "slurm"
                                  << "--chunk"
                                  << "5"
                                  << "--job-dir" << path("job-gap") << "--wait");
    QCOMPARE(farm.status, local.status);
    QCOMPARE(summaryLine(farm.err), summaryLine(local.err));
    QVERIFY2(farm.err.contains("frame 17: failed: cannot read"), qPrintable(farm.err));
    QVERIFY(!QFileInfo::exists(frameName(path("gap-farm"), 17)));
    compareFrames(path("gap-farm"), path("local"), false);

    // Put back, only the chunk of frames 16-20 goes again.
    QVERIFY(QFile::rename(path("held.png"), frameName(path("gap"), 17)));
    const KvToolRun again = kvedit({"--resubmit", path("job-gap"), "--wait"});
    QVERIFY2(again.status == 0, qPrintable(again.err));
    QVERIFY2(again.out.contains(": 1 chunk, 5 frames"), qPrintable(again.out));
    compareFrames(path("gap-farm"), path("local"), true);
    const KvToolRun status = kvedit({"--job-status", path("job-gap")});
    QCOMPARE(status.status, 0);
    QVERIFY2(status.out.contains("48 frames: 44 written, 4 skipped, 0 failed"),
             qPrintable(status.out));
}

void TestSlurmCluster::scancelLeavesWholeFramesAndResubmitCompletes()
{
    // Frames slow enough that the job is still under way when it is cancelled.
    makeShot(path("big"), 1600, 1200, false);
    QDir().mkpath(path("big-local"));
    QDir().mkpath(path("big-farm"));
    QStringList words = shot(path("big"), path("big-farm"));
    words.replace(words.indexOf("sharpen:medium"), "blur:high");
    const KvToolRun submitted = kvedit(QStringList(words) << "--submit"
                                                          << "slurm"
                                                          << "--chunk"
                                                          << "4"
                                                          << "--cpus-per-task"
                                                          << "4"
                                                          << "--job-dir" << path("job-big"));
    QVERIFY2(submitted.status == 0, qPrintable(submitted.err));
    const QString id = jobId(submitted.out);
    QVERIFY(!id.isEmpty());

    // Cancelled once the first frame is written.
    QElapsedTimer timer;
    timer.start();
    while (QDir(path("big-farm")).entryList({"r.*.png"}, QDir::Files).isEmpty()) {
        QVERIFY2(timer.elapsed() < 30000, "no frame was written within 30 s");
        QThread::msleep(20);
    }
    m_cluster.tool("scancel", {id});
    QVERIFY2(m_cluster.waitUntilIdle(30000), "the job did not end within 30 s of scancel");
    const KvToolRun status = kvedit({"--job-status", path("job-big")});
    QVERIFY2(status.out.contains("CANCELLED"), qPrintable(status.out));

    // The reference, then the frames the cancelled job left.
    words.replace(words.indexOf(path("big-farm") + kSeq), path("big-local") + kSeq);
    QCOMPARE(kvedit(QStringList(words) << "--jobs"
                                       << "8")
                 .status,
             0);
    compareFrames(path("big-farm"), path("big-local"), false);

    const KvToolRun again = kvedit({"--resubmit", path("job-big"), "--wait"});
    QVERIFY2(again.status == 0, qPrintable(again.err));
    compareFrames(path("big-farm"), path("big-local"), true);
    // Nor a temporary file of a frame the cancel cut short.
    QCOMPARE(QDir(path("big-farm")).entryList(QDir::Files | QDir::Hidden).size(), kFrames);
}

QTEST_GUILESS_MAIN(TestSlurmCluster)
#include "tst_slurmcluster.moc"
