// The frame buffer as a viewer of float renders: the view transform, the
// view bar and its keys, layers, the probe, alpha and zoomed-out scaling.
#include "engine/parallelrows.h"
#include "engine/zoom.h"
#include "floatimage/exrwriter.h"
#include "floatimage/floatimagereader.h"
#include "host/framebuffer.h"
#include "host/framecommands.h"
#include "host/framescale.h"
#include "host/frameviewbar.h"
#include "host/hostimageread.h"
#include "host/rendercommands.h"
#include "host/watchedfolders.h"
#include "imaging/viewtransform.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvimageview.h"
#include "kvcore/kvimagewgt.h"
#include "kvcore/kvpixelprobe.h"
#include "kvcore/kvrendermgr.h"
#include "tests/common/kvtestfixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QRgb kDarkSquare = 0xFF808080u; // the checkerboard's top-left tile

// A 4 x 2 float image: every pixel `value` in R, G and B, alpha 1, but
// pixel (1, 0), which is (0.5, 0.25, 1.0, 0.5) as a distinct probe.
KvFloatImage flatImage(float value)
{
    KvFloatImage image;
    image.allocate(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            float* p = image.pixel(x, y);
            p[0] = p[1] = p[2] = value;
            p[3] = 1.0f;
        }
    float* odd = image.pixel(1, 0);
    odd[0] = 0.5f;
    odd[1] = 0.25f;
    odd[2] = 1.0f;
    odd[3] = 0.5f;
    return image;
}

// An EXR of float channels: the default layer at `value`, and the named
// layers each at their own value.
QString writeExr(const QString& path, float value, const QList<QPair<QString, float>>& layers = {})
{
    std::vector<KvFloatImage> images;
    images.push_back(flatImage(value));
    for (const auto& layer : layers)
        images.push_back(flatImage(layer.second));
    QList<KvExrLayerOut> out{{QString(), &images[0]}};
    for (int i = 0; i < layers.size(); ++i)
        out << KvExrLayerOut{layers[i].first, &images[size_t(i) + 1]};
    KvExrWriter writer(path);
    writer.setPixelType(KvFloatPixelType::Float);
    if (!writer.write(out))
        qWarning("%s", qPrintable(writer.errorString()));
    return path;
}

KvFrameImage readFrame(const QString& path)
{
    KvFrameImage image;
    QString error;
    if (!kvHostReadImage(path, image, &error))
        qWarning("%s", qPrintable(error));
    return image;
}

int redOf(const KvFrameBuffer& frame, int x = 0, int y = 0)
{
    return qRed(frame.image().pixel(x, y));
}

void setSettings(const std::function<void(KvViewSettings&)>& change)
{
    KvViewSettings s = kvApp->getDisplayView()->settings();
    change(s);
    kvApp->getDisplayView()->setSettings(s);
}

// A frame buffer, shown and active, so its keys reach it.
struct ShownFrame
{
    KvFrameBuffer frame;
    ShownFrame()
    {
        frame.resize(400, 300);
        frame.show();
        QApplication::setActiveWindow(&frame);
    }
    void show(const KvFrameImage& image)
    {
        frame.showImage(image, QStringLiteral("shown"));
        frame.view()->setFocus();
    }
};

} // namespace

class TestFrameView : public QObject
{
    Q_OBJECT
private slots:
    void announcedExrShowsThroughTheView();
    void eightBitImagesShowAsTheyAre();
    void controlsWriteTheDisplayView();
    void keysChooseChannelsAndExposure_data();
    void keysChooseChannelsAndExposure();
    void layerMenuReadsTheLayer();
    void probeShowsLinearValuesAndAlpha();
    void alphaIsDrawnOverTheCheckerboard();
    void zoomedOutPictureIsAreaFiltered();
    void areaScalingAveragesItsArea();
    void ocioViewsJoinTheViewMenu();
    void savesAndCopiesWhatIsShown();
    void droppedFilesAreShownAndAnnounced();
};

