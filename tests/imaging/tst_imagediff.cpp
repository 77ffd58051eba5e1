// Difference figures and pictures on small images with known answers.
#include "engine/parallelrows.h"
#include "imaging/imagediff.h"
#include "tests/common/imagewords.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

// The three channels differ (16, 32 and 48), so a kernel that swapped or mixed channels would miss
// the expected words. The changed pixels below are small steps from this word: 0xFF102031, for
// example, is one more in blue.
const QRgb kBase = 0xFF102030u;

// A w x h image of kBase with the listed pixels set.
QImage withPixels(int w, int h, const std::vector<std::pair<QPoint, QRgb>>& pixels,
                  QImage::Format format = QImage::Format_RGB32)
{
    // The format must be one with 32-bit words, since the loop below casts each scan line to QRgb.
    // Points must lie inside w x h, because scanLine() and the index are used without a check of
    // the list.
    QImage image = filled(w, h, kBase, format);
    // Words go in raw through scanLine(), so the alpha byte is stored as given. setPixel() on an
    // RGB32 image would force it to 0xFF, and the row about the ignored alpha byte would then test
    // nothing.
    for (const auto& [at, word] : pixels)
        reinterpret_cast<QRgb*>(image.scanLine(at.y()))[at.x()] = word;
    return image;
}

} // namespace

// Qt Test calls the private slots in their order of declaration. A slot ending in _data fills a
// table first, and the slot of the same name then runs once for each row, reading its columns with
// QFETCH.
class TestImageDiff : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void describes();
    void placementCentresTheImages();
    void differencePicture();
    void highlightPicture();
    void sliderReadings_data();
    void sliderReadings();
    void sameFiguresOnAnyThreadCount();
};

void TestImageDiff::figures_data()
{
    QTest::addColumn<QImage>("a");
    QTest::addColumn<QImage>("b");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("identical");
    QTest::addColumn<int>("maxDifference");
    QTest::addColumn<QPoint>("maxAt");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("rmse");
    QTest::addColumn<qint64>("differing");
    QTest::addColumn<qint64>("compared");
    QTest::addColumn<QRect>("region");

    // 4 x 3 pixels of three colour channels make 36 channel values, the divisor of the means
    // below. The pixel counts go by 12 instead, since a pixel counts once however many of its
    // channels differ.
    const QImage plain = filled(4, 3, kBase, QImage::Format_RGB32);
    // With nothing different there is no position to report, so maxAt is (-1, -1) and the region
    // is a null QRect. The copy() gives b a buffer of its own, so equality has to come from the
    // words.
    QTest::newRow("identical") << plain << plain.copy() << 0 << true << 0 << QPoint(-1, -1) << 0.0
                               << 0.0 << qint64(0) << qint64(12) << QRect();
    // 12 pixels of 3 channels: one value of 1.
    QTest::newRow("one pixel by 1")
        << plain << withPixels(4, 3, {{QPoint(2, 1), 0xFF102031u}}) << 0 << false << 1
        << QPoint(2, 1) << 1.0 / 36.0 << std::sqrt(1.0 / 36.0) << qint64(1) << qint64(12)
        << QRect(2, 1, 1, 1);
    // Red goes from 0x10 to 0x13, a difference of 3 in one channel of each pixel. The mean is 12 x
    // 3 / 36 = 1 and the RMSE is the root of 12 x 9 / 36 = 3. All pixels tie for the largest, so
    // the first one, (0, 0), is reported.
    QTest::newRow("all pixels") << plain << filled(4, 3, 0xFF132030u, QImage::Format_RGB32) << 0
                                << false << 3 << QPoint(0, 0) << 1.0 << std::sqrt(3.0) << qint64(12)
                                << qint64(12) << QRect(0, 0, 4, 3);
    // The first largest in scan order; the threshold counts only what is above it.
    QTest::newRow("threshold") << plain
                               << withPixels(4, 3,
                                             {{QPoint(3, 0), 0xFF102033u},
                                              {QPoint(1, 2), 0xFF402030u},
                                              {QPoint(3, 2), 0xFF402030u}})
                               << 3 << false << 48 << QPoint(1, 2) << (3.0 + 48.0 + 48.0) / 36.0
                               << std::sqrt((9.0 + 2304.0 + 2304.0) / 36.0) << qint64(2)
                               << qint64(12) << QRect(1, 2, 3, 1);
    // The colour channels of RGB32 are all there is: its alpha byte is noise.
    QTest::newRow("RGB32 alpha byte ignored")
        << plain << withPixels(4, 3, {{QPoint(0, 0), 0x00102030u}}) << 0 << true << 0
        << QPoint(-1, -1) << 0.0 << 0.0 << qint64(0) << qint64(12) << QRect();
    // With an alpha channel it is compared too: 4 channels.
    QTest::newRow("alpha compared")
        << filled(2, 2, kBase)
        << withPixels(2, 2, {{QPoint(1, 1), 0x80102030u}}, QImage::Format_ARGB32) << 0 << false
        << 0x7F << QPoint(1, 1) << 127.0 / 16.0 << std::sqrt(127.0 * 127.0 / 16.0) << qint64(1)
        << qint64(4) << QRect(1, 1, 1, 1);
    // 2 x 2 centred on 4 x 4 covers A's (1, 1) to (2, 2); positions are A's.
    QTest::newRow("sizes differ") << withPixels(
        4, 4, {{QPoint(0, 0), 0xFFFFFFFFu}, {QPoint(2, 2), 0xFF102038u}})
                                  << filled(2, 2, kBase, QImage::Format_RGB32) << 0 << false << 8
                                  << QPoint(2, 2) << 8.0 / 12.0 << std::sqrt(64.0 / 12.0)
                                  << qint64(1) << qint64(4) << QRect(2, 2, 1, 1);
    // No pixel of the 2 x 2 overlap differs, yet identical is false, because the sizes alone rule
    // it out. The other figures are those of equal images, counted over 4 pixels instead of 16.
    QTest::newRow("sizes differ, overlap equal")
        << filled(4, 4, kBase, QImage::Format_RGB32) << filled(2, 2, kBase, QImage::Format_RGB32)
        << 0 << false << 0 << QPoint(-1, -1) << 0.0 << 0.0 << qint64(0) << qint64(4) << QRect();
}

