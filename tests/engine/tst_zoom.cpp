// Zoom scaling against QImage::scaled, word for word, on noise with alpha,
// on any number of threads.
#include "engine/parallelrows.h"
#include "engine/zoom.h"
#include "kvcore/kvdisplayscale.h"
#include "tests/common/imagewords.h"
#include "tests/common/threadcounts.h"

#include <QColorSpace>
#include <QtTest>

#include <vector>

namespace {

// Noise of the format with every metadata field set, so that a result that
// drops one shows. Premultiplied noise is made valid; RGB32 keeps random
// alpha bytes, which the toolkit copies as they are.
QImage noiseImage(QSize size, QImage::Format format)
{
    // The seed comes from width and format, so a case has the same pixels in every run: 7 wide in
    // ARGB32, whose enum value is 5, gives 7 * 31 + 5 = 222.
    QImage image = seededNoise(size.width(), size.height(), uint32_t(size.width() * 31 + format));
    // Raw noise can hold colours above their alpha, which this format does not allow. With alpha
    // 128, a red of 200 becomes 100.
    if (format == QImage::Format_ARGB32_Premultiplied) {
        for (int y = 0; y < image.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = qPremultiply(row[x]);
        }
    }
    // At equal depth the words stay as they are and just the format label changes; a conversion
    // could premultiply a second time or overwrite RGB32's alpha bytes. RGB16 has another depth
    // and must be converted.
    if (image.depth() == QImage::toPixelFormat(format).bitsPerPixel())
        image.reinterpretAsFormat(format);
    else
        image = image.convertToFormat(format);
    // The two resolutions differ, as do the two offsets, so a result that swaps x and y shows too.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(2835);
    image.setOffset(QPoint(4, -2));
    image.setText(QStringLiteral("Description"), QStringLiteral("noise"));
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

// ARGB32 noise whose rows are three words wider than the image, as in a
// view into a larger buffer.
QImage stridedNoise(QSize size, qreal devicePixelRatio)
{
    // The view does not own its pixels, so the buffer lives on the heap and the cleanup function
    // deletes it when the last copy of the view goes. At 333 wide, a row takes 336 words.
    auto* buffer = new QImage(noiseImage(size + QSize(3, 0), QImage::Format_ARGB32));
    QImage view(
        buffer->bits(), size.width(), size.height(), buffer->bytesPerLine(), QImage::Format_ARGB32,
        [](void* b) { delete static_cast<QImage*>(b); }, buffer);
    view.setDevicePixelRatio(devicePixelRatio);
    return view;
}

// Joins the fields into one string, so a single comparison covers them and a failure can print
// both sides.
QString metadataOf(const QImage& image)
{
    QStringList parts{QString::number(image.format()),
                      QString::number(image.dotsPerMeterX()),
                      QString::number(image.dotsPerMeterY()),
                      QString::number(image.offset().x()),
                      QString::number(image.offset().y()),
                      QString::number(image.devicePixelRatio()),
                      image.colorSpace() == QColorSpace(QColorSpace::SRgb) ? "sRGB" : "other"};
    for (const QString& key : image.textKeys())
        parts << key + '=' + image.text(key);
    return parts.join(' ');
}

// Empty when the images agree in size, metadata and every word; otherwise
// what differs first.
QString firstDifference(const QImage& actual, const QImage& expected)
{
    // Sizes are compared first because the loops below read both images by the dimensions of one.
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, Qt %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    if (metadataOf(actual) != metadataOf(expected))
        return QStringLiteral("metadata %1, Qt %2").arg(metadataOf(actual), metadataOf(expected));
    // The metadata check has already matched the formats, so both rows hold this many words. A 500
    // wide RGB16 row has 500 * 16 / 32 = 250, two pixels to a word. Raw words also bring RGB32's
    // alpha bytes into the comparison, and padding at the row's end stays out.
    const int wordsPerRow = actual.width() * actual.depth() / 32;
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < wordsPerRow; ++x)
            if (a[x] != e[x])
                return QStringLiteral("word %1, %2: 0x%3, Qt 0x%4")
                    .arg(x)
                    .arg(y)
                    .arg(a[x], 8, 16, QLatin1Char('0'))
                    .arg(e[x], 8, 16, QLatin1Char('0'));
    }
    return QString();
}

} // namespace

class TestZoom : public QObject
{
    Q_OBJECT

private slots:
    void sameWordsAsQt_data();
    void sameWordsAsQt();
    void fitScaleSameWordsAsQt_data();
    void fitScaleSameWordsAsQt();
};

