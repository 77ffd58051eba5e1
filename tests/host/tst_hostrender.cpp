// The host's render commands without the plug-in: the test scene, its worker
// thread and the folder watcher.
#include "base/durationtext.h"
#include "host/folderwatcher.h"
#include "host/hostimageread.h"
#include "host/rendercommands.h"
#include "host/rendersizedialog.h"
#include "host/renderstatus.h"
#include "host/scenerenderjob.h"
#include "host/scripthost.h"
#include "host/testscene.h"
#include "host/tiledrender.h"
#include "host/watchedfolders.h"
#include "host/watchedfoldersdialog.h"
#include "kvcore/kvrendermgr.h"
#include "tests/common/kvtestfixture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QScriptEngine>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

namespace {
// Encodes a one-colour picture in memory instead of straight to disk, so a test can write it
// whole, cut it in half or put it under another name. The QBuffer writes into bytes, which holds
// the complete PNG once save() returns.
QByteArray pngBytes(const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Truncate matters when a test writes the same path twice: a shorter second version would
// otherwise keep the tail of the first. The QFile closes on return, so the bytes have reached the
// file before the caller asks a watcher to look. A failed check leaves this helper alone; the test
// is marked as failed, but its caller runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}
} // namespace

// Each test builds its own objects, so none relies on what another left behind. The watcher is
// driven in two ways: with a settling time of 0 and direct checkFolder() calls, where the number
// of looks decides the result, or with short timings and QSignalSpy::wait(), where the event loop
// runs the watcher's own timers. A slot ending in _data fills the table for the test of the same
// name, which then runs once per row.
class TestHostRender : public QObject
{
    Q_OBJECT
private slots:
    void sceneIsAFunctionOfSizeAndSeed();
    void sceneHasSkyGroundAndSpheres();
    void sceneIsTheSameOnAnyThreadCount();
    void tiledRenderHandsOutFinishedTiles();
    void tiledRenderCancels();
    void jobRendersOffTheGuiThreadWithProgress();
    void jobFillsInOnePreview();
    void jobCancels();
    void jobDestroyedWhileRunning();
    void watcherIgnoresFilesAlreadyThere();
    void watcherWaitsUntilAFileIsComplete();
    void watcherAnnouncesARewrittenFileAgain();
    void watcherTakesAPausedWriteOnce_data();
    void watcherTakesAPausedWriteOnce();
    void watcherReportsAFileItCannotTake();
    void watcherWaitsForTheSettlingTime();
    void watcherFollowsAMissingFolder();
    void hostReadRefusesBeforeReading_data();
    void hostReadRefusesBeforeReading();
    void watcherLeavesLinksAndNonImagesAlone();
    void durationsReadForPeople_data();
    void durationsReadForPeople();
    void timeLeftFollowsTheShareDone();
    void sizeDialogDefaultsTo640By480();
    void renderThatCannotBeSavedIsAFailedRender();
    void refusedRenderIsReported();
    void watchedFoldersSurviveARestart();
    void scriptFileErrorsNameFileAndLine();
};

void TestHostRender::sceneIsAFunctionOfSizeAndSeed()
{
    const QImage a = renderTestScene(QSize(64, 48), 7);
    QCOMPARE(a.size(), QSize(64, 48));
    QCOMPARE(a.format(), QImage::Format_RGB32);
    QCOMPARE(renderTestScene(QSize(64, 48), 7), a);
    // The seed has to reach the picture: without this check a scene that ignored it would pass the
    // comparison above.
    QVERIFY(renderTestScene(QSize(64, 48), 8) != a);
    // A size with a zero or negative side gives a null image, which callers can test for.
    QVERIFY(renderTestScene(QSize(0, 48), 7).isNull());
    QVERIFY(renderTestScene(QSize(64, -1), 7).isNull());
}

void TestHostRender::sceneHasSkyGroundAndSpheres()
{
    // Sky on top is bluish, the ground at the bottom grey; somewhere in
    // between a sphere gives a saturated colour.
    const QImage image = renderTestScene(QSize(160, 120), 3);
    const QColor sky = image.pixelColor(80, 2);
    QVERIFY(sky.blue() > sky.red());
    const QColor ground = image.pixelColor(2, 118);
    // Grey means that red and green nearly agree; the margin of 16 leaves room for shading.
    QVERIFY(qAbs(ground.red() - ground.green()) < 16);
    bool saturated = false;
    // Rows 30 to 99 leave out the top and bottom strips, and both loops stop at the first hit.
    // Saturation runs from 0 to 255, so 120 is a little under half.
    for (int y = 30; y < 100 && !saturated; ++y)
        for (int x = 0; x < 160 && !saturated; ++x)
            saturated = image.pixelColor(x, y).hsvSaturation() > 120;
    QVERIFY(saturated);
}

void TestHostRender::sceneIsTheSameOnAnyThreadCount()
{
    // Not a whole number of tiles either way, so the edge tiles are clipped.
    const QSize size(3 * KvTiledRender::kTileSize + 5, 2 * KvTiledRender::kTileSize + 7);
    // The single-threaded picture is the reference. The other counts may finish tiles in another
    // order, so equality holds only if no tile depends on its neighbours or on the thread that
    // drew it.
    const QImage one = renderTestScene(size, 11, 1);
    QCOMPARE(one.size(), size);
    QCOMPARE(renderTestScene(size, 11, 4), one);
    QCOMPARE(renderTestScene(size, 11, 3), one);
    QCOMPARE(renderTestScene(size, 11), one);
}

void TestHostRender::tiledRenderHandsOutFinishedTiles()
{
    // 70 x 40 gives three columns and two rows for a tile side from 24 to 34 pixels. A kTileSize
    // outside that range changes the counts expected below.
    const QSize size(70, 40);
    KvTiledRender render(size, 4);
    QVERIFY(render.start(2));
    // Joins before the counts are read; while workers still run, tilesDone() could fall short of
    // tileCount().
    render.wait();
    QVERIFY(render.isFinished());
    QCOMPARE(render.tileCount(), 3 * 2);
    QCOMPARE(render.tilesDone(), render.tileCount());
    QImage copy(size, QImage::Format_RGB32);
    // Gives the copy known pixels, so a tile that was counted but not copied shows up in the
    // comparison with image().
    copy.fill(0xFF000000);
    QCOMPARE(render.copyFinishedTiles(copy), 6);
    QCOMPARE(copy, render.image());
    QCOMPARE(render.copyFinishedTiles(copy), 0); // each tile once
    // An empty size is refused by start() itself, so no wait() is needed afterwards.
    QVERIFY(!KvTiledRender(QSize(0, 4), 1).start());
}

void TestHostRender::tiledRenderCancels()
{
    // Large enough that the two workers still have tiles left when cancel() comes right after
    // start(). On a small picture they could be done first, and the count below would fail.
    KvTiledRender render(QSize(400, 3000), 5);
    QVERIFY(render.start(2));
    render.cancel();
    // cancel() is followed by wait() so that the workers have stopped before the state is read.
    render.wait();
    QVERIFY(render.isFinished());
    // A cancelled render counts as finished too, so isFinished() alone does not mean there is a
    // picture. The image stays null even if some tiles were done.
    QVERIFY(render.isCancelled());
    QVERIFY(render.tilesDone() < render.tileCount());
    QVERIFY(render.image().isNull());
}

void TestHostRender::jobRendersOffTheGuiThreadWithProgress()
{
    KvSceneRenderJob job;
    QSignalSpy progress(&job, &KvSceneRenderJob::progressChanged);
    QSignalSpy finished(&job, &KvSceneRenderJob::finished);
    QVERIFY(job.start(QSize(40, 30), 5));
    QVERIFY(job.isRunning());
    // A second start is refused while the first runs, and it must not disturb it: the result below
    // is compared with seed 5, not 6.
    QVERIFY(!job.start(QSize(40, 30), 6));
    // wait() runs the event loop and counts only signals that arrive after the call, so the job
    // has to deliver its result through the loop and not from within start().
    QVERIFY(finished.wait(60000));
    QVERIFY(!job.isRunning());
    QCOMPARE(finished.first().first().value<QImage>(), renderTestScene(QSize(40, 30), 5));
    QVERIFY(!progress.isEmpty());
    // Starting at -1 lets a first report of 0 pass. Each value must be greater than the one
    // before, so a repeated percentage fails as well.
    int last = -1;
    for (const QList<QVariant>& args : progress) {
        QVERIFY(args.first().toInt() > last);
        last = args.first().toInt();
    }
    QCOMPARE(last, 100);
    // Ready for the next one.
    QVERIFY(job.start(QSize(4, 3), 6));
    QVERIFY(finished.wait(60000));
}

// The previews while rendering are one picture filling in where its holders
// show it (a window holds it, so a copy would be the whole picture each
// time); the last one is the finished picture itself.
void TestHostRender::jobFillsInOnePreview()
{
    KvSceneRenderJob job;
    // One thread and the shortest interval spread the render over many previews; the check for at
    // least three below depends on that.
    job.setThreadCount(1);
    job.setPreviewInterval(1);
    QImage held;
    QVector<const uchar*> rows;
    // Keeping the preview in held shares its pixels, as a window would. A job that then wrote
    // through an ordinary QImage would detach and move to a new address. Recording constBits()
    // shows this, since reading it does not itself detach.
    connect(&job, &KvSceneRenderJob::previewChanged, this, [&](const QImage& preview) {
        held = preview;
        rows << preview.constBits();
    });
    QSignalSpy finished(&job, &KvSceneRenderJob::finished);
    QVERIFY(job.start(QSize(400, 3000), 5));
    QVERIFY(finished.wait(60000));
    const QImage image = finished.first().first().value<QImage>();
    QVERIFY(rows.size() >= 3);
    // The last preview has the same pixel address as the finished image, so it is that image and
    // not an equal copy.
    QCOMPARE(rows.last(), image.constBits());
    // With the last entry gone, the rest must share one address. For addresses A, A, B, B is
    // matched with the finished image above and A, A is compared with two copies of the first
    // entry.
    rows.removeLast();
    QCOMPARE(rows, QVector<const uchar*>(rows.size(), rows.first()));
    QCOMPARE(held, renderTestScene(QSize(400, 3000), 5));
}

void TestHostRender::jobCancels()
{
    KvSceneRenderJob job;
    QSignalSpy finished(&job, &KvSceneRenderJob::finished);
    QVERIFY(job.start(QSize(400, 3000), 5));
    // Comes before the event loop has run again, so the result cannot have been delivered yet.
    job.cancel();
    QVERIFY(finished.wait(60000));
    // A cancelled job still emits finished, with a null image. Listeners have to check for that
    // before they use the picture.
    QVERIFY(finished.first().first().value<QImage>().isNull());
}

void TestHostRender::jobDestroyedWhileRunning()
{
    auto job = std::make_unique<KvSceneRenderJob>();
    QVERIFY(job->start(QSize(400, 3000), 5));
    job.reset(); // cancels and joins; nothing dangles afterwards
    // Delivers whatever is still queued after the join, so a late call into the destroyed job
    // would show up in this test and not in a later one.
    QCoreApplication::processEvents();
}

void TestHostRender::watcherIgnoresFilesAlreadyThere()
{
    QTemporaryDir dir;
    // Written before watch(), so it belongs to what the watcher takes as already known.
    writeFile(dir.filePath("old.png"), pngBytes(QSize(4, 4), 0xFF102030));
    KvFolderWatcher watcher;
    // A failed watch() leaves the watcher usable: the same object takes the next folder.
    QVERIFY(!watcher.watch(dir.filePath("missing")));
    QVERIFY(watcher.watch(dir.path()));
    QSignalSpy ready(&watcher, &KvFolderWatcher::imageReady);
    writeFile(dir.filePath("notes.txt"), "not an image");
    // Two looks, because a new file is announced on its second look at the earliest; after a
    // single one the empty spy would prove little.
    watcher.checkFolder();
    watcher.checkFolder();
    QVERIFY(ready.isEmpty());
}

void TestHostRender::watcherWaitsUntilAFileIsComplete()
{
    QTemporaryDir dir;
    KvFolderWatcher watcher;
    watcher.setSettleTime(0); // two looks with the same stamp are enough here
    QVERIFY(watcher.watch(dir.path()));
    QSignalSpy ready(&watcher, &KvFolderWatcher::imageReady);
    const QString path = dir.filePath("render.png");
    const QByteArray full = pngBytes(QSize(32, 16), 0xFF336699);

    // Half written, then stalled: its size is stable but it does not decode.
    writeFile(path, full.left(full.size() / 2));
    // A whole file would be announced by the second look, so after three it is the failed decoding
    // that holds this one back.
    watcher.checkFolder();
    watcher.checkFolder();
    watcher.checkFolder();
    QVERIFY(ready.isEmpty());

    // Finished: the first look sees a new size, the next one announces it.
    writeFile(path, full);
    watcher.checkFolder();
    QVERIFY(ready.isEmpty());
    watcher.checkFolder();
    QCOMPARE(ready.size(), 1);
    // The signal names the file by its absolute path, whatever form the folder was given in.
    QCOMPARE(ready.first().first().toString(), QFileInfo(path).absoluteFilePath());
    // The file has not changed since it was announced, so another look stays silent.
    watcher.checkFolder();
    QCOMPARE(ready.size(), 1);
}

void TestHostRender::watcherAnnouncesARewrittenFileAgain()
{
    QTemporaryDir dir;
    KvFolderWatcher watcher;
    // This test makes no checkFolder() calls; the event loop inside wait() has to drive both the
    // notification and the timer.
    watcher.setPollInterval(5);
    watcher.setSettleTime(50);
    QVERIFY(watcher.watch(dir.path()));
    QSignalSpy ready(&watcher, &KvFolderWatcher::imageReady);
    const QString path = dir.filePath("frame.jpg");
    // The watcher's own notification and settle timer find it, untouched by us.
    writeFile(path, [] {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(0xFF808080);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return bytes;
    }());
    QVERIFY(ready.wait(10000));
    // PNG bytes under a .jpg name: the content decides how the file is read, not its suffix. The
    // changed size also tells the versions apart if both carry the same modification time.
    writeFile(path, pngBytes(QSize(40, 40), 0xFF000000)); // other bytes, other size
    QVERIFY(ready.wait(10000));
    QCOMPARE(ready.size(), 2);
}

void TestHostRender::watcherTakesAPausedWriteOnce_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("jpeg") << QByteArray("JPG");
    QTest::newRow("bmp") << QByteArray("BMP");
    QTest::newRow("png") << QByteArray("PNG");
}