void TestFrameView::announcedExrShowsThroughTheView()
{
    KvTestApp app;
    KvRenderCommands commands(app.mainWindow(), app.filePath("renders"));
    commands.setInteractive(false);
    KvFrameBuffer* frame = commands.frameBuffer();
    QSignalSpy shown(frame, &KvFrameBuffer::displayedImageChanged);
    const QString exr = writeExr(app.filePath("grey.exr"), 0.18f);
    QString error;
    QVERIFY2(commands.announceImageFile(exr, &error), qPrintable(error));
    QVERIFY(frame->frameImage().isFloat());
    QCOMPARE(frame->caption(), QStringLiteral("grey.exr  4 x 2"));
    // sRGB at exposure 0: 0.18 shows as 118, 1.0 (the blue of pixel 1) as 255.
    QCOMPARE(frame->image().pixel(0, 0), 0xFF767676u);
    QCOMPARE(qBlue(frame->image().pixel(1, 0)), 255);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.last().first().value<QImage>(), frame->image());

    // A change of the display view draws it again and says so.
    setSettings([](KvViewSettings& s) { s.exposure = 1.0; });
    QCOMPARE(redOf(*frame), kvViewByte(0.18f, kvApp->getDisplayView()->settings()));
    QCOMPARE(redOf(*frame), kvViewByte(0.36f, KvViewSettings()));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.last().first().value<QImage>(), frame->image());

    // HDR reads as float too.
    QFile hdr(app.filePath("flat.hdr"));
    QVERIFY(hdr.open(QIODevice::WriteOnly));
    // 2 x 1 pixels of RGBE (128, 128, 128, 129): 1.0 in every channel.
    hdr.write("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n");
    hdr.write(QByteArray("\x80\x80\x80\x81\x80\x80\x80\x81", 8));
    hdr.close();
    setSettings([](KvViewSettings& s) { s.exposure = 0.0; });
    QVERIFY2(commands.announceImageFile(hdr.fileName(), &error), qPrintable(error));
    QVERIFY(frame->frameImage().isFloat());
    QCOMPARE(frame->image().pixel(1, 0), 0xFFFFFFFFu);

    // So does an EXR that lands in a watched folder.
    QTemporaryDir watched;
    QVERIFY(commands.watchFolder(watched.path()));
    commands.watchedFolderList()->setTiming(5, 0);
    writeExr(watched.filePath("late.exr"), 1.0f);
    QTRY_COMPARE_WITH_TIMEOUT(frame->caption(), QStringLiteral("late.exr  4 x 2"), 10000);
    QVERIFY(frame->frameImage().isFloat());
    QCOMPARE(frame->image().pixel(0, 0), 0xFFFFFFFFu);
}

void TestFrameView::eightBitImagesShowAsTheyAre()
{
    KvTestApp app;
    KvFrameBuffer frame;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(0xFF2E5C8Au);
    frame.showImage(image, QStringLiteral("png"));
    QCOMPARE(frame.image(), image);
    QCOMPARE(frame.view()->image(), image);
    QVERIFY(!frame.viewBar()->exposureSlider()->isEnabled());
    QVERIFY(!frame.viewBar()->channelButton(KvViewChannel::Red)->isEnabled());
    QVERIFY(!frame.viewBar()->layerMenu()->isVisible());
    // The view settings leave it alone.
    setSettings([](KvViewSettings& s) { s.exposure = 3.0; });
    QCOMPARE(frame.image(), image);
}

void TestFrameView::controlsWriteTheDisplayView()
{
    KvTestApp app;
    KvFrameBuffer frame;
    frame.showImage(readFrame(writeExr(app.filePath("a.exr"), 0.18f)), QStringLiteral("a"));
    KvFrameViewBar* bar = frame.viewBar();
    QVERIFY(bar->exposureSlider()->isEnabled());
    QCOMPARE(redOf(frame), 118);

    bar->exposureSlider()->setValue(-1.0f);
    QCOMPARE(kvApp->getDisplayView()->settings().exposure, -1.0);
    QCOMPARE(redOf(frame), kvViewByte(0.09f, KvViewSettings()));
    bar->gammaSlider()->setValue(2.0f);
    QCOMPARE(kvApp->getDisplayView()->settings().gamma, 2.0);
    const int linearIndex = bar->viewMenu()->findText("Linear");
    QVERIFY(linearIndex >= 0);
    emit bar->viewMenu()->activated(linearIndex);
    KvViewSettings expected;
    expected.exposure = -1.0;
    expected.gamma = 2.0;
    expected.view = KvView::Linear;
    QCOMPARE(kvApp->getDisplayView()->settings(), expected);
    QCOMPARE(redOf(frame), kvViewByte(0.18f, expected));
    bar->channelButton(KvViewChannel::Alpha)->click();
    QCOMPARE(kvApp->getDisplayView()->settings().channel, KvViewChannel::Alpha);
    QCOMPARE(frame.image().pixel(1, 0), 0xFF808080u); // alpha 0.5 as grey

    // Kept in the settings group, for every render shown from now on.
    const auto stored = app.settings();
    QCOMPARE(stored->value("DisplayView/Exposure").toDouble(), -1.0);
    QCOMPARE(stored->value("DisplayView/View").toInt(), int(KvView::Linear));
    KvFrameBuffer other;
    other.showImage(readFrame(app.filePath("a.exr")), QStringLiteral("a"));
    QCOMPARE(other.image(), frame.image());
    // Changed elsewhere, the controls follow.
    setSettings([](KvViewSettings& s) { s.exposure = 2.5; });
    QCOMPARE(bar->exposureSlider()->getValue(), 2.5f);
    // A value between the steps is the decimal shown, not the float nearest it.
    bar->exposureSlider()->setValue(1.3f);
    QCOMPARE(kvApp->getDisplayView()->settings().exposure, 1.3);
}

