// The histogram record, the histograms of images, the levels curve and the
// levels stage.
#include "imaging/histogramdata.h"
#include "imaging/levelmeasure.h"
#include "imaging/levels.h"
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

// Checks how images are counted into histograms and how the levels curve, built from such a
// histogram, changes pixels and the histograms shown for them. Qt Test runs the private slots in
// order, calling a slot once per row of the _data slot with its name. The image tests share one
// path: build an image from words, count it with histogramOf, pass that histogram to levelsAdjust,
// then compare words or bins. The count has to come first, because the curve takes its output ends
// from the lowest and highest occupied positions. Calls written with a leading :: reach the global
// functions that the slots of the same name would otherwise hide.
class TestLevels : public QObject
{
    Q_OBJECT

private slots:
    void histogramRecord();
    void valueAt_data();
    void valueAt();
    void histogramOf_data();
    void histogramOf();
    void histogramOfCountsEachPixelsBin();
    void levelsCurve_data();
    void levelsCurve();
    void levelsAdjust_data();
    void levelsAdjust();
    void levelsHistograms();
    void levelsAtDefaultsKeepPrimaries();
    void outputRangeAtDefaults_data();
    void outputRangeAtDefaults();
};

void TestLevels::histogramRecord()
{
    // The fill value reaches the statistics without a call to updateStats: equal bins give the
    // same minimum and maximum, and the positions span 0 to 1.
    KvHistogramData h(4, 2.0f);
    QCOMPARE(h.binCount(), 4);
    QCOMPARE(h.minCount(), 2.0f);
    QCOMPARE(h.maxCount(), 2.0f);
    QCOMPARE(h.lowPos(), 0.0f);
    QCOMPARE(h.highPos(), 1.0f);
    QCOMPARE(h.midPos(), 0.5f);

    // Writes at index -1 and at index 4, one past the end, must change nothing. The comparison of
    // all four bins below would show a stray write.
    h.setBin(-1, 9.0f);
    h.setBin(4, 9.0f);
    h.addToBin(4, 9.0f);
    h.setBin(1, 0.5f);
    // Adds to the fill value instead of replacing it: 2 + 3 = 5.
    h.addToBin(2, 3.0f);
    QCOMPARE(QVector<float>(h.bins(), h.bins() + 4), QVector<float>({2.0f, 0.5f, 5.0f, 2.0f}));
    // The bins become 0, 0.5, 5 and 0.9. Counts below 1 do not make a bin occupied, so bin 2 is
    // both the lowest and the highest, at 2 / (4 - 1).
    h.setBin(0, 0.0f);
    h.setBin(3, 0.9f);
    h.updateStats();
    QCOMPARE(h.minCount(), 0.0f);
    QCOMPARE(h.maxCount(), 5.0f);
    QCOMPARE(h.lowPos(), 2.0f / 3.0f);
    QCOMPARE(h.highPos(), 2.0f / 3.0f);

    // A copy owns its bins.
    KvHistogramData copy = h;
    copy.setBin(2, 7.0f);
    QCOMPARE(h.bin(2), 5.0f);
    QVERIFY(copy != h);
    copy = h;
    QVERIFY(copy == h);

    // Clearing puts highPos back to 1. That differs from counting an empty image, which leaves the
    // two positions crossed.
    h.clear();
    QCOMPARE(h.bin(2), 0.0f);
    QCOMPARE(h.maxCount(), 0.0f);
    QCOMPARE(h.highPos(), 1.0f);

    // Growing from 4 to 256 bins fills them with the given value, and the maximum follows without
    // updateStats.
    h.resize(256, 1.0f);
    QCOMPARE(h.binCount(), 256);
    QCOMPARE(h.bin(255), 1.0f);
    QCOMPARE(h.maxCount(), 1.0f);
}