void TestImageDiff::figures()
{
    QFETCH(QImage, a);
    QFETCH(QImage, b);
    QFETCH(int, threshold);
    QFETCH(bool, identical);
    QFETCH(int, maxDifference);
    QFETCH(QPoint, maxAt);
    QFETCH(double, mean);
    QFETCH(double, rmse);
    QFETCH(qint64, differing);
    QFETCH(qint64, compared);
    QFETCH(QRect, region);

    const KvImageDiff diff = diffImages(a, b, threshold);
    QCOMPARE(diff.identical, identical);
    // The expected flag comes from the inputs, so the table needs no column for it.
    QCOMPARE(diff.sizesDiffer, a.size() != b.size());
    QCOMPARE(diff.maxDifference, maxDifference);
    QCOMPARE(diff.maxAt, maxAt);
    // QCOMPARE allows doubles a small relative error, which the divisions and roots in the table
    // need. Against an expected 0.0 that margin vanishes, so the rows without differences demand
    // exactly zero.
    QCOMPARE(diff.meanAbsolute, mean);
    QCOMPARE(diff.rmse, rmse);
    QCOMPARE(diff.differingPixels, differing);
    QCOMPARE(diff.comparedPixels, compared);
    // The share is taken over the compared pixels, not over the whole of a or b. Each row of the
    // table compares at least 4 pixels, so this never divides by zero.
    QCOMPARE(diff.differingShare, double(differing) / double(compared));
    QCOMPARE(diff.changedRegion, region);
    // An RMSE of zero would put a zero under 255 in the PSNR formula, so such rows must report
    // positive infinity. The row with different sizes and an equal overlap takes this branch too.
    if (rmse == 0.0)
        QVERIFY(std::isinf(diff.psnr) && diff.psnr > 0);
    else
        QCOMPARE(diff.psnr, 20.0 * std::log10(255.0 / rmse));
}