void TestHostRender::watcherTakesAPausedWriteOnce()
{
    // A writer that stalls halfway for longer than the settling time: the
    // lenient readers decode the first half, but it is no finished render.
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    KvFolderWatcher watcher;
    watcher.setSettleTime(0);
    QVERIFY(watcher.watch(dir.path()));
    QSignalSpy ready(&watcher, &KvFolderWatcher::imageReady);
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, format.constData()));
    const QString path = dir.filePath(QStringLiteral("paused.") + QString::fromLatin1(format));

    writeFile(path, bytes.left(bytes.size() / 2));
    // Four looks at an unchanged half file, twice what a whole one needs with no settling time.
    for (int look = 0; look < 4; ++look)
        watcher.checkFolder();
    QVERIFY(ready.isEmpty());
    writeFile(path, bytes);
    for (int look = 0; look < 4; ++look)
        watcher.checkFolder();
    // One announcement for both writes together. Had the half file been taken, its completion
    // would have made a second.
    QCOMPARE(ready.size(), 1);
    // The signal's second argument carries the decoded picture itself, next to the path in the
    // first.
    QCOMPARE(ready.first().at(1).value<KvFrameImage>().size(), image.size());
}

void TestHostRender::watcherReportsAFileItCannotTake()
{
    // A whole JPEG whose header claims 60000 x 60000 pixels.
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(0xFF808080);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(small.save(&buffer, "JPG"));
    // FF C0 starts the baseline frame header of a JPEG. It cannot be at 0, where the
    // start-of-image marker stands, so the check asks for more than 0.
    const int frame = jpeg.indexOf("\xFF\xC0");
    QVERIFY(frame > 0);
    // After the two marker bytes come two bytes of length and one of precision, which puts the
    // height at +5 and the width at +7. Both are stored high byte first: 60000 is 0xEA60, written
    // as EA, then 60. The rest of the file stays whole, so only the claimed size can be the reason
    // for refusing it.
    for (int at : {frame + 5, frame + 7}) {
        jpeg[at] = char(60000 >> 8);
        jpeg[at + 1] = char(60000 & 0xFF);
    }

    QTemporaryDir dir;
    KvFolderWatcher watcher;
    watcher.setSettleTime(0);
    QVERIFY(watcher.watch(dir.path()));
    QSignalSpy ready(&watcher, &KvFolderWatcher::imageReady);
    QSignalSpy refused(&watcher, &KvFolderWatcher::imageRefused);
    writeFile(dir.filePath("huge.jpg"), jpeg);
    for (int look = 0; look < 4; ++look)
        watcher.checkFolder();
    QVERIFY(ready.isEmpty());
    QCOMPARE(refused.size(), 1); // once for this version of the file
    // The reason quotes the size from the header, so a user can see why the file was left out.
    QVERIFY(refused.first().at(1).toString().contains("60000 x 60000"));
}

