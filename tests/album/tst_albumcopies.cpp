// Captures whose copies are made off the UI thread: the event loop runs on
// while a large render is copied, entries are there at once in render order,
// whoever reads an entry gets the file's pixels before or after the file is
// there, a copy that fails takes its entry away with the reason, and a pane
// that goes while a copy is being written leaves whole files or none.
#include "album/albummodel.h"
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"
#include "albumtestenv.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvrendermgr.h"
#include "tests/common/imagewords.h"
#include "tests/common/noiseimage.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Noise: its PNG takes a good part of a second to write.
const QSize kBigSize(2048, 1024);

// Ticks of a timer on the UI thread while the album is still writing its
// copies: with the copies made on the UI thread there would be none.
struct Ticker
{
    explicit Ticker(const KvAlbumModel& model)
    {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this, &model] {
            if (model.isWritingFiles())
                ++ticksWhileWriting;
        });
        timer.start();
    }
    QTimer timer;
    int ticksWhileWriting = 0;
};

// The safe writer's temporary file of a copy being written.
bool writingIn(const QString& folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    return std::any_of(files.cbegin(), files.cend(), [](const QString& name) {
        return name.startsWith(QLatin1Char('.')) && name.contains(QLatin1String(".png."));
    });
}

} // namespace

class AlbumCopiesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir shared;
    QImage big;
    QString bigFile;
    std::unique_ptr<AlbumTestEnv> env;
    QPointer<KvRendAlbumPane> pane;

    bool render(const QString& file) { return kvApp->getRenderMgr()->announceRender(file); }
    bool settle()
    {
        return QTest::qWaitFor([this] { return !pane->model().isWritingFiles(); }, 60000);
    }
    QString keptFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
            + QStringLiteral("/RenderAlbum");
    }