void TestImageDiff::describes()
{
    const QImage plain = filled(4, 3, kBase, QImage::Format_RGB32);
    QCOMPARE(describeImageDiff(diffImages(plain, plain)), QStringLiteral("Identical"));
    // One blue step in 36 values gives the figures in the text: 1 / 36 = 0.028, its root 0.167,
    // and 20 x log10(255 x 6) = 63.69 dB. One pixel of 12 is 8.333%.
    const QImage one = withPixels(4, 3, {{QPoint(2, 1), 0xFF102031u}});
    QCOMPARE(describeImageDiff(diffImages(plain, one)),
             QStringLiteral("largest difference 1 at (2, 1); mean 0.028; RMSE 0.167; PSNR 63.69 "
                            "dB; 1 of 12 pixels differ (8.333%); changed region (2, 1) to (2, 1), "
                            "1 × 1"));
    QCOMPARE(describeImageDiff(diffImages(filled(4, 4, kBase, QImage::Format_RGB32),
                                          filled(2, 2, kBase, QImage::Format_RGB32))),
             QStringLiteral("Sizes differ (4 × 4 and 2 × 2), compared over the 2 × 2 overlap: no "
                            "pixel differs"));
    // 16-bit inputs that round to the same bytes are identical only
    // at 8 bits, and say so.
    QImage deep(2, 1, QImage::Format_RGBA64);
    // 0x1212 is exactly 0x12 x 257, the 16-bit form of byte 0x12. The 0x1220 set in the other
    // image is 18.05 x 257 and rounds to the same byte, and so do its green and blue.
    deep.setPixelColor(0, 0, QColor::fromRgba64(0x1212, 0x5656, 0x9A9A, 0xFFFF));
    deep.setPixelColor(1, 0, QColor::fromRgba64(0, 0, 0, 0xFFFF));
    QImage lower = deep.copy();
    lower.setPixelColor(0, 0, QColor::fromRgba64(0x1220, 0x5660, 0x9AA0, 0xFFFF));
    QCOMPARE(describeImageDiff(diffImages(deep, lower)), QStringLiteral("Identical at 8 bits"));
    // One deep input is enough to set the flag, here the second. The 8-bit grey conversion on the
    // next line must leave it unset, so the flag follows the depth of the format and not the fact
    // that the formats differ.
    QVERIFY(diffImages(plain, plain.convertToFormat(QImage::Format_Grayscale16)).deeperThan8Bits);
    QVERIFY(!diffImages(plain, plain.convertToFormat(QImage::Format_Grayscale8)).deeperThan8Bits);
    // Nothing in common at all.
    const KvImageDiff none = diffImages(plain, QImage());
    // An empty overlap has no differing pixel either, so identical needs a rule of its own here:
    // with nothing compared it must be false.
    QVERIFY(!none.identical);
    QCOMPARE(none.comparedPixels, qint64(0));
}

void TestImageDiff::placementCentresTheImages()
{
    // As the Compare view: 100 x 50 and 50 x 100 on a 100 x 100 canvas.
    const KvDiffPlacement place = diffPlacement(QSize(100, 50), QSize(50, 100));
    QCOMPARE(place.canvas, QSize(100, 100));
    QCOMPARE(place.offsetA, QPoint(0, 25));
    QCOMPARE(place.offsetB, QPoint(25, 0));
    QCOMPARE(place.overlap, QRect(25, 25, 50, 50));
    QVERIFY(diffPlacement(QSize(3, 3), QSize(0, 0)).overlap.isEmpty());
}

void TestImageDiff::differencePicture()
{
    // The second pixel is darker in a and the third is brighter, so the expected words hold only
    // if the difference is absolute. The two images also have different formats, and the result
    // must be opaque all the same.
    const QImage a = withPixels(3, 1, {{QPoint(1, 0), 0xFF000000u}, {QPoint(2, 0), 0xFF0000F0u}});
    const QImage b = withPixels(3, 1, {{QPoint(0, 0), 0xFF112233u}, {QPoint(2, 0), 0xFF0000E0u}},
                                QImage::Format_ARGB32);
    COMPARE_WORDS(storedWords(differenceImage(a, b, 1)),
                  std::vector<QRgb>({0xFF010203u, 0xFF102030u, 0xFF000010u}));
    // The gain multiplies, and stops at 255.
    COMPARE_WORDS(storedWords(differenceImage(a, b, 16)),
                  std::vector<QRgb>({0xFF102030u, 0xFFFFFFFFu, 0xFF0000FFu}));
    // Over the overlap only.
    QCOMPARE(differenceImage(filled(4, 4, kBase), filled(2, 1, kBase), 1).size(), QSize(2, 1));
}

