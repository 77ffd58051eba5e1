// Flips and turns of images, against the toolkit's.
#include "imaging/orientation.h"
#include "imaging/pixel.h"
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

// Checks ::orient() against small tables written out by hand and against QImage's own mirroring
// and turning of noise images. QtTest calls orient_data() before orient(), which then runs once
// per row of that table. The tables pin down the order of flip and turn and what unknown numbers
// do; the comparison adds larger sizes, metadata and the reuse of the destination's buffer.
class TestOrientation : public QObject
{
    Q_OBJECT

private slots:
    void orient_data();
    void orient();
    void orientKeepsDstForUnknownFlip();
    void orientEqualsToolkit();
};

// The expected words are listed row by row in the shape of the result, so the quarter turns need
// width 2 and the other rows keep width 3.
void TestOrientation::orient_data()
{
    QTest::addColumn<int>("flip");
    QTest::addColumn<int>("rot");
    QTest::addColumn<int>("width");
    QTest::addColumn<Words>("expected");
    // The source, 3 x 2:  1 2 3 / 4 5 6
    QTest::newRow("flip horizontal") << 1 << 0 << 3 << Words({3, 2, 1, 6, 5, 4});
    QTest::newRow("flip vertical") << 2 << 0 << 3 << Words({4, 5, 6, 1, 2, 3});
    QTest::newRow("rotate 90 clockwise") << 0 << 1 << 2 << Words({4, 1, 5, 2, 6, 3});
    QTest::newRow("rotate 180") << 0 << 2 << 3 << Words({6, 5, 4, 3, 2, 1});
    QTest::newRow("rotate 270") << 0 << 3 << 2 << Words({3, 6, 2, 5, 1, 4});
    QTest::newRow("rotation 4 is identity") << 0 << 4 << 3 << Words({1, 2, 3, 4, 5, 6});
    QTest::newRow("unknown rotation is 0") << 0 << 7 << 3 << Words({1, 2, 3, 4, 5, 6});
    // The flip comes first: the source mirrors to 3 2 1 / 6 5 4, and the clockwise turn reads its
    // columns from the bottom up, 6 3 / 5 2 / 4 1. Turning first would give 1 4 / 2 5 / 3 6.
    QTest::newRow("mirror, then turn") << 1 << 1 << 2 << Words({6, 3, 5, 2, 4, 1});
}

void TestOrientation::orient()
{
    QFETCH(int, flip);
    QFETCH(int, rot);
    QFETCH(int, width);
    QFETCH(Words, expected);
    // Each word gets alpha 0x80 on top of its small number, so a pixel made opaque or
    // premultiplied on the way no longer matches.
    Words src;
    for (quint32 i = 1; i <= 6; ++i)
        src << (0x80000000u | i);
    Words want;
    for (quint32 w : expected)
        want << (0x80000000u | w);
    // The image is both source and destination, so a quarter turn has to change its size from 3 x
    // 2 to 2 x 3 without losing words still to be read.
    QImage image = wordsImage(3, src);
    ::orient(image, image, flip, rot);
    QCOMPARE(image.width(), width);
    COMPARE_WORDS(pixelWords<Words>(image), want);
}

// Flip 5 copies nothing from src, yet the turn still applies to what dst holds: its column 1, 2
// becomes the row 2, 1.
void TestOrientation::orientKeepsDstForUnknownFlip()
{
    const QImage src = wordsImage(2, {1, 2});
    QImage dst = wordsImage(1, {0xFF000001, 0xFF000002});
    ::orient(src, dst, 5, 1);
    COMPARE_WORDS(pixelWords<Words>(dst), Words({0xFF000002, 0xFF000001}));
}

// The one-pass flip and turn give the words and the metadata of QImage's
// mirrored() and transformed(), for every flip, turn and word format.
void TestOrientation::orientEqualsToolkit()
{
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32}) {
        for (const QSize size : {QSize(37, 23), QSize(301, 211), QSize(1, 5)}) {
            QImage src = seededNoise(size.width(), size.height(), 5).convertToFormat(format);
            // The metadata differs from the defaults, and the two resolutions from each other, so
            // a field that is dropped or swapped shows up.
            src.setDotsPerMeterX(1000);
            src.setDotsPerMeterY(2000);
            src.setOffset(QPoint(3, 4));
            src.setText(QStringLiteral("Software"), QStringLiteral("render"));
            src.setColorSpace(QColorSpace::SRgb);
            for (int flip = 0; flip <= 3; ++flip) {
                for (int rot : {0, 1, 2, 3, 4, 7}) {
                    QImage expected = flip == 1 ? src.mirrored(true, false)
                        : flip == 2             ? src.mirrored(false, true)
                        : flip == 0             ? src.copy()
                                                : src;
                    // The matrix stays the identity for 0, 4 and 7, the turns that must leave the
                    // image as the flip made it.
                    QTransform matrix;
                    if (rot >= 1 && rot <= 3)
                        matrix.rotate(90.0 * rot);
                    expected = expected.transformed(matrix, Qt::FastTransformation);
                    // Into nothing, or into an image of the result's size whose
                    // buffer is reused while a copy of it that someone holds is not.
                    QImage actual = flip == 3 ? src : QImage();
                    QImage held;
                    if (flip != 3 && (rot == 1 || rot == 3)) {
                        // Width and height are swapped because the result of a quarter turn has
                        // that shape; the fill makes a pixel left unwritten stand out.
                        actual = QImage(src.height(), src.width(), format);
                        actual.fill(0x12345678u);
                        // Only the 301 x 211 image gets a second holder. The smaller sizes keep a
                        // sole owner, so both the shared and the unshared case run.
                        if (size.width() > 100)
                            held = actual;
                    }
                    const QByteArray heldBytes = imageBytes(held);
                    ::orient(src, actual, flip, rot);
                    QCOMPARE(imageBytes(held), heldBytes);
                    const QString row = QStringLiteral("flip %1 rot %2 %3x%4 format %5")
                                            .arg(flip)
                                            .arg(rot)
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(int(format));
                    QVERIFY2(imageBytes(actual) == imageBytes(expected), qPrintable(row));
                    // For the text only the keys are compared, not their values.
                    QVERIFY2(actual.dotsPerMeterX() == expected.dotsPerMeterX()
                                 && actual.dotsPerMeterY() == expected.dotsPerMeterY()
                                 && actual.offset() == expected.offset()
                                 && actual.textKeys() == expected.textKeys()
                                 && actual.colorSpace() == expected.colorSpace(),
                             qPrintable(row));
                }
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestOrientation)
#include "tst_orientation.moc"