void TestLevels::valueAt_data()
{
    // Positions scale by 255, the last index, and round to the nearest bin: 0.5 x 255 = 127.5
    // reads bin 128, and 1.0 reads bin 255 rather than running past the end.
    QTest::addColumn<float>("pos");
    QTest::addColumn<int>("value");
    // Bin i holds i + 0.75, so the truncated value names the bin read.
    QTest::newRow("0.5 reads bin 128") << 0.5f << 128;
    QTest::newRow("0.0") << 0.0f << 0;
    QTest::newRow("1.0") << 1.0f << 255;
    QTest::newRow("just below") << -0.001f << 0;
    QTest::newRow("outside below") << -0.5f << 0;
    // 1.01 x 255 is about 257.6, beyond the last bin, so the result is 0 and not the last bin's
    // value.
    QTest::newRow("outside above") << 1.01f << 0;
    // NaN has no bin, and converting it to an integer is undefined in C++, so it needs a defined
    // answer of its own: 0.
    QTest::newRow("NaN") << kNaN << 0;
}

void TestLevels::valueAt()
{
    QFETCH(float, pos);
    QFETCH(int, value);
    KvHistogramData h;
    for (int i = 0; i < 256; ++i)
        h.setBin(i, float(i) + 0.75f);
    QCOMPARE(h.valueAt(pos), value);
}

void TestLevels::histogramOf_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("occupied");
    QTest::addColumn<float>("lowPos");
    QTest::addColumn<float>("highPos");
    const QImage blackWhite = wordsImage(2, {0xFF000000, 0xFFFFFFFF});
    QTest::newRow("black and white, Value")
        << blackWhite << int(LevelValue) << QVector<int>({0, 255}) << 0.0f << 1.0f;
    // With no occupied bin the positions cross: the lowest sits one past the end at 256 / 255 and
    // the highest one before the start at -1 / 255. Code that uses them must cope with low above
    // high.
    QTest::newRow("empty image") << QImage() << int(LevelValue) << QVector<int>() << 256.0f / 255.0f
                                 << -1.0f / 255.0f;
    // QColor reports hue -1 for a colour without hue. Such pixels are still counted, in bin 0,
    // which they share with red.
    QTest::newRow("grey hue lands in bin 0")
        << wordsImage(1, {0xFF808080}) << int(LevelHue) << QVector<int>({0}) << 0.0f << 0.0f;
    // Blue is hue 240, two thirds of the way round the circle, and two thirds of 255 is 170.
    QTest::newRow("blue hue") << wordsImage(1, {0xFF0000FF}) << int(LevelHue) << QVector<int>({170})
                              << 170.0f / 255.0f << 170.0f / 255.0f;
    // A weighted sum that rounds to slightly more than 1 must still land in the last bin.
    QTest::newRow("white luminance above 1") << wordsImage(1, {0xFFFFFFFF}) << int(LevelLuminance)
                                             << QVector<int>({255}) << 1.0f << 1.0f;
    // Blue alone weighs 0.114, and 0.114 x 255 = 29.07 gives bin 29. An id of -3 therefore takes
    // the luminance path.
    QTest::newRow("unknown id is luminance")
        << wordsImage(1, {0xFF0000FF}) << -3 << QVector<int>({29}) << 29.0f / 255.0f
        << 29.0f / 255.0f;
    QTest::newRow("RGB Low") << wordsImage(1, {0xFF804020}) << int(LevelRgbLow)
                             << QVector<int>({32}) << 32.0f / 255.0f << 32.0f / 255.0f;
    QTest::newRow("RGB High") << wordsImage(1, {0xFF804020}) << int(LevelRgbHigh)
                              << QVector<int>({128}) << 128.0f / 255.0f << 128.0f / 255.0f;
    // (128 + 64 + 32) / 3 = 74.67 lands in bin 74: the fraction is dropped, not rounded.
    QTest::newRow("average") << wordsImage(1, {0xFF804020}) << int(LevelRgbAverage)
                             << QVector<int>({74}) << 74.0f / 255.0f << 74.0f / 255.0f;
    // HSV saturation is (128 - 32) / 128 = 0.75, and 0.75 x 255 = 191.25 gives bin 191.
    QTest::newRow("saturation") << wordsImage(1, {0xFF804020}) << int(LevelSaturation)
                                << QVector<int>({191}) << 191.0f / 255.0f << 191.0f / 255.0f;
    QTest::newRow("green") << wordsImage(1, {0xFF804020}) << int(LevelGreen) << QVector<int>({64})
                           << 64.0f / 255.0f << 64.0f / 255.0f;
}