void TestFrameView::keysChooseChannelsAndExposure_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("channel");
    QTest::addColumn<double>("exposure");
    QTest::newRow("R") << int(Qt::Key_R) << int(KvViewChannel::Red) << 0.0;
    QTest::newRow("G") << int(Qt::Key_G) << int(KvViewChannel::Green) << 0.0;
    QTest::newRow("B") << int(Qt::Key_B) << int(KvViewChannel::Blue) << 0.0;
    QTest::newRow("A") << int(Qt::Key_A) << int(KvViewChannel::Alpha) << 0.0;
    QTest::newRow("L") << int(Qt::Key_L) << int(KvViewChannel::Luminance) << 0.0;
    QTest::newRow("C") << int(Qt::Key_C) << int(KvViewChannel::Rgb) << 0.0;
    QTest::newRow("]") << int(Qt::Key_BracketRight) << int(KvViewChannel::Rgb) << 0.5;
    QTest::newRow("[") << int(Qt::Key_BracketLeft) << int(KvViewChannel::Rgb) << -0.5;
}

void TestFrameView::keysChooseChannelsAndExposure()
{
    QFETCH(int, key);
    QFETCH(int, channel);
    QFETCH(double, exposure);
    KvTestApp app;
    ShownFrame shown;
    shown.show(readFrame(writeExr(app.filePath("k.exr"), 0.18f)));
    // From the alpha, so that C has something to undo; the exposure keys
    // are tried on the colour.
    const bool exposureKey = key == Qt::Key_BracketLeft || key == Qt::Key_BracketRight;
    setSettings([exposureKey](KvViewSettings& s) {
        s.channel = exposureKey ? KvViewChannel::Rgb : KvViewChannel::Alpha;
    });
    QTest::keyClick(shown.frame.view(), Qt::Key(key));
    const KvViewSettings s = kvApp->getDisplayView()->settings();
    QCOMPARE(int(s.channel), channel);
    QCOMPARE(s.exposure, exposure);
    QVERIFY(shown.frame.viewBar()->channelButton(KvViewChannel(channel))->isChecked());

    // Pixel (1, 0) is 0.5, 0.25, 1.0 with alpha 0.5.
    const auto byte = [&s](float v) { return kvViewByte(v, s); };
    const auto grey = [](int b) { return qRgba(b, b, b, 128); };
    QRgb expected = qRgba(byte(0.5f), byte(0.25f), byte(1.0f), 128);
    switch (KvViewChannel(channel)) {
    case KvViewChannel::Red:
        expected = grey(byte(0.5f));
        break;
    case KvViewChannel::Green:
        expected = grey(byte(0.25f));
        break;
    case KvViewChannel::Blue:
        expected = grey(byte(1.0f));
        break;
    case KvViewChannel::Alpha:
        expected = 0xFF808080u;
        break;
    case KvViewChannel::Luminance:
        expected = grey(byte(0.2126f * 0.5f + 0.7152f * 0.25f + 0.0722f * 1.0f));
        break;
    case KvViewChannel::Rgb:
        break;
    }
    QCOMPARE(shown.frame.image().pixel(1, 0), expected);
    // 0 takes the exposure back to 0.
    QTest::keyClick(shown.frame.view(), Qt::Key_0);
    QCOMPARE(kvApp->getDisplayView()->settings().exposure, 0.0);
}

