// The float image type: one zeroed allocation, refused sizes, copies that
// own their pixels and moves that hand them on.
#include "base/floatimage.h"

#include <QtTest>

class TestFloatImage : public QObject
{
    Q_OBJECT

private slots:
    void allocation();
    void copyAndMove();
};

void TestFloatImage::allocation()
{
    KvFloatImage image;
    QVERIFY(image.isNull());
    QVERIFY(image.allocate(5, 3));
    QCOMPARE(image.byteCount(), qint64(5 * 3 * 16));
    QCOMPARE(image.stride(), qint64(20));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 20; ++x)
            QCOMPARE(image.constScanLine(y)[x], 0.0f); // transparent black
    }
    QCOMPARE(image.pixel(2, 1), image.scanLine(0) + 20 + 8);
    const KvFloatPixels view = image.pixels();
    QCOMPARE(view.row(2), image.constScanLine(2));
    // Sizes that cannot be had are refused, and leave a null image.
    for (const QSize& size : {QSize(0, 4), QSize(4, -1), QSize(1 << 30, 1 << 30)}) {
        QVERIFY(!image.allocate(size.width(), size.height()));
        QVERIFY(image.isNull());
        QCOMPARE(image.width(), 0);
    }
}

void TestFloatImage::copyAndMove()
{
    KvFloatImage image;
    QVERIFY(image.allocate(4, 2));
    image.pixel(3, 1)[2] = 0.75f;
    image.setChannelNames({"Z", "Z", "Z", ""});
    image.setLayerName(QStringLiteral("depth"));
    KvFloatImage copy = image.copy();
    QCOMPARE(copy.constPixel(3, 1)[2], 0.75f);
    QCOMPARE(copy.channelNames(), image.channelNames());
    QCOMPARE(copy.layerName(), QStringLiteral("depth"));
    copy.pixel(3, 1)[2] = 2.0f;
    QCOMPARE(image.constPixel(3, 1)[2], 0.75f);
    KvFloatImage moved = std::move(copy);
    QCOMPARE(moved.constPixel(3, 1)[2], 2.0f);
    QCOMPARE(KvFloatImage().channelNames(), QStringList({"R", "G", "B", "A"}));
    QVERIFY(KvFloatImage().copy().isNull());
}

QTEST_GUILESS_MAIN(TestFloatImage)
#include "tst_floatimage.moc"