void TestLevels::histogramOf()
{
    QFETCH(QImage, image);
    QFETCH(int, type);
    QFETCH(QVector<int>, occupied);
    QFETCH(float, lowPos);
    QFETCH(float, highPos);
    // The bins start at 5 so that a count added to old contents, or a bin left unwritten, would
    // fail the comparison.
    KvHistogramData h(256, 5.0f);
    ::histogramOf(image, type, h);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(h.bin(i), occupied.contains(i) ? 1.0f : 0.0f);
    QCOMPARE(h.lowPos(), lowPos);
    QCOMPARE(h.highPos(), highPos);
    // At most two of the 256 bins are occupied in these rows, so the minimum is 0 throughout.
    QCOMPARE(h.minCount(), 0.0f);
    QCOMPARE(h.maxCount(), occupied.isEmpty() ? 0.0f : 1.0f);
    QCOMPARE(h.midPos(), 0.5f);
}

void TestLevels::levelsCurve_data()
{
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("mid");
    QTest::addColumn<float>("max");
    // lo and hi are bin numbers of the histogram's occupied ends. The curve's output ends are L =
    // lo / 255 and H = hi / 255, so 51 and 204 stand for 0.2 and 0.8.
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("expected");
    // Inputs outside min to max go to 0 and 1, not to L and H.
    QTest::newRow("below min") << 0.2f << 0.5f << 0.8f << 0 << 255 << 0.1f << 0.0f;
    QTest::newRow("above max") << 0.2f << 0.5f << 0.8f << 0 << 255 << 0.9f << 1.0f;
    QTest::newRow("min goes to L") << 0.2f << 0.5f << 0.8f << 51 << 204 << 0.2f << 0.2f;
    QTest::newRow("mid goes to M") << 0.2f << 0.5f << 0.8f << 51 << 204 << 0.5f << 0.5f;
    QTest::newRow("max goes to H") << 0.2f << 0.5f << 0.8f << 51 << 204 << 0.8f << 0.8f;
    QTest::newRow("lower branch") << 0.0f << 0.5f << 1.0f << 0 << 255 << 0.25f << 0.25f;
    // Above mid the curve runs from M = 0.5 to H: 0.5 + (0.75 - 0.5) / (1 - 0.5) x (0.8 - 0.5) =
    // 0.65.
    QTest::newRow("upper branch") << 0.0f << 0.5f << 1.0f << 51 << 204 << 0.75f << 0.65f;
    // The upper branch has no width here, so its slope would divide by zero. The result has to be
    // H itself.
    QTest::newRow("mid equals max gives H") << 0.0f << 0.8f << 0.8f << 0 << 204 << 0.8f << 0.8f;
    // With the limits swapped, 0.5 is both below min and above max. The test against min wins and
    // gives 0. At 0.8 the input is no longer below min, so the test against max gives 1.
    QTest::newRow("min above max, below min") << 0.8f << 0.5f << 0.2f << 0 << 255 << 0.5f << 0.0f;
    QTest::newRow("min above max, at min") << 0.8f << 0.5f << 0.2f << 0 << 255 << 0.8f << 1.0f;
    QTest::newRow("NaN") << 0.0f << 0.5f << 1.0f << 0 << 255 << kNaN << kNaN;
}

void TestLevels::levelsCurve()
{
    QFETCH(float, min);
    QFETCH(float, mid);
    QFETCH(float, max);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(float, x);
    QFETCH(float, expected);
    const KvLevelsCurve curve(min, mid, max, histogramSpanning(lo, hi));
    const float t = curve.map(x);
    // NaN never equals itself under ==, so the NaN row asks for NaN directly.
    if (std::isnan(expected))
        QVERIFY(std::isnan(t));
    else
        QCOMPARE(t, expected);
}