void TestFrameView::layerMenuReadsTheLayer()
{
    KvTestApp app;
    KvFrameBuffer frame;
    const QString path = writeExr(app.filePath("layers.exr"), 0.18f,
                                  {{"diffuse", 1.0f}, {"specular", 0.0f}});
    frame.showImage(readFrame(path), QStringLiteral("layers"));
    QComboBox* menu = frame.viewBar()->layerMenu();
    QCOMPARE(menu->count(), 3);
    QVERIFY(menu->isEnabled());
    QCOMPARE(menu->itemText(menu->currentIndex()), QStringLiteral("Default"));
    QCOMPARE(redOf(frame), 118);

    const int diffuse = menu->findText("diffuse");
    QVERIFY(diffuse >= 0);
    menu->setCurrentIndex(diffuse);
    emit menu->activated(diffuse);
    QCOMPARE(kvApp->getDisplayView()->layer(), QStringLiteral("diffuse"));
    QCOMPARE(frame.frameImage().layer(), QStringLiteral("diffuse"));
    QCOMPARE(redOf(frame), 255);
    QCOMPARE(app.settings()->value("DisplayView/Layer").toString(), QStringLiteral("diffuse"));

    // The next file with that layer opens on it; one without it on its
    // default layer, and the choice stays for the files after it.
    const QString again = writeExr(app.filePath("again.exr"), 0.5f, {{"diffuse", 0.0f}});
    frame.showImage(readFrame(again), QStringLiteral("again"));
    QCOMPARE(frame.frameImage().layer(), QStringLiteral("diffuse"));
    QCOMPARE(menu->currentText(), QStringLiteral("diffuse"));
    QCOMPARE(redOf(frame), 0);
    frame.showImage(readFrame(writeExr(app.filePath("plain.exr"), 1.0f)), QStringLiteral("p"));
    QCOMPARE(frame.frameImage().layer(), QString());
    QCOMPARE(redOf(frame), 255);
    QVERIFY(!menu->isEnabled()); // one layer: nothing to choose
    QCOMPARE(kvApp->getDisplayView()->layer(), QStringLiteral("diffuse"));
}

