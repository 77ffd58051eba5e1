// Album entries made from float files: the copy keeps the float data (an
// EXR's own bytes and layers, an HDR as a float EXR) whatever Lossless
// Copies says, a kept album restores it, the entry's image and thumbnail are
// the float data shown through the host's display settings and follow them,
// the tool tip names the format, and Save writes the EXR.
#include "album/albummodel.h"
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"
#include "albumtestenv.h"
#include "floatimage/exrwriter.h"
#include "floatimage/floatimagereader.h"
#include "imaging/viewtransform.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvrendermgr.h"
#include "tests/common/imagewords.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QStandardPaths>
#include <QStatusBar>
#include <QtCore/qfloat16.h>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// A flat float image: every pixel (v, v / 2, v / 4, 1).
KvFloatImage flat(int w, int h, float v)
{
    KvFloatImage image;
    image.allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = image.pixel(x, y);
            p[0] = v;
            p[1] = v / 2;
            p[2] = v / 4;
            p[3] = 1.0f;
        }
    return image;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

KvFloatImage readFloat(const QString& path, const QString& layer = QString())
{
    KvFloatImage image;
    KvFloatImageReader reader(path);
    reader.read(image, layer);
    return image;
}

KvFloatFileInfo infoOf(const QString& path)
{
    KvFloatFileInfo info;
    KvFloatImageReader(path).readInfo(info);
    return info;
}

bool sameValues(const KvFloatImage& a, const KvFloatImage& b)
{
    return !a.isNull() && a.width() == b.width() && a.height() == b.height()
        && std::memcmp(a.constScanLine(0), b.constScanLine(0), size_t(a.byteCount())) == 0;
}

// The display word of the flat image's pixels, stored as half floats, under
// `settings`.
QRgb shownWord(float v, const KvViewSettings& settings)
{
    const auto byte = [&](float x) { return kvViewByte(float(qfloat16(x)), settings); };
    return qRgb(byte(v), byte(v / 2), byte(v / 4));
}

// The beauty layer (0.18, 0.09, 0.045) through the default sRGB view.
const QRgb kShown = qRgb(118, 85, 60);

} // namespace

class AlbumFloatTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AlbumTestEnv> env;
    QPointer<KvRendAlbumPane> pane;
    KvFloatImage beauty = flat(8, 4, 0.18f);
    KvFloatImage diffuse = flat(8, 4, 0.5f);
    KvFloatImage specular = flat(8, 4, 4.0f);

    bool settle()
    {
        return QTest::qWaitFor([this] { return !pane->model().isWritingFiles(); }, 60000);
    }
    QString keptFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
            + QStringLiteral("/RenderAlbum");
    }
    // A half-float EXR with the beauty and two more layers.
    QString writeExr(const QString& name) const
    {
        const QString path = env->path(name);
        KvExrWriter writer(path);
        writer.setPixelType(KvFloatPixelType::Half);
        if (!writer.write({{QString(), &beauty},
                           {QStringLiteral("diffuse"), &diffuse},
                           {QStringLiteral("specular"), &specular}}))
            qWarning("%s", qUtf8Printable(writer.errorString()));
        return path;
    }
    // A 2 x 1 Radiance HDR, flat RGBE pixels.
    QString writeHdr(const QString& name) const
    {
        const QString path = env->path(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n");
        file.write(QByteArray("\x80\x40\x20\x81\xff\x10\x08\x83", 8));
        return path;
    }
    QImage thumbnail(int index) const
    {
        return pane->getImageItem(index)->getThumbnail().toImage();
    }

private slots:
    void init()
    {
        env = std::make_unique<AlbumTestEnv>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(env->path(QStringLiteral("data"))));
    }
    void cleanup()
    {
        delete pane.data();
        env.reset();
    }

    // An EXR's copy is the EXR itself, its layers and half floats, also
    // with Lossless Copies off; the entry shows it through the sRGB view.
    void exrCopyKeepsTheFloatData_data()
    {
        QTest::addColumn<bool>("lossless");
        QTest::addColumn<bool>("announced");
        QTest::newRow("render, Lossless Copies on") << true << true;
        QTest::newRow("render, Lossless Copies off") << false << true;
        QTest::newRow("dropped, Lossless Copies off") << false << false;
    }
    void exrCopyKeepsTheFloatData()
    {
        QFETCH(bool, lossless);
        QFETCH(bool, announced);
        env->storeSetting(QStringLiteral("LosslessCopies"), lossless ? 1 : 0);
        pane = env->makePane();
        const QString source = writeExr(QStringLiteral("shot.exr"));
        if (announced)
            QVERIFY(kvApp->getRenderMgr()->announceRender(source));
        else
            QCOMPARE(pane->model().addDroppedFiles({source}, {}), 1);
        // Read at once, the entry waits for its copy.
        QImage shown;
        QCOMPARE(pane->getImageData(&shown, 0), 0);
        QCOMPARE(shown.size(), QSize(8, 4));
        QCOMPARE(shown.pixel(3, 2), kShown);
        QVERIFY(settle());
        QCOMPARE(pane->getImageCount(), 1);

        const QString copy = pane->model().entryFile(0);
        QCOMPARE(QFileInfo(copy).suffix(), QStringLiteral("exr"));
        QCOMPARE(bytesOf(copy), bytesOf(source));
        QCOMPARE(QFile::permissions(copy) & 0x0fff, QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(infoOf(copy).listing(), infoOf(source).listing());
        QVERIFY(sameValues(readFloat(copy, QStringLiteral("specular")), specular));

        QCOMPARE(thumbnail(0).pixel(0, 0), kShown);
        QVERIFY(pane->model().entryToolTip(0).contains(
            QStringLiteral("\nEXR, half float, 3 layers\n")));
    }

    // An HDR's copy is an EXR of its float values.
    void hdrBecomesAFloatExr()
    {
        pane = env->makePane();
        const QString source = writeHdr(QStringLiteral("sky.hdr"));
        QCOMPARE(pane->model().addImageFiles({source}), 1);
        QVERIFY(settle());
        const QString copy = pane->model().entryFile(0);
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("sky.exr"));
        const KvFloatFileInfo info = infoOf(copy);
        QCOMPARE(info.format, QStringLiteral("EXR"));
        QCOMPARE(info.pixelType(), KvFloatPixelType::Float);
        QVERIFY(sameValues(readFloat(copy), readFloat(source)));
        QVERIFY(pane->model().entryToolTip(0).contains(QStringLiteral("\nHDR, float, 1 layer\n")));
    }

    // Float files that do not read are refused with the reader's reason: a
    // damaged header at once, cut-short pixels when the copy finds out.
    void damagedFloatFilesAreRefused()
    {
        pane = env->makePane();
        const QByteArray whole = bytesOf(writeExr(QStringLiteral("whole.exr")));
        const QString header = env->path(QStringLiteral("header.exr"));
        {
            QFile file(header);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(whole.left(12));
        }
        QCOMPARE(pane->model().addImageFiles({header}), 0);
        QVERIFY2(pane->model().lastRefusal().startsWith(
                     QStringLiteral("header.exr not added: cannot read")),
                 qPrintable(pane->model().lastRefusal()));

        const QString cut = env->path(QStringLiteral("cut.exr"));
        {
            QFile file(cut);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(whole.left(whole.size() - 40));
        }
        QVERIFY(kvApp->getRenderMgr()->announceRender(cut));
        QVERIFY(settle());
        QCOMPARE(pane->getImageCount(), 0);
        QCOMPARE(kvApp->getRenderMgr()->getLastRefusal(),
                 QStringLiteral("Render 1 not captured: cut.exr cannot be read"));
        QCOMPARE(QDir(env->albumFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The next session shows the EXR copy again, by its index or, with the
    // index lost, from the file alone.
    void keptAlbumRestoresTheExr_data()
    {
        QTest::addColumn<bool>("indexLost");
        QTest::newRow("indexed") << false;
        QTest::newRow("index lost") << true;
    }
    void keptAlbumRestoresTheExr()
    {
        QFETCH(bool, indexLost);
        env->storeSetting(QStringLiteral("KeepAlbum"), 1);
        pane = env->makePane();
        const QString source = writeExr(QStringLiteral("shot.exr"));
        QVERIFY(kvApp->getRenderMgr()->announceRender(source));
        QVERIFY(settle());
        delete pane.data();
        if (indexLost)
            QVERIFY(QFile::remove(keptFolder() + QStringLiteral("/album-index.json")));

        pane = env->makePane();
        QCOMPARE(pane->getImageCount(), 1);
        QCOMPARE(bytesOf(pane->model().entryFile(0)), bytesOf(source));
        QCOMPARE(pane->getImageItem(0)->getDetails().floatFormat,
                 QStringLiteral("EXR, half float, 3 layers"));
        QCOMPARE(pane->getImageItem(0)->getDetails().pixelSize, QSize(8, 4));
        QImage shown;
        QCOMPARE(pane->getImageData(&shown, 0), 0);
        QCOMPARE(shown.pixel(0, 0), kShown);
        QCOMPARE(thumbnail(0).pixel(0, 0), kShown);
    }

    // Exposure, view and layer changes redraw the float entries' thumbnails
    // and change their images; an 8-bit entry stays as it was, its copy a PNG
    // of its own words.
    void thumbnailsFollowTheDisplaySettings()
    {
        env->storeSetting(QStringLiteral("LosslessCopies"), 1);
        pane = env->makePane();
        QVERIFY(kvApp->getRenderMgr()->announceRender(writeExr(QStringLiteral("shot.exr"))));
        const QString png = env->writeImage(QStringLiteral("plain.png"), 8, 4, 0xFF336699);
        QVERIFY(kvApp->getRenderMgr()->announceRender(png));
        QVERIFY(settle());
        QCOMPARE(thumbnail(0).pixel(0, 0), kShown);
        const QImage plainThumb = thumbnail(1);
        KvDisplayView* display = kvApp->getDisplayView();

        KvViewSettings settings;
        settings.exposure = 1.0;
        settings.view = KvView::Linear;
        display->setSettings(settings);
        QCOMPARE(thumbnail(0).pixel(0, 0), shownWord(0.18f, settings));
        QImage shown;
        QCOMPARE(pane->getImageData(&shown, 0), 0);
        QCOMPARE(shown.pixel(7, 3), shownWord(0.18f, settings));

        // Another layer is read off the UI thread: the old thumbnail shows meanwhile.
        display->setLayer(QStringLiteral("diffuse"));
        QVERIFY(pane->model().isReadingThumbnails());
        QCOMPARE(thumbnail(0).pixel(0, 0), shownWord(0.18f, settings));
        QVERIFY(QTest::qWaitFor([this] { return !pane->model().isReadingThumbnails(); }, 60000));
        QCOMPARE(thumbnail(0).pixel(0, 0), shownWord(0.5f, settings));
        QCOMPARE(pane->getImageData(&shown, 0), 0);
        QCOMPARE(shown.pixel(0, 0), shownWord(0.5f, settings));

        COMPARE_WORDS(pixelWords(thumbnail(1)), pixelWords(plainThumb));
        const QString plainCopy = pane->model().entryFile(1);
        QCOMPARE(QFileInfo(plainCopy).suffix(), QStringLiteral("png"));
        COMPARE_WORDS(pixelWords(QImage(plainCopy)), pixelWords(QImage(png)));
        display->setSettings(KvViewSettings());
        display->setLayer(QString());
    }

    // Save As offers the EXR and writes the entry's own file, also under a
    // name given without the extension.
    void saveWritesTheExr()
    {
        pane = env->makePane();
        const QString source = writeExr(QStringLiteral("shot.exr"));
        QVERIFY(kvApp->getRenderMgr()->announceRender(source));
        QVERIFY(settle());
        pane->getIconView()->setCurrentRow(0);
        QString offered;
        QString target = env->path(QStringLiteral("saved.exr"));
        kvApp->getInterface()->setImageDialogHandler([&](bool, QString& file, const QString&) {
            offered = file;
            file = target;
            return true;
        });
        kvApp->getInterface()->setOverwriteHandler([](const QString&) { return true; });
        QMetaObject::invokeMethod(pane, "fileSaveAs");
        QCOMPARE(offered, QStringLiteral("Render 1.exr"));
        QCOMPARE(bytesOf(target), bytesOf(source));

        target = env->path(QStringLiteral("again"));
        QMetaObject::invokeMethod(pane, "fileSaveAs");
        QCOMPARE(bytesOf(target + QStringLiteral(".exr")), bytesOf(source));
    }
};

QTEST_MAIN(AlbumFloatTest)
#include "tst_albumfloat.moc"