// The column named here says whether zoomScaledHere() should accept the case or leave it to Qt;
// the words must match Qt's in both cases.
void TestZoom::sameWordsAsQt_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<bool>("here");
    const QSize sizes[] = {{1, 1}, {7, 1}, {1, 5}, {333, 217}, {4097, 3}, {640, 480}};
    const float zooms[] = {0.1f, 0.33f, 0.5f, 0.75f, 0.99f, 1.01f, 1.25f, 1.5f, 2.0f, 3.7f, 8.0f};
    const QImage::Format formats[] = {QImage::Format_ARGB32, QImage::Format_RGB32,
                                      QImage::Format_ARGB32_Premultiplied};
    const char* formatNames[] = {"argb32", "rgb32", "premultiplied"};
    for (int f = 0; f < 3; ++f) {
        for (const QSize& size : sizes) {
            const QImage image = noiseImage(size, formats[f]);
            // Truncation can leave nothing: 7 x 1 at 0.5 becomes 3 x 0. At the other end, 4097 x 3
            // at 8.0 is 32776 wide, just past the limit.
            for (float zoom : zooms) {
                // As zoomScale truncates the scaled size.
                const QSize target(int(float(size.width()) * zoom),
                                   int(float(size.height()) * zoom));
                // A single pixel and sizes beyond 32767 are left to Qt.
                const bool here = !target.isEmpty() && size != QSize(1, 1)
                    && target.width() <= 32767 && target.height() <= 32767;
                QTest::addRow("%s %dx%d at %g", formatNames[f], size.width(), size.height(),
                              double(zoom))
                    << image << target << here;
            }
        }
    }
    // Very unequal factors, and scales the engine cannot blit.
    QTest::newRow("rgb32 wide to tall")
        << noiseImage({300, 2}, QImage::Format_RGB32) << QSize(7, 1900) << true;
    QTest::newRow("argb32 tall to wide")
        << noiseImage({2, 300}, QImage::Format_ARGB32) << QSize(1900, 7) << true;
    QTest::newRow("rgb32 600 times")
        << noiseImage({2, 1}, QImage::Format_RGB32) << QSize(1200, 600) << true;
    QTest::newRow("premultiplied 600 times")
        << noiseImage({1, 3}, QImage::Format_ARGB32_Premultiplied) << QSize(600, 1800) << true;
    // The greatest width still expected to be scaled here; one more would go to Qt.
    QTest::newRow("rgb32 to 32767 wide")
        << noiseImage({4097, 3}, QImage::Format_RGB32) << QSize(32767, 2) << true;
    QTest::newRow("argb32 wider rows") << stridedNoise({333, 217}, 1.0) << QSize(500, 300) << true;
    // Differs from the row above in the pixel ratio alone, and that turns the expected answer to
    // false.
    QTest::newRow("argb32 wider rows at pixel ratio 2")
        << stridedNoise({333, 217}, 2.0) << QSize(500, 300) << false;
    QTest::newRow("rgb16 left to Qt")
        << noiseImage({333, 217}, QImage::Format_RGB16) << QSize(500, 300) << false;
}

void TestZoom::sameWordsAsQt()
{
    QFETCH(QImage, image);
    QFETCH(QSize, target);
    QFETCH(bool, here);
    // Checked apart from the words, because a case handed to Qt by mistake would compare Qt with
    // itself and pass.
    QCOMPARE(zoomScaledHere(image, target.width(), target.height()), here);
    const QImage expected = image.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // QVERIFY2 returns from the function on a failure, so a destructor puts the thread count back
    // to 0 before the next row runs.
    struct Restore
    {
        ~Restore() { setThreadCount(0); }
    } restore;
    // Bands only where the image is big enough to be split.
    const bool split = rowBandCount(target.width(), target.height()) > 1;
    for (int threads : split ? std::vector<int>{1, 2, 3, 7} : std::vector<int>{1}) {
        setThreadCount(threads);
        const QString differs = firstDifference(zoomScaled(image, target.width(), target.height()),
                                                expected);
        QVERIFY2(differs.isEmpty(),
                 qPrintable(differs + QStringLiteral(" on %1 threads").arg(threads)));
    }
}

void TestZoom::fitScaleSameWordsAsQt_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("box");
    QTest::newRow("wide into a square")
        << noiseImage({640, 480}, QImage::Format_ARGB32) << QSize(500, 500);
    QTest::newRow("into a flat box")
        << noiseImage({333, 217}, QImage::Format_RGB32) << QSize(1000, 50);
    QTest::newRow("a line into a square")
        << noiseImage({4097, 3}, QImage::Format_ARGB32) << QSize(700, 700);
    QTest::newRow("to one pixel") << noiseImage({1, 5}, QImage::Format_RGB32) << QSize(1, 1);
    QTest::newRow("empty box") << noiseImage({7, 1}, QImage::Format_ARGB32) << QSize(0, 10);
}

// Checks that a picture is fitted into the box with its proportions kept and is never enlarged.
void TestZoom::fitScaleSameWordsAsQt()
{
    QFETCH(QImage, image);
    QFETCH(QSize, box);
    // Takes the smaller value on each axis. 333 x 217 in a 1000 x 50 box is bounded to 333 x 50,
    // and keeping the proportions then gives 50 * 333 / 217, so 76 x 50.
    const QSize bounded = box.boundedTo(image.size());
    const QImage expected = image.scaled(bounded, Qt::KeepAspectRatio, Qt::FastTransformation);
    const QString differs = firstDifference(::fitScale(image, box.width(), box.height()).image,
                                            expected);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// The guiless main creates no GUI application, which is enough because the test works on QImage
// and opens no window.
QTEST_GUILESS_MAIN(TestZoom)
#include "tst_zoom.moc"