void TestLevels::levelsAdjust_data()
{
    QTest::addColumn<Words>("pixels");
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("mid");
    QTest::addColumn<float>("max");
    QTest::addColumn<Words>("expected");
    // Black and white are in most rows to pin the histogram's ends at 0 and 1, which makes L = 0
    // and H = 1 and leaves the limits to decide the result.
    const quint32 black = 0xFF000000, white = 0xFFFFFFFF;
    // Zero measures keep their colour instead of turning black.
    QTest::newRow("RGB Low, pure red stays red")
        << Words({black, white, 0xFFFF0000}) << int(LevelRgbLow) << 0.0f << 0.5f << 1.0f
        << Words({black, white, 0xFFFF0000});
    // Hue 359 (0xFFFF0004) makes highPos 1, so the curve is the identity.
    QTest::newRow("hue, red stays red")
        << Words({black, white, 0xFFFF0000, 0xFFFF0004}) << int(LevelHue) << 0.0f << 0.5f << 1.0f
        << Words({black, white, 0xFFFF0000, 0xFFFF0004});
    QTest::newRow("Value, black stays black")
        << Words({black, white, 0xFF808080}) << int(LevelValue) << 0.0f << 0.5f << 1.0f
        << Words({black, white, 0xFF808080});
    // White's red lies above the maximum of 0.5 and goes to 1, which it already is. The last
    // pixel's red is 0, so its green and blue must come through untouched.
    QTest::newRow("Red, zero red keeps pixel")
        << Words({black, white, 0xFF0040C0}) << int(LevelRed) << 0.0f << 0.5f << 0.5f
        << Words({black, white, 0xFF0040C0});
    // Mid point equal to maximum: the pixel at that value goes to the top.
    QTest::newRow("mid = max = 0.8") << Words({black, white, 0xFFCCCCCC}) << int(LevelValue) << 0.0f
                                     << 0.8f << 0.8f << Words({black, white, white});
    // Without white, H is 200 / 255 = 0.784. The curve gives 0.5 + (0.784 - 0.5) / 0.5 x (0.784 -
    // 0.5) = 0.662, and 0.662 x 255 = 168.7 truncates to 168.
    QTest::newRow("brightest 200 compressed to 168")
        << Words({black, 0xFFC8C8C8}) << int(LevelValue) << 0.0f << 0.5f << 1.0f
        << Words({black, 0xFFA8A8A8});
    // 224 x (1 / (224 / 255)) truncates to 254.
    QTest::newRow("min above max")
        << Words({black, white, 0xFF404040, 0xFFE0E0E0}) << int(LevelValue) << 0.8f << 0.5f << 0.2f
        << Words({black, white, black, 0xFFFEFEFE});
    // Red is 128 / 255 = 0.502, just above the maximum, and becomes 255. A single channel type
    // leaves green, blue and alpha alone.
    QTest::newRow("Red above max, keeps alpha")
        << Words({black, white, 0x80804020}) << int(LevelRed) << 0.0f << 0.25f << 0.5f
        << Words({black, white, 0x80FF4020});
    // The average lies below mid, where the curve is 0.5 / 0.25 = 2 times the input, so 64, 32 and
    // 16 double to 128, 64 and 32.
    QTest::newRow("average scales all channels")
        << Words({black, white, 0xC0402010}) << int(LevelRgbAverage) << 0.0f << 0.25f << 1.0f
        << Words({black, white, 0xC0804020});
    // A maximum of 2 is accepted: saturation 1 maps to 0.5 + 0.5 / 1.5 x 0.5 = 0.667, or 170. Red
    // at that saturation has green and blue at 255 x (1 - 0.667) = 85.
    QTest::newRow("saturation 255 to 170")
        << Words({black, white, 0xFFFF0000}) << int(LevelSaturation) << 0.0f << 0.5f << 2.0f
        << Words({black, white, 0xFFFF5555});
    // Luminance 0.502 maps to 0.668, a ratio of 1.331. The excess 0.331 x 255 = 84.3 is split by
    // the weights 0.299, 0.587 and 0.114 and added: 128 + 25, 49 and 9. Grey therefore does not
    // stay grey.
    QTest::newRow("luminance adds weighted offset")
        << Words({black, white, 0xFF808080}) << int(LevelLuminance) << 0.0f << 0.25f << 1.0f
        << Words({black, white, 0xFF99B189});
    // Red lands on 190.0 exactly only with e x 0.299 formed in double.
    QTest::newRow("luminance sums in double")
        << Words({black, white, 0xFF8B6963}) << int(LevelLuminance) << 0.0f << 0.1f << 0.8f
        << Words({black, white, 0xFFBECD76});
    QTest::newRow("empty image") << Words() << int(LevelValue) << 0.0f << 0.5f << 1.0f << Words();
}

