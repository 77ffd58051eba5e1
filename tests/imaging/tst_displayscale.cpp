// The zoom steps and the scaling of images for display.
#include "kvcore/kvdisplayscale.h"
#include "tests/common/imagewords.h"
#include "tests/common/threadcounts.h"
#include "tests/imaging/imagingchecks.h"

#include <QColorSpace>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <random>

using Words = QVector<quint32>;
// Needed for the modifiers column of the stepZoom table, which stores its values as QVariant.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestDisplayScale : public QObject
{
    Q_OBJECT

private slots:
    void stepZoom_data();
    void stepZoom();
    // This slot and zoomScale share their names with the free functions they test, hence the :: in
    // the calls below.
    void fitScale_data();
    void fitScale();
    void zoomScale_data();
    void zoomScale();
    void zoomPixelLimitRefuses();
    void zoomSameOnAnyThreadCount();
    void emptyImageZoomsToNothing();
};

void TestDisplayScale::stepZoom_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<float>("expected");
    // Typed as the flags and not as the single enum value, because the data put into a row must
    // have exactly the type of its column.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // A plain step goes to the next multiple of 0.25 and does not add 0.25: 1.1 becomes 1.25, not
    // 1.35.
    QTest::newRow("in 1.0") << true << 1.0f << none << 1.25f;
    QTest::newRow("in 1.1") << true << 1.1f << none << 1.25f;
    QTest::newRow("in 5.9") << true << 5.9f << none << 6.0f;
    // 6.0 is the upper limit, and stepping in from there changes nothing.
    QTest::newRow("in 6.0 stays") << true << 6.0f << none << 6.0f;
    QTest::newRow("in Ctrl") << true << 1.0f << Qt::KeyboardModifiers(Qt::ControlModifier) << 1.01f;
    // Ctrl wins over Alt when both are held: the step is 0.01, not 0.1.
    QTest::newRow("in Ctrl+Alt") << true << 1.0f
                                 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
                                 << 1.01f;
    QTest::newRow("in Alt") << true << 1.0f << Qt::KeyboardModifiers(Qt::AltModifier) << 1.1f;
    // Steps with a modifier add their amount to the current zoom. This one would reach 6.05 and
    // stops at the limit.
    QTest::newRow("in Alt at 5.95")
        << true << 5.95f << Qt::KeyboardModifiers(Qt::AltModifier) << 6.0f;
    QTest::newRow("out 1.0") << false << 1.0f << none << 0.75f;
    // Stepping out takes the next multiple of 0.25 below, so 1.1 goes to 1.0 and not to 0.85.
    QTest::newRow("out 1.1") << false << 1.1f << none << 1.0f;
    QTest::newRow("out 0.8") << false << 0.8f << none << 0.75f;
    QTest::newRow("out 6.0") << false << 6.0f << none << 5.75f;
    // The next multiple down would be 0, which would leave no image. The lower limit of 0.1 holds
    // instead.
    QTest::newRow("out 0.25 to limit") << false << 0.25f << none << 0.1f;
    QTest::newRow("out Alt 0.15") << false << 0.15f << Qt::KeyboardModifiers(Qt::AltModifier)
                                  << 0.1f;
    QTest::newRow("out Ctrl") << false << 1.0f << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << 0.99f;
}

void TestDisplayScale::stepZoom()
{
    QFETCH(bool, in);
    QFETCH(float, zoom);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(float, expected);
    // QCOMPARE allows floats a tiny relative difference, so 1.0 - 0.01 need not match 0.99 to the
    // last bit.
    QCOMPARE(in ? stepZoomIn(zoom, modifiers) : stepZoomOut(zoom, modifiers), expected);
}

void TestDisplayScale::fitScale_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<float>("zoom");
    // The smaller of the two ratios decides: 500 / 2000 = 0.25 against 500 / 1000 = 0.5, so the
    // height becomes 250.
    QTest::newRow("shrinks keeping aspect")
        << QSize(2000, 1000) << QSize(500, 500) << QSize(500, 250) << 0.25f;
    // Both ratios are 5, but the zoom is capped at 1.
    QTest::newRow("never enlarges")
        << QSize(100, 100) << QSize(500, 500) << QSize(100, 100) << 1.0f;
    QTest::newRow("tall") << QSize(100, 400) << QSize(500, 200) << QSize(50, 200) << 0.5f;
    // There is no size to divide by, so the zoom has to fall back to 1.
    QTest::newRow("empty") << QSize(0, 0) << QSize(500, 500) << QSize(0, 0) << 1.0f;
}