void TestHostRender::watcherWaitsForTheSettlingTime()
{
    QTemporaryDir dir;
    KvFolderWatcher watcher;
    watcher.setPollInterval(10);
    watcher.setSettleTime(300);
    QVERIFY(watcher.watch(dir.path()));
    QSignalSpy ready(&watcher, &KvFolderWatcher::imageReady);
    QElapsedTimer clock;
    // Started before the file is written, so the time measured at the end includes the whole
    // settling time, however long the write took.
    clock.start();
    writeFile(dir.filePath("render.png"), pngBytes(QSize(8, 8), 0xFF405060));
    watcher.checkFolder();
    watcher.checkFolder();
    QVERIFY(ready.isEmpty()); // two looks, but too soon
    // From here the watcher's own timer has to finish the job; no further look is made by hand.
    QVERIFY(ready.wait(10000));
    QVERIFY(clock.elapsed() >= 300);
    QCOMPARE(ready.size(), 1);
}

void TestHostRender::watcherFollowsAMissingFolder()
{
    QTemporaryDir base;
    const QString folder = base.filePath("renders");
    KvFolderWatcher watcher;
    watcher.setSettleTime(0);
    // Connected before watch(), so a signal sent from within it would be counted as well.
    QSignalSpy missing(&watcher, &KvFolderWatcher::missingChanged);
    QSignalSpy ready(&watcher, &KvFolderWatcher::imageReady);
    // watch() returns false for a folder that is not there but still remembers it; the looks below
    // pick it up without a second call.
    QVERIFY(!watcher.watch(folder));
    QVERIFY(watcher.isMissing());

    // It comes back with a file in it: that one was there "from the start".
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/early.png", pngBytes(QSize(4, 4), 0xFF010203));
    watcher.checkFolder();
    QVERIFY(!watcher.isMissing());
    // One signal in all so far, for the failed watch() and the folder's return together.
    QCOMPARE(missing.size(), 1);
    writeFile(folder + "/late.png", pngBytes(QSize(4, 4), 0xFF040506));
    // The first look records late.png, the second finds it unchanged and announces it. early.png
    // could have come through on these looks too, so the count of one also covers it.
    watcher.checkFolder();
    watcher.checkFolder();
    QCOMPARE(ready.size(), 1);
    QVERIFY(ready.first().first().toString().endsWith("late.png"));

    QVERIFY(QDir(folder).removeRecursively());
    // A single look is enough to notice that the folder has gone; unlike a new file, this does not
    // have to settle.
    watcher.checkFolder();
    QVERIFY(watcher.isMissing());
    QCOMPARE(missing.size(), 2);
    QCOMPARE(missing.last().first().toBool(), true);
}