void TestLevels::levelsAdjust()
{
    QFETCH(Words, pixels);
    QFETCH(int, type);
    QFETCH(float, min);
    QFETCH(float, mid);
    QFETCH(float, max);
    QFETCH(Words, expected);
    WarningCounter warnings;
    QImage image = wordsImage(pixels.size(), pixels);
    KvHistogramData source, levels, display;
    ::histogramOf(image, type, source);
    ::levelsAdjust(image, type, min, mid, max, source, levels, display);
    COMPARE_WORDS(pixelWords<Words>(image), expected);
    // Qt reports misuse such as reading a row of a null image as a warning, so the empty row must
    // pass without one.
    QCOMPARE(warnings.count(), 0);
}

void TestLevels::levelsHistograms()
{
    KvHistogramData source;
    source.setBin(0, 2.0f);
    source.setBin(128, 5.0f);
    source.setBin(255, 1.0f);
    source.updateStats();
    // Both outputs start with wrong contents, and display with the wrong size too, so the call has
    // to resize and overwrite them.
    KvHistogramData levels(256, 9.0f), display(16, 3.0f);
    // A null image is enough here: the output histograms are computed from source, not by counting
    // pixels again.
    QImage none;
    // At the defaults with L = 0 and H = 1 the remap is the identity.
    ::levelsAdjust(none, LevelValue, 0.0f, 0.5f, 1.0f, source, levels, display);
    QVERIFY(levels == source);
    QVERIFY(display == levels);

    // Minimum above maximum: everything below 0.8 reads bin 0, the rest bin 255.
    ::levelsAdjust(none, LevelValue, 0.8f, 0.5f, 0.2f, source, levels, display);
    for (int i = 0; i <= 203; ++i)
        QCOMPARE(levels.bin(i), 2.0f);
    // Bin 204 is left out because 204 / 255 is exactly the minimum of 0.8, where float rounding
    // decides the side.
    for (int i = 205; i < 256; ++i)
        QCOMPARE(levels.bin(i), 1.0f);
    // No output bin reads source bin 128, so its count of 5 disappears and the maximum falls to 2.
    QCOMPARE(levels.maxCount(), 2.0f);
    QCOMPARE(levels.lowPos(), 0.0f);
    QCOMPARE(levels.highPos(), 1.0f);
    QVERIFY(display == levels);
    QVERIFY(source.bin(128) == 5.0f);

    // Bin 51 sits at 51 x float(1 / 255) = 0.200000018, just above a
    // maximum of 0.2, so it reads bin 255 (empty) rather than H's bin 200
    // (51 / 255.0f would be 0.2 exactly).
    KvHistogramData twoBins;
    twoBins.setBin(0, 3.0f);
    twoBins.setBin(200, 7.0f);
    twoBins.updateStats();
    ::levelsAdjust(none, LevelValue, 0.0f, 0.1f, 0.2f, twoBins, levels, display);
    QCOMPARE(levels.bin(51), 0.0f);
    QCOMPARE(levels.bin(0), 3.0f);
}

// At the defaults, with black and white present, every type but
// luminance leaves the image as it is (pixels that survive QColor's HSV
// round trip for the HSV types, with hue 359 present so that highPos is 1).
void TestLevels::levelsAtDefaultsKeepPrimaries()
{
    const Words primaries = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00,
                             0xFF0000FF, 0xFF808080, 0x40FFFF00, 0xFFFF0004};
    const Words mixed = {0xFF000000, 0xFFFFFFFF, 0xFF804020, 0xFF123456, 0x80C0A0E0, 0xFF010203};
    for (int type = 0; type <= 8; ++type) {
        // The HSV types start at LevelHue and need the colours that survive the round trip. The
        // other types work on the channels directly and can take arbitrary colours.
        const Words& pixels = type >= LevelHue ? primaries : mixed;
        QImage image = wordsImage(pixels.size(), pixels);
        KvHistogramData source, levels, display;
        ::histogramOf(image, type, source);
        ::levelsAdjust(image, type, 0.0f, 0.5f, 1.0f, source, levels, display);
        COMPARE_WORDS(pixelWords<Words>(image), pixels);
    }
}