void TestImageDiff::highlightPicture()
{
    const QImage a = withPixels(3, 1, {{QPoint(1, 0), 0xFFFFFFFFu}});
    const QImage b = withPixels(3, 1, {{QPoint(1, 0), 0xFFFFFFFAu}, {QPoint(2, 0), 0xFF102040u}});
    // qGray(kBase) is (16 x 11 + 32 x 16 + 48 x 5) / 32 = 29, and half of it is 14. That is the
    // shade of a pixel that is not highlighted; the white pixel likewise becomes 255 / 2 = 127.
    const int grey = qGray(kBase) / 2;
    const QRgb dim = qRgb(grey, grey, grey);
    // Differences of 5 and 16: a threshold of 5 lets the first pass.
    COMPARE_WORDS(storedWords(highlightImage(a, b, 5)),
                  std::vector<QRgb>({dim, qRgb(127, 127, 127), kHighlightColour}));
    COMPARE_WORDS(storedWords(highlightImage(a, b, 0)),
                  std::vector<QRgb>({dim, kHighlightColour, kHighlightColour}));
    // A difference of 16 is not above a threshold of 16, so the last pixel is dimmed too. Its grey
    // is 14, taken from a's colour; b's 0xFF102040 would give 31 / 2 = 15.
    COMPARE_WORDS(storedWords(highlightImage(a, b, 16)),
                  std::vector<QRgb>({dim, qRgb(127, 127, 127), dim}));
}

void TestImageDiff::sliderReadings_data()
{
    QTest::addColumn<float>("slider");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("threshold");
    // The thresholds agree with the slider times 64, truncated: 0.15 gives 9.6 and reads 9, 0.9
    // gives 57.6 and reads 57. The gains are powers of two, and 64 is reached before the end of
    // the slider.
    QTest::newRow("0") << 0.0f << 1 << 0;
    QTest::newRow("0.15") << 0.15f << 2 << 9;
    QTest::newRow("0.5") << 0.5f << 8 << 32;
    QTest::newRow("0.9") << 0.9f << 64 << 57;
    QTest::newRow("1") << 1.0f << 64 << 64;
}

void TestImageDiff::sliderReadings()
{
    QFETCH(float, slider);
    QFETCH(int, gain);
    QFETCH(int, threshold);
    QCOMPARE(differenceGain(slider), gain);
    QCOMPARE(highlightThreshold(slider), threshold);
}

void TestImageDiff::sameFiguresOnAnyThreadCount()
{
    // Large enough to be split; sparse changes, two of them tying for the
    // largest, in different bands.
    QRandomGenerator random(7);
    QImage a(301, 257, QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            a.setPixel(x, y, random.generate() | 0xFF000000u);
    QImage b = a.copy();
    // The XOR with 1 to 63 touches only the low six bits of blue, so these changes stay at 63 or
    // less. A pixel may be drawn twice, so 500 is an upper limit on how many change.
    for (int i = 0; i < 500; ++i) {
        const int x = random.bounded(b.width());
        const int y = random.bounded(b.height());
        b.setPixel(x, y, b.pixel(x, y) ^ (random.bounded(1, 64)));
    }
    // Built from a's pixel and not from b's, so a random change already made at this place is
    // replaced and does not mix in.
    b.setPixel(250, 200, a.pixel(250, 200) ^ 0xFF);
    b.setPixel(10, 240, a.pixel(10, 240) ^ 0xFF);
    const auto words = [](const QImage& image) { return storedWords(image); };

    setThreadCount(1);
    const KvImageDiff one = diffImages(a, b, 3);
    const std::vector<QRgb> differenceOne = words(differenceImage(a, b, 4));
    const std::vector<QRgb> highlightOne = words(highlightImage(a, b, 3));
    setThreadCount(7);
    const KvImageDiff seven = diffImages(a, b, 3);
    const std::vector<QRgb> differenceSeven = words(differenceImage(a, b, 4));
    const std::vector<QRgb> highlightSeven = words(highlightImage(a, b, 3));
    // The thread count is global, and a failing check returns from the slot at once. Resetting it
    // before the first check keeps the seven threads from leaking into whatever runs next.
    setThreadCount(0);

    // Guards the comparisons below: if the images were equal by mistake, two sets of zero figures
    // would agree and prove nothing.
    QVERIFY(one.maxDifference > 0);
    QCOMPARE(seven.maxDifference, one.maxDifference);
    QCOMPARE(seven.maxAt, one.maxAt);
    QCOMPARE(seven.meanAbsolute, one.meanAbsolute);
    QCOMPARE(seven.rmse, one.rmse);
    QCOMPARE(seven.differingPixels, one.differingPixels);
    QCOMPARE(seven.changedRegion, one.changedRegion);
    QVERIFY(differenceSeven == differenceOne);
    QVERIFY(highlightSeven == highlightOne);
}

QTEST_GUILESS_MAIN(TestImageDiff)
#include "tst_imagediff.moc"