// Each name is something the test puts into its folder, except none.png, which is left out on
// purpose. The reason is a part of the error text, not all of it.
void TestHostRender::hostReadRefusesBeforeReading_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fifo") << "pipe.png"
                          << "not a regular file";
    QTest::newRow("folder") << "folder.png"
                            << "is a directory";
    QTest::newRow("huge header") << "huge.bmp"
                                 << "more than the limit of 16384 x 16384";
    QTest::newRow("missing") << "none.png"
                             << "no such file";
}

void TestHostRender::hostReadRefusesBeforeReading()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Opening a pipe for reading blocks until someone writes to it. The read has to look at the
    // file type first, or this row would hang instead of failing.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600) == 0);
    QVERIFY(QDir(dir.path()).mkdir("folder.png"));
    // 98 bytes that claim 13 x 16,777,216 pixels.
    QByteArray bmp(98, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    // BMP numbers are stored low byte first: 16777216 is 0x01000000 and becomes 00 00 00 01.
    const auto put32 = [&bmp](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char(value >> (8 * i));
    };
    // The fields in order: file size, offset of the pixels, size of the info header, width and
    // height; below follow one plane and 24 bits per pixel. A row of 13 pixels takes 39 bytes,
    // padded to 40, so the claimed height stands for 640 MiB of pixel data. The width is well
    // within the limit, so it is the height that has to be caught.
    put32(2, 98);
    put32(10, 54);
    put32(14, 40);
    put32(18, 13);
    put32(22, 16777216);
    bmp[26] = 1;
    bmp[28] = 24;
    writeFile(dir.filePath("huge.bmp"), bmp);

    QImage image;
    QString error;
    QVERIFY(!kvHostReadImage(dir.filePath(name), image, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // A refusal leaves the image null, so a caller cannot mistake leftovers for a picture.
    QVERIFY(image.isNull());
}

void TestHostRender::watcherLeavesLinksAndNonImagesAlone()
{
    QTemporaryDir outside;
    // A picture that decodes, so a link to it can be held back only because it is a link.
    const QString secret = outside.filePath("secret.png");
    writeFile(secret, pngBytes(QSize(8, 8), 0xFF112233));
    QTemporaryDir dir;
    KvFolderWatcher watcher;
    watcher.setSettleTime(0);
    QVERIFY(watcher.watch(dir.path()));
    QSignalSpy ready(&watcher, &KvFolderWatcher::imageReady);

    // A link out of the folder, a link to a real image in it, text under an
    // image name and a folder with an image name: none is announced.
    QVERIFY(QFile::link(secret, dir.filePath("escape.png")));
    writeFile(dir.filePath("real.png"), pngBytes(QSize(6, 6), 0xFF445566));
    QVERIFY(QFile::link(dir.filePath("real.png"), dir.filePath("alias.png")));
    writeFile(dir.filePath("notes.png"), "plain text, not a picture");
    QVERIFY(QDir(dir.path()).mkdir("folder.png"));
    for (int look = 0; look < 3; ++look)
        watcher.checkFolder();
    // One announcement, for real.png under its own name. Its alias has the same content but adds
    // none.
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready.first().first().toString(),
             QFileInfo(dir.filePath("real.png")).absoluteFilePath());

    // A file that turns into a link before it settles is not announced either.
    const QString swapped = dir.filePath("swapped.png");
    writeFile(swapped, pngBytes(QSize(5, 5), 0xFF778899));
    // This look records the file. The next would announce it, so the swap falls between the two,
    // and the watcher has to check for a link again on the later look.
    watcher.checkFolder();
    QVERIFY(QFile::remove(swapped));
    QVERIFY(QFile::link(secret, swapped));
    watcher.checkFolder();
    watcher.checkFolder();
    QCOMPARE(ready.size(), 1);
}

void TestHostRender::durationsReadForPeople_data()
{
    QTest::addColumn<qint64>("msec");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "0 ms";
    QTest::newRow("under a second") << qint64(999) << "999 ms";
    QTest::newRow("a second") << qint64(1000) << "1.0 s";
    QTest::newRow("under a minute") << qint64(59949) << "59.9 s";
    QTest::newRow("tenths round") << qint64(1249) << "1.2 s";
    // Rounding comes before the choice of unit: 59960 ms is 600 tenths of a second, and "60.0 s"
    // would read oddly, so it moves on to minutes. 59949 ms above rounds to 599 tenths and stays
    // in seconds.
    QTest::newRow("just under a minute rounds up") << qint64(59960) << "1 min";
    QTest::newRow("a minute") << qint64(60000) << "1 min";
    QTest::newRow("minutes") << qint64(184000) << "3 min 4 s";
    // 3723 s is 1 h 2 min 3 s; from an hour on the seconds are dropped. In the next row the zero
    // minutes go as well.
    QTest::newRow("hours") << qint64(3723000) << "1 h 2 min";
    QTest::newRow("whole hours") << qint64(7200000) << "2 h";
    // A negative duration is shown as zero, without a minus sign.
    QTest::newRow("negative") << qint64(-5) << "0 ms";
}

void TestHostRender::durationsReadForPeople()
{
    QFETCH(qint64, msec);
    QFETCH(QString, text);
    QCOMPARE(kvDurationText(msec), text);
}

void TestHostRender::timeLeftFollowsTheShareDone()
{
    // -1 stands for no estimate; with nothing done there is no share to divide by.
    QCOMPARE(KvRenderStatus::timeLeft(0, 5000), qint64(-1)); // too early to tell
    // A quarter took 1000 ms, so the whole takes 4000 ms and 3000 ms are left.
    QCOMPARE(KvRenderStatus::timeLeft(25, 1000), qint64(3000));
    QCOMPARE(KvRenderStatus::timeLeft(100, 5000), qint64(0));
}

void TestHostRender::sizeDialogDefaultsTo640By480()
{
    KvRenderSizeDialog dialog;
    QCOMPARE(dialog.renderSize(), QSize(640, 480));
    auto* width = dialog.findChild<QSpinBox*>("renderWidth");
    QVERIFY(width);
    // Zero comes out as 1, and the height keeps its default.
    width->setValue(0);
    QCOMPARE(dialog.renderSize(), QSize(1, 480)); // never an empty render
}

void TestHostRender::renderThatCannotBeSavedIsAFailedRender()
{
    KvTestApp app;
    // The renders "folder" is a file: nothing can be saved there.
    const QString blocked = app.filePath("blocked");
    writeFile(blocked, "a file");
    KvRenderCommands commands(app.mainWindow(), blocked);
    commands.setInteractive(false);
    QSignalSpy saved(&commands, &KvRenderCommands::renderSaved);
    QSignalSpy done(&commands, &KvRenderCommands::rendersDone);
    QSignalSpy finished(kvApp->getRenderMgr(), &KvRenderMgr::renderFinished);
    // Has to come before the render that causes the warning. An expected message that does not
    // turn up fails the test, so this also checks that the warning is given.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be saved"));
    commands.queueRenders(2, QSize(8, 6));
    // rendersDone comes when the queue ends, even if it ended in a failure, so waiting for it
    // cannot hang on a failed save.
    QVERIFY(done.wait(60000));
    QVERIFY(saved.isEmpty());
    // One failure, and the rest of the queue dropped.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(kvApp->getRenderMgr()->getLastSavedRenderPath().isEmpty());
    QVERIFY(!commands.isBusy());
}

// A listener that refuses a render (as the album does for its size) makes the
// announcement fail with its reason, and the status bar says so in place of
// "Rendered"; the host's own renders carry their render time.
void TestHostRender::refusedRenderIsReported()
{
    KvTestApp app;
    KvRenderCommands commands(app.mainWindow(), app.filePath("renders"));
    commands.setInteractive(false);
    KvRenderMgr* renders = kvApp->getRenderMgr();
    bool refuse = true;
    // The listener runs inside the emission, so its refusal is known before announceImageFile()
    // returns and can become its error. The flag is captured by reference, which lets the test
    // switch it later without reconnecting.
    connect(renders, &KvRenderMgr::renderFinished, this, [&] {
        if (refuse)
            renders->refuseRender(QStringLiteral("Render 1 not captured: too large"));
    });
    const QString file = app.filePath("a.png");
    writeFile(file, pngBytes(QSize(4, 4), 0xFF0000FF));
    QString error;
    QVERIFY(!commands.announceImageFile(file, &error));
    QCOMPARE(error, QStringLiteral("Render 1 not captured: too large"));
    // A file that was announced and not rendered here has no known render time, shown as -1.
    QCOMPARE(renders->getLastRenderTime(), qint64(-1));

    QSignalSpy done(&commands, &KvRenderCommands::rendersDone);
    commands.queueRenders(1, QSize(8, 6));
    // A refused render still ends the queue with rendersDone; the refusal shows in the status bar
    // and not as a missing signal.
    QVERIFY(done.wait(60000));
    QCOMPARE(app.mainWindow()->statusBar()->currentMessage(),
             QStringLiteral("Render 1 not captured: too large"));
    QVERIFY(renders->getLastRenderTime() >= 0);

    refuse = false;
    // The next announcement that is accepted also clears the earlier refusal, so an old reason is
    // not reported for a new render.
    QVERIFY(commands.announceImageFile(file, &error));
    QVERIFY(renders->getLastRefusal().isEmpty());
}

void TestHostRender::watchedFoldersSurviveARestart()
{
    KvTestApp app;
    QTemporaryDir kept, goes;
    // Kept as text, because the folder itself is removed before the path is compared.
    const QString gone = QFileInfo(goes.path()).absoluteFilePath();
    {
        // The block stands for one run of the host: its commands object is gone before the second
        // is made, and the settings in app are what joins the two.
        KvRenderCommands commands(app.mainWindow(), app.filePath("renders"));
        QVERIFY(commands.watchFolder(kept.path()));
        QVERIFY(commands.watchFolder(gone));
        // A folder that is missing when it is added is turned down, unlike one that goes missing
        // after it was accepted.
        QVERIFY(!commands.watchFolder(app.filePath("nowhere")));
        QCOMPARE(commands.watchedFolders().size(), 2);
    }
    QVERIFY(goes.remove());

    // The next start restores both; the one that went is listed as missing.
    KvRenderCommands commands(app.mainWindow(), app.filePath("renders"));
    KvWatchedFolders* folders = commands.watchedFolderList();
    folders->restore();
    // Both folders come back in the order they were added, as absolute paths.
    QCOMPARE(commands.watchedFolders(),
             (QStringList{QFileInfo(kept.path()).absoluteFilePath(), gone}));
    QVERIFY(!folders->isMissing(kept.path()));
    QVERIFY(folders->isMissing(gone));

    KvWatchedFoldersDialog dialog(folders);
    QTreeWidget* list = dialog.folderList();
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("0"));
    QVERIFY(!list->topLevelItem(0)->text(0).contains("missing"));
    QCOMPARE(list->topLevelItem(1)->text(0),
             QDir::toNativeSeparators(gone) + QStringLiteral(" (missing)"));

    // Remove, from the dialog: gone from the list and from the settings.
    list->topLevelItem(1)->setSelected(true);
    dialog.findChild<QPushButton*>("KvWatchedFoldersRemove")->click();
    QCOMPARE(list->topLevelItemCount(), 1);
    // Read from the settings and not from the list, so a removal that would come back at the next
    // start fails here.
    QCOMPARE(app.settings()->value("KvHost/WatchedFolders").toStringList(),
             QStringList{QFileInfo(kept.path()).absoluteFilePath()});

    // Counts follow announcements live.
    folders->setTiming(5, 0);
    // Listens at the render manager: a file found in a watched folder has to arrive there as a
    // finished render, not just at the watcher.
    QSignalSpy finished(kvApp->getRenderMgr(), &KvRenderMgr::renderFinished);
    writeFile(kept.filePath("new.png"), pngBytes(QSize(6, 4), 0xFF203040));
    QVERIFY(finished.wait(10000));
    // The dialog was open all along, so the row has to update itself; nothing here asks it to
    // reload.
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("1"));
}

void TestHostRender::scriptFileErrorsNameFileAndLine()
{
    QTemporaryDir dir;
    QScriptEngine engine;
    QString error;
    QVERIFY(!KvScriptHost::runFile(&engine, dir.filePath("none.js"), &error));
    QVERIFY(error.contains("none.js: cannot be read"));

    writeFile(dir.filePath("bad.js"), "var a = 1;\nmissing();\n");
    QVERIFY(!KvScriptHost::runFile(&engine, dir.filePath("bad.js"), &error));
    // The text up to the first space has to be path, line number and colon. A temporary folder
    // with a space in its path would cut it short.
    QCOMPARE(error.section(' ', 0, 0), dir.filePath("bad.js") + ":2:");
    QVERIFY(error.contains("ReferenceError"));

    writeFile(dir.filePath("good.js"), "var answer = 6 * 7;");
    // The same engine runs on after a failed script, so the earlier error must not be reported for
    // this one. The variable stays in the global object for the evaluate() below.
    QVERIFY(KvScriptHost::runFile(&engine, dir.filePath("good.js"), &error));
    QCOMPARE(engine.evaluate("answer").toInt32(), 42);
}

// Supplies the application object that the widgets and the event loop need. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestHostRender)
#include "tst_hostrender.moc"