namespace {

// Noise whose channels keep clear of 0 and 255, alpha random: an image whose
// histogram reaches neither end for any type.
QImage midtoneNoise()
{
    // The scaling below maps 0 to 30 and 255 to 30 + 191 = 221, in integer arithmetic.
    QImage image = seededNoise(61, 5, 33, true);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgba(30 + qRed(p) * 3 / 4, 30 + qGreen(p) * 3 / 4, 30 + qBlue(p) * 3 / 4,
                           qAlpha(p));
        }
    }
    return image;
}

} // namespace

// At the default min, mid and max the full range leaves every pixel of
// every type as it was; the source range draws an image that reaches
// neither end toward the middle.
void TestLevels::outputRangeAtDefaults_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("range");
    QTest::addColumn<Words>("expected"); // empty: the image's own words

    const QImage flat = wordsImage(3, Words(3, 0xFFC86432)); // 200, 100, 50
    // The value 200 maps to 168.7 as in the compressed row of levelsAdjust_data, and the ratio
    // 0.843 scales all three channels: 168, 84 and 42.
    QTest::newRow("flat, source range, value")
        << flat << int(LevelValue) << int(LevelsSourceRange) << Words(3, 0xFFA8542A);
    const QImage images[] = {flat, midtoneNoise(), renderLike(120, 80)};
    const char* const names[] = {"flat", "midtone noise", "render"};
    // The full range sets the output ends to 0 and 1 whatever the image holds, so the default
    // curve is the identity even for these images.
    for (int i = 0; i < 3; ++i) {
        for (int type = LevelRgbAverage; type <= LevelLuminance; ++type)
            QTest::addRow("%s, full range, type %d", names[i], type)
                << images[i] << type << int(LevelsFullRange) << Words();
    }
}

void TestLevels::outputRangeAtDefaults()
{
    QFETCH(QImage, image);
    QFETCH(int, type);
    QFETCH(int, range);
    QFETCH(Words, expected);

    // The words must be copied before levelsAdjust runs, since it changes the image in place.
    if (expected.isEmpty())
        expected = pixelWords<Words>(image);
    KvHistogramData source, levels, display;
    ::histogramOf(image, type, source);
    ::levelsAdjust(image, type, KvLevelsCurve(0.0f, 0.5f, 1.0f, source, range), source, levels,
                   display);
    COMPARE_WORDS(pixelWords<Words>(image), expected);
    // Under the source range the curve is not the identity for such an image, so its histogram may
    // differ from the source's.
    if (range == LevelsFullRange) {
        // The histogram the graph shows is the source's as well.
        QVERIFY(std::equal(source.bins(), source.bins() + source.binCount(), levels.bins()));
    }
}

// Every histogram type counts each pixel in the bin its measure gives one
// pixel at a time, alpha and runs included.
void TestLevels::histogramOfCountsEachPixelsBin()
{
    const QImage images[] = {seededNoise(509, 131, 31), seededNoise(67, 3, 32, true),
                             renderLike(300, 200)};
    for (int type = -1; type <= 9; ++type) {
        for (const QImage& image : images) {
            // Float counts are exact here: the largest image has 509 x 131 = 66679 pixels, far
            // below 2^24, where adding 1 to a float stops working. The vectors can therefore be
            // compared with ==.
            std::vector<float> expected(256, 0.0f);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dispatchLevelType(type, [&](auto tag) {
                        // measureOfPixel takes the type as a template argument, so the dispatch
                        // hands the run-time id over as a tag whose value is a compile-time
                        // constant.
                        constexpr int t = decltype(tag)::value;
                        expected[size_t(binOf(measureOfPixel<t>(image.pixel(x, y))))] += 1.0f;
                    });
            KvHistogramData actual;
            ::histogramOf(image, type, actual);
            // These loops have no data rows to name a failure, so the message carries the type and
            // the image size.
            QVERIFY2(std::vector<float>(actual.bins(), actual.bins() + 256) == expected,
                     qPrintable(QStringLiteral("type %1, %2 x %3")
                                    .arg(type)
                                    .arg(image.width())
                                    .arg(image.height())));
        }
    }
}

// QImage and QColor need no window system, so the guiless main is enough. The moc include has to
// follow because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestLevels)
#include "tst_levels.moc"