void TestDisplayScale::fitScale()
{
    QFETCH(QSize, image);
    QFETCH(QSize, box);
    QFETCH(QSize, shown);
    QFETCH(float, zoom);
    // Stays null for the empty row, which tests the path without any pixels.
    QImage source;
    if (!image.isEmpty()) {
        source = QImage(image, QImage::Format_ARGB32);
        source.fill(0xFF336699);
    }
    const KvScaledImage scaled = ::fitScale(source, box.width(), box.height());
    QCOMPARE(scaled.image.size(), shown);
    QCOMPARE(scaled.zoom, zoom);
}

void TestDisplayScale::zoomScale_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("refused");
    // Sizes are cut to whole pixels: 3 * 0.5 = 1.5 gives 1, and 3 * 0.3 = 0.9 gives 0.
    QTest::newRow("half of 3 x 3") << 3 << 0.5f << QSize(1, 1) << false;
    QTest::newRow("exactly 1") << 3 << 1.0f << QSize(3, 3) << false;
    QTest::newRow("double") << 3 << 2.0f << QSize(6, 6) << false;
    QTest::newRow("truncates to nothing") << 3 << 0.3f << QSize(0, 0) << false;
    // 3 x 1 at 0.5 is 1 x 0: an empty result, but no refused allocation.
    QTest::newRow("height truncates to nothing") << 1 << 0.5f << QSize(0, 0) << false;
}

void TestDisplayScale::zoomScale()
{
    QFETCH(int, height);
    QFETCH(float, zoom);
    QFETCH(QSize, size);
    QFETCH(bool, refused);
    // The words 1 to 9 have alpha 0, so any pass through premultiplied colours would turn them
    // into 0. At zoom 1 they must come back untouched. A height of 1 uses just the first three.
    const QImage image = wordsImage(3, Words({1, 2, 3, 4, 5, 6, 7, 8, 9}).mid(0, 3 * height));
    const QImage shown = ::zoomScale(image, zoom);
    QCOMPARE(shown.width(), size.width());
    QCOMPARE(shown.height(), size.height());
    // A null result alone does not tell why it is null. The check also takes the image and the
    // zoom, so that a size cut to nothing is not reported as a refusal.
    QCOMPARE(zoomAllocationRefused(image, zoom, shown), refused);
    if (zoom == 1.0f)
        COMPARE_WORDS(pixelWords<Words>(shown), pixelWords<Words>(image));
}

void TestDisplayScale::zoomPixelLimitRefuses()
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(0xFF000000);
    // The limit lies between the two results: 400 * 400 = 160000 is above it, 350 * 350 = 122500
    // below.
    setZoomPixelLimit(150000);
    const QImage atFour = ::zoomScale(image, 4.0f);
    const QImage atThreeHalf = ::zoomScale(image, 3.5f);
    // The limit outlasts this test, so it is lifted before the first check: a failing QVERIFY
    // leaves the function at once and would hand the limit on to later tests.
    setZoomPixelLimit(0);
    QVERIFY(atFour.isNull());
    QVERIFY(zoomAllocationRefused(image, 4.0f, atFour));
    QCOMPARE(atThreeHalf.size(), QSize(350, 350));
    QVERIFY(!zoomAllocationRefused(image, 3.5f, atThreeHalf));
    // The same zoom that was refused now works, which shows that 0 removed the limit.
    QCOMPARE(::zoomScale(image, 4.0f).size(), QSize(400, 400));
}

void TestDisplayScale::zoomSameOnAnyThreadCount()
{
    // Wide and tall images with uneven sizes, so the rows do not split into equal bands for most
    // thread counts.
    const QImage images[] = {seededNoise(257, 203, 1), seededNoise(203, 257, 2, true),
                             renderLike(261, 199)};
    for (const QImage& image : images) {
        // A zoom of 1.37 puts target pixels between source pixels, so bands that treat their edges
        // differently would show in the bytes.
        const QString differs = threadCountThatDiffers(
            [&image] { return imageBytes(::zoomScale(image, 1.37f)); });
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
}

void TestDisplayScale::emptyImageZoomsToNothing()
{
    // Has to exist before the call, as it counts from its construction on. Qt itself warns when
    // asked to scale a null image, so a count of 0 means the empty image was caught earlier.
    WarningCounter warnings;
    QVERIFY(::zoomScale(QImage(), 2.0f).isNull());
    QCOMPARE(warnings.count(), 0);
}

QTEST_GUILESS_MAIN(TestDisplayScale)
#include "tst_displayscale.moc"
