// The formats renderers write (TIFF, TGA, WebP, PSD, HDR, EXR) read through
// the album's capture and through kvedit, word for word; the album keeps HDR
// and EXR as float and shows them through the default view. The committed
// samples were made by ImageMagick (make-samples); EXR files are written here
// with OpenEXR's library, so they can hold values above 1.
#include "album/rendalbumpane.h"
#include "floatimage/floatimagereader.h"
#include "imaging/viewtransform.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvrendermgr.h"
#include "tests/common/imagewords.h"
#include "tests/common/kvtestfixture.h"

#include <QImageReader>
#include <QProcess>
#include <QtTest>

#ifdef KV_HAVE_OPENEXR
#include <OpenEXR/ImfArray.h>
#include <OpenEXR/ImfRgbaFile.h>
#endif

#include <vector>

Q_DECLARE_METATYPE(std::vector<QRgb>)

namespace {

// The pixels of sample-source.ppm, top row first.
const std::vector<QRgb> kSampleWords = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                        0xFF000000, 0xFF808080, 0xFF204060, 0xFFC0A080};

// Scene-referred values and the display words the EXR plug-in makes of
// them: 1.0 is not white, brighter values are compressed up to white.
const float kExrValues[2][4] = {{0.0f, 0.18f, 1.0f, 2.0f}, {4.0f, 16.0f, 1000.0f, 0.5f}};
const std::vector<QRgb> kExrWords = {0xFF000000, 0xFF545454, 0xFFA4A4A4, 0xFFC8C8C8,
                                     0xFFECECEC, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF818181};
// The album keeps float files as float and shows them through the default
// view (sRGB, exposure 0): 0.18 is 118, 1.0 and above are white.
const std::vector<QRgb> kExrAlbumWords = {0xFF000000, 0xFF767676, 0xFFFFFFFF, 0xFFFFFFFF,
                                          0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFBCBCBC};
// The HDR sample holds the source's bytes / 255 as linear values, shown
// through the sRGB curve; RGBE's shared exponent leaves a trace of the
// brightest channel in the others.
const std::vector<QRgb> kHdrAlbumWords = {0xFFFF0D0D, 0xFF0DFF0D, 0xFF0D0DFF, 0xFFFFFFFF,
                                          0xFF000000, 0xFFBCBCBC, 0xFF6389A5, 0xFFE1CFBC};

QString kveditPath()
{
    const QString dir = qEnvironmentVariable("KV_BIN_DIR");
    return dir.isEmpty() ? QStringLiteral(KVEDIT_PATH) : dir + QStringLiteral("/kvedit");
}

// What kvedit makes of a float file (EXR, HDR): its float pixels through
// the default view; of any other, the album's words.
std::vector<QRgb> kveditWords(const QString& file, const std::vector<QRgb>& albumWords)
{
    KvFloatImage image;
    if (!KvFloatImageReader::isFloatImageFile(file) || !KvFloatImageReader(file).read(image))
        return albumWords;
    return pixelWords(KvViewTransform().applied(image.pixels()));
}

} // namespace

class AlbumFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsRenderFormats_data();
    void readsRenderFormats();
};

void AlbumFormatsTest::readsRenderFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<std::vector<QRgb>>("expected");
    QTest::addColumn<std::vector<QRgb>>("albumExpected");
    for (const char* format : {"tiff", "tga", "webp", "psd"})
        QTest::newRow(format) << QString::fromLatin1(format)
                              << QStringLiteral(KV_SAMPLES_DIR "/sample.%1").arg(format)
                              << kSampleWords << kSampleWords;
    QTest::newRow("hdr") << "hdr" << QStringLiteral(KV_SAMPLES_DIR "/sample.hdr") << kSampleWords
                         << kHdrAlbumWords;
    QTest::newRow("exr") << "exr" << QString() << kExrWords << kExrAlbumWords;
}

void AlbumFormatsTest::readsRenderFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, sample);
    QFETCH(std::vector<QRgb>, expected);
    QFETCH(std::vector<QRgb>, albumExpected);
    if (!QImageReader::supportedImageFormats().contains(format.toLatin1()))
        QSKIP(qPrintable(QStringLiteral("no Qt image plug-in for %1 is installed").arg(format)));

    KvTestApp app;
    if (sample.isEmpty()) {
#ifdef KV_HAVE_OPENEXR
        sample = app.filePath(QStringLiteral("render.exr"));
        Imf::Array2D<Imf::Rgba> pixels(2, 4);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const float v = kExrValues[y][x];
                pixels[y][x] = Imf::Rgba(v, v, v, 1.0f);
            }
        Imf::RgbaOutputFile file(QFile::encodeName(sample).constData(), 4, 2, Imf::WRITE_RGBA);
        file.setFrameBuffer(&pixels[0][0], 1, 4);
        file.writePixels(2);
#else
        QSKIP("built without OpenEXR's library, so no EXR file can be made");
#endif
    }

    // A render in this format lands in the album with these pixels.
    KvAppSettings(QStringLiteral("KvRenderAlbum")).setIntValue(QStringLiteral("LosslessCopies"), 1);
    auto* pane = new KvRendAlbumPane;
    app.mainWindow()->getPaneMgr()->addPane(pane);
    kvApp->getRenderMgr()->announceRender(sample);
    QCOMPARE(pane->getImageCount(), 1);
    QImage entry;
    QCOMPARE(pane->getImageData(&entry, 0), 0);
    COMPARE_WORDS(pixelWords(entry), albumExpected);

    // kvedit reads the file itself and writes its result.
    const QString out = app.filePath(QStringLiteral("out.png"));
    QProcess kvedit;
    kvedit.start(kveditPath(),
                 {QStringLiteral("--primary"), sample, QStringLiteral("--output"), out});
    QVERIFY(kvedit.waitForFinished(60000));
    QCOMPARE(kvedit.exitCode(), 0);
    COMPARE_WORDS(pixelWords(QImage(out)), kveditWords(sample, expected));
}

QTEST_MAIN(AlbumFormatsTest)
#include "tst_albumformats.moc"