void TestFrameView::probeShowsLinearValuesAndAlpha()
{
    KvTestApp app;
    ShownFrame shown;
    shown.show(readFrame(writeExr(app.filePath("p.exr"), 0.18f)));
    KvImageView* view = shown.frame.view();
    view->zoomToActualSize();
    const auto probeAt = [view, &shown](const QPoint& pixel) {
        const QPoint pos = view->viewportPosOf(pixel);
        QMouseEvent move(QEvent::MouseMove, pos, view->viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        return shown.frame.probeText();
    };
    QCOMPARE(probeAt({1, 0}),
             "1, 0   " + pixelValueText(shown.frame.image().pixel(1, 0))
                 + "   linear 0.5 0.25 1  A 0.5");
    QVERIFY(probeAt({0, 1}).endsWith("linear 0.18 0.18 0.18  A 1"));

    // An 8-bit image with alpha names its alpha byte.
    QImage png(4, 2, QImage::Format_ARGB32);
    png.fill(0x40FF0000u);
    shown.show(png);
    QCOMPARE(probeAt({2, 1}), "2, 1   " + pixelValueText(0x40FF0000u) + "  A 64");
}

void TestFrameView::alphaIsDrawnOverTheCheckerboard()
{
    KvTestApp app;
    KvFrameBuffer frame;
    frame.resize(400, 300);
    QImage png(32, 32, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    png.setPixel(1, 0, 0x80FFFFFFu); // half-covered white
    png.setPixel(2, 0, 0xFF0000FFu); // opaque blue
    frame.showImage(png, QStringLiteral("alpha"));
    const QImage picture = frame.view()->image();
    QVERIFY(!picture.hasAlphaChannel());
    QCOMPARE(picture.pixel(0, 0), kDarkSquare);
    QCOMPARE(picture.pixel(16, 0), 0xFFC0C0C0u); // the next tile is light
    QCOMPARE(picture.pixel(1, 0), 0xFFC0C0C0u); // 128 of 255 over 128 of 255
    QCOMPARE(picture.pixel(2, 0), 0xFF0000FFu);
    // What the frame buffer hands on keeps the alpha.
    QCOMPARE(frame.image(), png);

    // A float render's colour is premultiplied: alpha 0.5 over the dark
    // tile adds half the tile to the colour's own bytes.
    frame.showImage(readFrame(writeExr(app.filePath("a.exr"), 0.18f)), QStringLiteral("f"));
    const QRgb colour = frame.image().pixel(1, 0);
    QCOMPARE(frame.view()->image().pixel(1, 0),
             qRgb(qMin(255, qRed(colour) + 64), qMin(255, qGreen(colour) + 64), 255));
}

void TestFrameView::zoomedOutPictureIsAreaFiltered()
{
    KvTestApp app;
    KvFrameBuffer frame;
    frame.resize(400, 300);
    frame.show();
    // One-pixel black and white squares: dropping pixels shows one colour
    // or moiré, the area filter the mean grey.
    QImage checks(1024, 1024, QImage::Format_RGB32);
    for (int y = 0; y < checks.height(); ++y)
        for (int x = 0; x < checks.width(); ++x)
            checks.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    frame.showImage(checks, QStringLiteral("checks"));
    KvImageView* view = frame.view();
    // Fitted, at an uneven share, every pixel is near the mean (a share of
    // a pixel on either side tips it a little).
    const QImage fitted = view->display()->image();
    QVERIFY(fitted.width() < 300);
    for (int x = 0; x < fitted.width(); ++x)
        QVERIFY(qAbs(qRed(fitted.pixel(x, x * fitted.height() / fitted.width())) - 128) <= 8);
    view->zoomToActualSize();
    QCOMPARE(view->display()->image(), checks);
    view->setZoom(0.5f);
    view->setImage(view->image());
    const QImage half = view->display()->image();
    QCOMPARE(half.size(), QSize(512, 512));
    QVERIFY(half != zoomScaled(checks, 512, 512));
    for (const QPoint& at : {QPoint(0, 0), QPoint(77, 31), QPoint(511, 511)})
        QCOMPARE(qRed(half.pixel(at)), 128);
    // Shown larger than its pixels, the picture is as it was.
    view->setZoom(2.0f);
    view->setImage(view->image());
    QCOMPARE(view->display()->image(), zoomScaled(checks, 2048, 2048));
}

void TestFrameView::areaScalingAveragesItsArea()
{
    // Fractional coverage: 3 pixels into 2, each output takes 1.5 inputs.
    QImage row(3, 1, QImage::Format_RGB32);
    row.setPixel(0, 0, 0xFF000000u);
    row.setPixel(1, 0, 0xFF909090u);
    row.setPixel(2, 0, 0xFFFFFFFFu);
    const QImage two = kvAreaScaled(row, 2, 1);
    QCOMPARE(two.pixel(0, 0), 0xFF303030u); // (0 + 0.5 * 144) / 1.5
    QCOMPARE(two.pixel(1, 0), 0xFFDADADAu); // (0.5 * 144 + 255) / 1.5 = 218
    // Transparent pixels lend no colour.
    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, 0x00FF0000u);
    alpha.setPixel(1, 0, 0xFF0000FFu);
    const QImage one = kvAreaScaled(alpha, 1, 1).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(one.pixel(0, 0), 0x800000FFu);
    QVERIFY(kvAreaScaled(row, 0, 1).isNull());
    // A flat colour stays itself at every share, sampled far out as well.
    QImage flat(1000, 300, QImage::Format_RGB32);
    flat.fill(0xFF336699u);
    for (const QSize& size : {QSize(999, 299), QSize(310, 93), QSize(7, 2), QSize(1, 1)}) {
        const QImage scaled = kvAreaScaled(flat, size.width(), size.height());
        QCOMPARE(scaled.size(), size);
        QCOMPARE(scaled.pixel(size.width() - 1, size.height() - 1), 0xFF336699u);
        QCOMPARE(scaled.pixel(size.width() / 2, 0), 0xFF336699u);
    }

    // The same bytes on any thread count.
    QImage big(701, 433, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x * y) & 255));
    setThreadCount(1);
    const QImage single = kvAreaScaled(big, 190, 117);
    setThreadCount(4);
    const QImage four = kvAreaScaled(big, 190, 117);
    setThreadCount(0);
    QCOMPARE(four, single);
}

