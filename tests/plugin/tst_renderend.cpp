// The end of a large render in kvhost with the Render Album loaded: the
// window's event loop keeps running while the file is written, a Cancel All
// clicked then drops the queue, and a host that goes away meanwhile leaves a
// whole file.
#include "host/framebuffer.h"
#include "host/rendercommands.h"
#include "host/renderstatus.h"
#include "host/scenerenderjob.h"
#include "kvcore/kvmainwindow.h"
#include "tests/plugin/loadedhost.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Large enough that writing its PNG takes many event-loop turns.
const QSize kLargeSize(2000, 2000);

struct Station
{
    explicit Station(LoadedHost& host)
        : commands(std::make_unique<KvRenderCommands>(host.app().mainWindow(),
                                                      host.app().filePath("renders")))
    {
        commands->setInteractive(false);
        commands->addToMenu();
        commands->setNextSeed(5);
        host.app().mainWindow()->show();
    }
    QStringList files() const
    {
        return QDir(QFileInfo(commands->rendersFolder()).absoluteFilePath())
            .entryList(QDir::Files | QDir::Hidden);
    }
    // The moment the render's pixels are all there and its end begins.
    template <typename F> void atTheEnd(F run)
    {
        QObject::connect(commands->renderJob(), &KvSceneRenderJob::finished, commands.get(),
                         [run](const QImage& image) {
                             if (!image.isNull())
                                 QTimer::singleShot(0, run);
                         });
    }
    std::unique_ptr<KvRenderCommands> commands;
};

// Ticks of a timer on the UI thread.
struct TickCounter
{
    TickCounter()
    {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++ticks; });
        timer.start();
    }
    QTimer timer;
    int ticks = 0;
};

} // namespace

class TestRenderEnd : public QObject
{
    Q_OBJECT
private slots:
    void uiThreadTicksWhileTheFileIsWritten();
    void cancelAllAtTheEndDropsTheQueue();
    void hostGoneWhileWritingLeavesAWholeFile();
};

void TestRenderEnd::uiThreadTicksWhileTheFileIsWritten()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    KvRenderCommands& commands = *station.commands;
    TickCounter counter;
    int ticksAtFinish = -1;
    int ticksAtSaved = -1;
    connect(commands.renderJob(), &KvSceneRenderJob::finished, this,
            [&] { ticksAtFinish = counter.ticks; });
    connect(&commands, &KvRenderCommands::renderSaved, this, [&] { ticksAtSaved = counter.ticks; });
    QSignalSpy saved(&commands, &KvRenderCommands::renderSaved);
    QSignalSpy done(&commands, &KvRenderCommands::rendersDone);
    commands.queueRenders(1, kLargeSize);
    QVERIFY(done.wait(120000));

    QCOMPARE(saved.size(), 1);
    QVERIFY(ticksAtFinish >= 0);
    QVERIFY2(ticksAtSaved > ticksAtFinish,
             qPrintable(QStringLiteral("%1 ticks at the finish, %2 when saved")
                            .arg(ticksAtFinish)
                            .arg(ticksAtSaved)));
    // What follows the write is as before: the file, the picture, the entry.
    const QString path = saved.first().first().toString();
    const QImage written(path);
    QCOMPARE(written.size(), kLargeSize);
    QCOMPARE(commands.frameBuffer()->image(), written.convertToFormat(QImage::Format_RGB32));
    QVERIFY(commands.frameBuffer()->caption().startsWith(QFileInfo(path).fileName()));
    QCOMPARE(itemTexts(host.albumView()), QStringList{"Render 1"});
    QVERIFY(!commands.isBusy());
}

void TestRenderEnd::cancelAllAtTheEndDropsTheQueue()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    KvRenderCommands& commands = *station.commands;
    KvRenderStatus* status = commands.renderStatus();
    bool clickedAtTheEnd = false;
    station.atTheEnd([&] {
        // The render is done and its file on the way: the status still
        // offers Cancel All, and the queue still waits.
        clickedAtTheEnd = commands.isBusy() && !commands.renderJob()->isRunning()
            && commands.queuedCount() == 2 && status->cancelAllButton()->isVisible();
        status->cancelAllButton()->click();
    });
    QSignalSpy saved(&commands, &KvRenderCommands::renderSaved);
    QSignalSpy done(&commands, &KvRenderCommands::rendersDone);
    commands.queueRenders(3, kLargeSize);
    QVERIFY(done.wait(120000));

    QVERIFY(clickedAtTheEnd);
    // The finished render is kept; none of the queued ones ran.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(station.files(), QStringList{"render-0001.png"});
    QCOMPARE(itemTexts(host.albumView()), QStringList{"Render 1"});
    QCOMPARE(commands.queuedCount(), 0);
    QVERIFY(!commands.isBusy());
    QVERIFY(!status->isVisible());
}

void TestRenderEnd::hostGoneWhileWritingLeavesAWholeFile()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    const QString folder = station.commands->rendersFolder();
    bool goneWhileWriting = false;
    station.atTheEnd([&] {
        goneWhileWriting = station.commands->isBusy();
        station.commands.reset();
    });
    station.commands->queueRenders(1, kLargeSize);
    QTRY_VERIFY_WITH_TIMEOUT(!station.commands, 120000);

    QVERIFY(goneWhileWriting);
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files, QStringList{"render-0001.png"});
    QCOMPARE(QImage(QDir(folder).filePath(files.first())).size(), kLargeSize);
}

QTEST_MAIN(TestRenderEnd)
#include "tst_renderend.moc"