private slots:
    void initTestCase()
    {
        big = noiseImage(kBigSize.width(), kBigSize.height());
        bigFile = shared.filePath(QStringLiteral("big.png"));
        QVERIFY(big.save(bigFile));
    }
    void init()
    {
        env = std::make_unique<AlbumTestEnv>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(env->path(QStringLiteral("data"))));
        env->storeSetting(QStringLiteral("LosslessCopies"), 1);
    }
    void cleanup()
    {
        delete pane.data();
        env.reset();
    }

    // The UI thread's timer keeps firing while the copies are made; the
    // entries stand in render order, named and sized, from the start, and
    // later hold their own images and thumbnails.
    void timerRunsAndOrderHolds()
    {
        pane = env->makePane();
        const QString wide = env->writeImage(QStringLiteral("wide.png"), 30, 20, 0xFFFF0000);
        const QString tall = env->writeImage(QStringLiteral("tall.png"), 20, 30, 0xFF0000FF);
        Ticker ticker(pane->model());
        QVERIFY(render(bigFile));
        QVERIFY(render(wide));
        QVERIFY(render(tall));
        QCOMPARE(entryNames(pane), QStringList({"Render 1", "Render 2", "Render 3"}));
        QCOMPARE(pane->getImageItem(0)->getDetails().pixelSize, kBigSize);
        QCOMPARE(pane->getImageItem(0)->getThumbnail().size(), QSize(91, 45));
        QCOMPARE(pane->getImageItem(2)->getThumbnail().size(), QSize(60, 91));
        QVERIFY(settle());
        QVERIFY2(ticker.ticksWhileWriting >= 3,
                 qPrintable(QStringLiteral("%1 ticks while the copies were written")
                                .arg(ticker.ticksWhileWriting)));

        QCOMPARE(entryNames(pane), QStringList({"Render 1", "Render 2", "Render 3"}));
        const QList<QSize> sizes{kBigSize, QSize(30, 20), QSize(20, 30)};
        for (int i = 0; i < 3; ++i) {
            QImage read;
            QCOMPARE(pane->getImageData(&read, i), 0);
            QCOMPARE(read.size(), sizes.at(i));
        }
        QCOMPARE(pane->getImageItem(1)->getThumbnail().toImage().pixel(5, 5), 0xFFFF0000u);
        QCOMPARE(pane->getImageItem(2)->getThumbnail().toImage().pixel(5, 5), 0xFF0000FFu);
    }

    // Right after the capture an entry reads as its file will: a lossless
    // copy from memory, a JPG copy once it is written; its file is whole
    // when it is asked for; a kept album's index names it once it is.
    void readsBeforeTheFileIsThere_data()
    {
        QTest::addColumn<bool>("lossless");
        QTest::newRow("PNG copy") << true;
        QTest::newRow("JPG copy") << false;
    }
    void readsBeforeTheFileIsThere()
    {
        QFETCH(bool, lossless);
        env->storeSetting(QStringLiteral("LosslessCopies"), lossless ? 1 : 0);
        env->storeSetting(QStringLiteral("KeepAlbum"), 1);
        pane = env->makePane();
        QVERIFY(render(bigFile));
        const QString index = keptFolder() + QStringLiteral("/album-index.json");
        auto indexNames = [&] {
            QFile file(index);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("Render 1");
        };
        QVERIFY(!indexNames());

        QImage read;
        QCOMPARE(pane->getImageData(&read, 0), 0);
        if (lossless)
            COMPARE_WORDS(pixelWords(read), pixelWords(big));
        const QString file = pane->model().entryFile(0);
        COMPARE_WORDS(pixelWords(QImage(file)), pixelWords(read));
        QVERIFY(settle());
        QVERIFY(indexNames());
    }

    // A render whose header reads but whose pixels do not is an entry until
    // its copy finds out; then it goes, and the refusal is told as any other.
    void damagedRenderGoesLater()
    {
        pane = env->makePane();
        QFile whole(bigFile);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QString cut = env->path(QStringLiteral("cut.png"));
        QFile half(cut);
        QVERIFY(half.open(QIODevice::WriteOnly));
        half.write(whole.read(whole.size() / 2));
        half.close();

        // The copy may find the file cut before the render call returns.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cut.png")));
        QVERIFY(render(cut));
        QCOMPARE(entryNames(pane), QStringList({"Render 1"}));
        QVERIFY(settle());
        QCOMPARE(pane->getImageCount(), 0);
        const QString reason = QStringLiteral("Render 1 not captured: cut.png cannot be read");
        QCOMPARE(kvApp->getInterface()->statusBar()->currentMessage(), reason);
        QCOMPARE(kvApp->getRenderMgr()->getLastRefusal(), reason);
        QVERIFY(QDir(env->albumFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A pane that goes while a copy is being written: a temporary album's
    // copy is removed, a kept album's is finished and indexed; no half file.
    void quittingDuringAWrite_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("temporary album") << false;
        QTest::newRow("kept album") << true;
    }
    void quittingDuringAWrite()
    {
        QFETCH(bool, kept);
        env->storeSetting(QStringLiteral("KeepAlbum"), kept ? 1 : 0);
        pane = env->makePane();
        const QString folder = kept ? keptFolder() : env->albumFolder();
        QVERIFY(render(bigFile));
        bool writing = false;
        QVERIFY(QTest::qWaitFor(
            [&] { return (writing = writingIn(folder)) || !pane->model().isWritingFiles(); },
            60000));
        QVERIFY(writing);
        delete pane.data();

        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        if (!kept) {
            QCOMPARE(left, QStringList());
            return;
        }
        QCOMPARE(left, QStringList({"Render 1.png", "album-index.json"}));
        COMPARE_WORDS(pixelWords(QImage(folder + QStringLiteral("/Render 1.png"))),
                      pixelWords(big));
        pane = env->makePane();
        QCOMPARE(entryNames(pane), QStringList({"Render 1"}));
    }
};

QTEST_MAIN(AlbumCopiesTest)
#include "tst_albumcopies.moc"