void TestFrameView::ocioViewsJoinTheViewMenu()
{
    KvTestApp app;
    KvFrameBuffer frame;
    frame.showImage(readFrame(writeExr(app.filePath("o.exr"), 0.18f)), QStringLiteral("o"));
    KvFrameViewBar* bar = frame.viewBar();
    bar->setOcioViews({{"sRGB", "Film"}, {"sRGB", "Raw"}});
    QComboBox* menu = bar->viewMenu();
    const int film = menu->findText("sRGB / Film");
    QVERIFY(film > int(kViewChoices.size()));
    // The mapping hook draws it while an OpenColorIO view is chosen.
    KvViewSettings used;
    frame.setOcioApply([&used](const KvFloatPixels& pixels, const KvViewSettings& s, QImage& out) {
        used = s;
        out = QImage(pixels.width, pixels.height, QImage::Format_ARGB32);
        out.fill(0xFF010203u);
        return true;
    });
    emit menu->activated(film);
    QCOMPARE(kvApp->getDisplayView()->settings().ocioView, QStringLiteral("Film"));
    QCOMPARE(used.ocioDisplay, QStringLiteral("sRGB"));
    QCOMPARE(frame.image().pixel(0, 0), 0xFF010203u);
    // Without the config, the view drawn is named: the built-in one.
    bar->setOcioViews({});
    frame.setOcioApply({});
    QCOMPARE(menu->currentText(), QStringLiteral("sRGB"));
    QCOMPARE(redOf(frame), 118);
    // A built-in view again leaves OpenColorIO.
    emit menu->activated(menu->findText("sRGB"));
    QVERIFY(!kvApp->getDisplayView()->settings().usesOcio());
    QCOMPARE(redOf(frame), 118);
}

void TestFrameView::savesAndCopiesWhatIsShown()
{
    KvTestApp app;
    KvRenderCommands commands(app.mainWindow(), app.filePath("renders"));
    commands.addToMenu();
    KvFrameCommands* frame = commands.frameCommands();
    QVERIFY(!frame->saveAction()->isEnabled());
    QMenu* file = app.mainWindow()->getActionMgr()->findMenu("&File");
    QVERIFY(file->actions().contains(frame->saveAction()));
    QVERIFY(file->actions().contains(frame->copyAction()));

    QVERIFY(commands.announceImageFile(writeExr(app.filePath("s.exr"), 0.18f)));
    QVERIFY(frame->saveAction()->isEnabled());
    setSettings([](KvViewSettings& s) { s.exposure = 1.0; });
    const QImage shown = commands.frameBuffer()->image();
    // An 8-bit name takes the display bytes, an EXR name the float values.
    app.answerImageDialog(app.filePath("shown.png"));
    frame->saveAction()->trigger();
    QCOMPARE(QImage(app.filePath("shown.png")).convertToFormat(QImage::Format_ARGB32), shown);
    app.answerImageDialog(app.filePath("kept.exr"));
    frame->saveAction()->trigger();
    KvFloatImage kept;
    QVERIFY(KvFloatImageReader(app.filePath("kept.exr")).read(kept));
    QCOMPARE(kept.constPixel(0, 0)[0], 0.18f);
    QCOMPARE(kept.constPixel(1, 0)[3], 0.5f);

    frame->copyAction()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32), shown);
    // Refused to write, it says why.
    QString error;
    QVERIFY(!frame->saveTo(app.filePath("missing/x.png"), &error));
    QVERIFY(error.contains("x.png"));
}

void TestFrameView::droppedFilesAreShownAndAnnounced()
{
    KvTestApp app;
    KvRenderCommands commands(app.mainWindow(), app.filePath("renders"));
    commands.setInteractive(false);
    KvFrameBuffer* frame = commands.frameBuffer();
    QSignalSpy announced(kvApp->getRenderMgr(), &KvRenderMgr::renderFinished);
    QImage png(5, 5, QImage::Format_RGB32);
    png.fill(0xFF123456u);
    QVERIFY(png.save(app.filePath("first.png")));
    const QString exr = writeExr(app.filePath("second.exr"), 1.0f);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(app.filePath("first.png")), QUrl::fromLocalFile(exr),
                  QUrl("https://example.com/remote.png")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(announced.size(), 2);
    QCOMPARE(frame->caption(), QStringLiteral("second.exr  4 x 2"));
    QVERIFY(frame->frameImage().isFloat());

    // Nothing local, nothing taken.
    QMimeData remote;
    remote.setUrls({QUrl("https://example.com/remote.png")});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &refused);
    QVERIFY(!refused.isAccepted());
}

QTEST_MAIN(TestFrameView)
#include "tst_frameview.moc"
