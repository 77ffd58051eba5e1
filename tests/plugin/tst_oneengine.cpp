// One pixel engine in a host process: the host's own views and the loaded
// module's kernels share one worker pool and one thread count, and the
// pool's code exists in the engine library alone.
#include "engine/parallelrows.h"
#include "kvcore/kvdisplayscale.h"
#include "kvcore/kvrendermgr.h"
#include "tests/common/threadcounts.h"
#include "tests/plugin/loadedhost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// The pool's worker threads now running in this process.
int rowWorkers()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == kRowWorkerName)
            ++count;
    }
    return count;
}

// The files among `binaries` whose symbol table defines `symbol` (exported
// or not: a copy linked in privately counts too).
QStringList definersOf(const QStringList& binaries, const QString& symbol)
{
    QStringList definers;
    for (const QString& binary : binaries) {
        QProcess nm;
        nm.start(QStringLiteral("nm"),
                 {QStringLiteral("--defined-only"), QStringLiteral("-C"), binary});
        if (!nm.waitForFinished(30000) || nm.exitCode() != 0)
            return {QStringLiteral("nm failed on ") + binary};
        for (const QByteArray& line : nm.readAllStandardOutput().split('\n'))
            if (line.contains(' ' + symbol.toLatin1() + '('))
                definers << QFileInfo(binary).fileName();
    }
    definers.removeDuplicates();
    return definers;
}

} // namespace

class TestOneEngine : public QObject
{
    Q_OBJECT
private slots:
    void hostAndModuleShareOnePool();
    void poolCodeLivesInTheEngineAlone();
};

// The thread count is set once; the editor's kernels in the module start
// the pool at that size, and the host core's zoom then runs on the same
// workers. A second pool would start workers of its own.
void TestOneEngine::hostAndModuleShareOnePool()
{
    if (rowWorkers() != 0)
        QSKIP("the pool was started before this test");
    struct Restore
    {
        ~Restore() { setThreadCount(0); }
    } restore;
    const int threads = 4;
    setThreadCount(threads);

    LoadedHost host;
    QVERIFY(host.loaded());
    // Above the size that splits into bands, small enough to be shown
    // unscaled, so that the editor's own views do not zoom it.
    const QImage render = renderLike(220, 160);
    const QString path = host.app().filePath(QStringLiteral("render.png"));
    QVERIFY(render.save(path));
    kvApp->getRenderMgr()->announceRender(path);
    QListWidget* album = host.albumView();
    QVERIFY(album && album->count() == 1);
    album->setCurrentRow(0);
    host.app().setModifiers(Qt::ControlModifier);
    QMetaObject::invokeMethod(host.pane(), "iconDoubleClicked",
                              Q_ARG(QListWidgetItem*, album->item(0)));
    QCOMPARE(LoadedHost::editors().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(rowWorkers(), threads - 1, 30000);

    const QImage zoomed = zoomScale(renderLike(400, 300), 2.0f);
    QCOMPARE(zoomed.size(), QSize(800, 600));
    QCOMPARE(rowWorkers(), threads - 1);
}

void TestOneEngine::poolCodeLivesInTheEngineAlone()
{
    const QStringList binaries{QStringLiteral(KV_ENGINE_LIBRARY), QStringLiteral(KV_CORE_LIBRARY),
                               QStringLiteral(KV_RENDERALBUM_MODULE),
                               QStringLiteral(KV_HOST_PROGRAM), QStringLiteral(KV_EDIT_PROGRAM)};
    const QStringList engine{QFileInfo(binaries.first()).fileName()};
    for (const char* symbol : {"parallelRows", "setThreadCount", "zoomScaled"})
        QCOMPARE(definersOf(binaries, QLatin1String(symbol)), engine);
}

QTEST_MAIN(TestOneEngine)
#include "tst_oneengine.moc"
