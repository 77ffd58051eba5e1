// The colour, brightness and alpha stages against their formulas, word for
// word, on small images built in code.
#include "imaging/blend.h"
#include "imaging/coloradjust.h"
#include "imaging/histogramdata.h"
#include "imaging/levels.h"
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
Q_DECLARE_METATYPE(KvBlendSettings)

class TestStages : public QObject
{
    Q_OBJECT

private slots:
    void colorAdjust_data();
    void colorAdjust();
    void colorAdjustOtherTypeLeavesImage();
    void reuseBlankLikeKeepsOnlyAnUnsharedBuffer();
    void brightAdjust_data();
    void brightAdjust();
    void alphaSurvivesStages();
    void restoreAlphaCoversOverlapOnly();
    void fusedStagesGiveTheSameWords_data();
    void fusedStagesGiveTheSameWords();
    void rgb32RowsReadOpaque();
    void premultipliedReadsPlainWords();
    void emptyImagesGiveEmptyResults();
    void pixelsDependOnThemselvesOnly();
};

// Type 0 multiplies red, green and blue by c1, c2 and c3; type 1 does the same to hue, saturation
// and value. Products are truncated and brought into range, and the result is opaque.
void TestStages::colorAdjust_data()
{
    QTest::addColumn<quint32>("pixel");
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("c1");
    QTest::addColumn<float>("c2");
    QTest::addColumn<float>("c3");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("RGB red x2 clamps 256")
        << 0xFF804020u << 0 << 2.0f << 1.0f << 1.0f << 0xFFFF4020u;
    // 10 * 1.15 = 11.5 gives 0x0B and 10 * 0.55 = 5.5 gives 0x05; rounding would give 0x0C and
    // 0x06.
    QTest::newRow("RGB truncates") << 0xFF0A0A0Au << 0 << 1.15f << 0.55f << 0.0f << 0xFF0B0500u;
    QTest::newRow("RGB writes opaque") << 0x40804020u << 0 << 1.0f << 1.0f << 0.5f << 0xFF804010u;
    QTest::newRow("RGB negative factor")
        << 0xFF804020u << 0 << -1.0f << 1.0f << 1.0f << 0xFF004020u;
    // Hue 0 stays 0 under any finite factor, so doubling it leaves pure red.
    QTest::newRow("HSV red hue 0 x2") << 0xFFFF0000u << 1 << 2.0f << 1.0f << 1.0f << 0xFFFF0000u;
    QTest::newRow("HSV hue 200 x2 wraps to 40")
        << 0xFF00AAFFu << 1 << 2.0f << 1.0f << 1.0f << 0xFFFFAA00u;
    // A grey has hue -1, and doubling that as a number would give -2, which hsvToRgb() turns into
    // black. The mark for no hue must therefore survive the factor.
    QTest::newRow("HSV grey stays grey") << 0xFF808080u << 1 << 2.0f << 1.0f << 1.0f << 0xFF808080u;
    QTest::newRow("HSV grey, saturation x3")
        << 0xFF808080u << 1 << 1.0f << 3.0f << 1.0f << 0xFF808080u;
    QTest::newRow("HSV value x3 clamps") << 0xFF400000u << 1 << 1.0f << 1.0f << 3.0f << 0xFFC00000u;
    QTest::newRow("HSV value x5 clamps to 255")
        << 0xFF400000u << 1 << 1.0f << 1.0f << 5.0f << 0xFFFF0000u;
    QTest::newRow("HSV saturation 0") << 0xFF00AAFFu << 1 << 1.0f << 0.0f << 1.0f << 0xFFFFFFFFu;
    // Hue 200 times -1 is -200, which becomes 0 and not the wrapped 160, so the result is red.
    QTest::newRow("HSV negative hue to 0")
        << 0xFF00AAFFu << 1 << -1.0f << 1.0f << 1.0f << 0xFFFF0000u;
    // A NaN hue ends up like a negative one, at 0.
    QTest::newRow("HSV NaN factor") << 0xFF00AAFFu << 1 << kNaN << 1.0f << 1.0f << 0xFFFF0000u;
}

void TestStages::colorAdjust()
{
    QFETCH(quint32, pixel);
    QFETCH(int, type);
    QFETCH(float, c1);
    QFETCH(float, c2);
    QFETCH(float, c3);
    QFETCH(quint32, expected);
    // Counts Qt's warnings over both calls, since a component out of range must not reach QColor's
    // checks.
    WarningCounter warnings;
    QImage image = wordsImage(1, {pixel});
    ::colorAdjust(image, image, type, c1, c2, c3);
    // Comparing hexadecimal strings makes a failure readable as a pixel word.
    QCOMPARE(QString::number(image.pixel(0, 0), 16), QString::number(expected, 16));
    // A separate destination gets the same result and the source stays.
    const QImage src = wordsImage(1, {pixel});
    // The destination's pixels are uninitialised here, so a correct word can only come from the
    // call.
    QImage dst(1, 1, QImage::Format_ARGB32);
    ::colorAdjust(src, dst, type, c1, c2, c3);
    QCOMPARE(dst.pixel(0, 0), QRgb(expected));
    QCOMPARE(src.pixel(0, 0), QRgb(pixel));
    QCOMPARE(warnings.count(), 0);
}

// Type 2 is neither RGB nor HSV, and the image keeps even its alpha of 0x80, where the two real
// types would write 255.
void TestStages::colorAdjustOtherTypeLeavesImage()
{
    QImage image = wordsImage(2, {0x80102030, 0xFF405060});
    ::colorAdjust(image, image, 2, 2.0f, 2.0f, 2.0f);
    COMPARE_WORDS(pixelWords<Words>(image), Words({0x80102030, 0xFF405060}));
}

// An output of the right size and format that no one else holds keeps its
// buffer and takes the input's metadata; a shared one, or one of another
// size or format, gets a fresh buffer, and the holder keeps its words.
void TestStages::reuseBlankLikeKeepsOnlyAnUnsharedBuffer()
{
    QImage in(40, 30, QImage::Format_ARGB32);
    in.fill(0xFF336699u);
    in.setDotsPerMeterX(1234);
    QImage out(40, 30, QImage::Format_ARGB32);
    // Gives the buffer known words, which the check on the holder relies on further down.
    out.fill(0u);
    // constBits() reads the address without detaching; bits() could itself give a shared image a
    // new buffer.
    const uchar* buffer = out.constBits();
    reuseBlankLike(in, out);
    QCOMPARE(out.constBits(), buffer);
    QCOMPARE(out.dotsPerMeterX(), 1234);

    // This copy shares the buffer, so reuseBlankLike() must now leave it alone and give out
    // another.
    const QImage holder = out;
    reuseBlankLike(in, out);
    QVERIFY(out.constBits() != holder.constBits());
    QCOMPARE(holder.pixel(0, 0), 0u);

    // RGB32 and ARGB32 take the same number of bytes, yet the buffer is not kept: the format has
    // to match, not just the size.
    QImage other(40, 30, QImage::Format_RGB32);
    const uchar* otherBuffer = other.constBits();
    reuseBlankLike(in, other);
    QVERIFY(other.constBits() != otherBuffer);
    QCOMPARE(other.format(), QImage::Format_ARGB32);

    // In place: the input is its own output.
    QImage self = in.copy();
    // A second reference to the old buffer keeps it alive, so its address cannot be handed out
    // again for the new one.
    const QImage before = self;
    reuseBlankLike(self, self);
    QVERIFY(before.constBits() != self.constBits());
}

// The stages run in the order contrast, brightness, offset. The gamma column is turned into the
// offset by brightAdjust() below.
void TestStages::brightAdjust_data()
{
    QTest::addColumn<quint32>("pixel");
    QTest::addColumn<float>("contrast");
    QTest::addColumn<float>("brightness");
    QTest::addColumn<float>("gamma");
    QTest::addColumn<quint32>("expected");
    // The expected 0x5A = 90 agrees with 0.5 * sqrt(2 * 64 / 255) * 255 = 90.3, truncated.
    QTest::newRow("contrast 2 on value 64") << 0xFF404040u << 2.0f << 1.0f << 1.0f << 0xFF5A5A5Au;
    // Contrast 0 leaves two outcomes: 127 lies just below the middle and turns black, 128 in the
    // next row turns white.
    QTest::newRow("contrast 0 below middle") << 0xFF7F7F7Fu << 0.0f << 1.0f << 1.0f << 0xFF000000u;
    QTest::newRow("contrast 0 from middle") << 0xFF808080u << 0.0f << 1.0f << 1.0f << 0xFFFFFFFFu;
    QTest::newRow("brightness 0 is black") << 0xFFC08040u << 1.0f << 0.0f << 1.0f << 0xFF000000u;
    QTest::newRow("brightness x2 clamps") << 0xFF804020u << 1.0f << 2.0f << 1.0f << 0xFFFF8040u;
    // 1 x 1.5 truncates to 1 before the offsets 17.88, 10.53 and 22.59 are added.
    QTest::newRow("brightness truncates before the offset")
        << 0xFF010101u << 1.0f << 1.5f << 1.2f << 0xFF120B17u;
    // Gamma 3 means an offset of 1, ten times that of gamma 1.2 above, so the channels get 178.8,
    // 105.3 and 225.9, truncated to 0xB2, 0x69 and 0xE1.
    QTest::newRow("gamma 3 on black") << 0xFF000000u << 1.0f << 1.0f << 3.0f << 0xFFB269E1u;
    // Brightness 0 wipes out the white before the offset is added, so the result equals that for
    // black.
    QTest::newRow("brightness 0, gamma 3") << 0xFFFFFFFFu << 1.0f << 0.0f << 3.0f << 0xFFB269E1u;
    // Gamma 0 means an offset of -0.5, which takes 89.4, 52.65 and 112.95 from 255 and leaves
    // 0xA5, 0xCA and 0x8E.
    QTest::newRow("gamma 0 on white") << 0xFFFFFFFFu << 1.0f << 1.0f << 0.0f << 0xFFA5CA8Eu;
    QTest::newRow("writes opaque") << 0x20000000u << 1.0f << 1.0f << 3.0f << 0xFFB269E1u;
    // powf(0, -1) is infinite: the value is out of QColor's range and reads black.
    QTest::newRow("negative contrast on black")
        << 0xFF000000u << -1.0f << 1.0f << 1.0f << 0xFF000000u;
}

void TestStages::brightAdjust()
{
    QFETCH(quint32, pixel);
    QFETCH(float, contrast);
    QFETCH(float, brightness);
    QFETCH(float, gamma);
    QFETCH(quint32, expected);
    WarningCounter warnings;
    QImage image = wordsImage(1, {pixel});
    // The stage takes an offset and not a gamma: gamma 1 gives 0, 3 gives 1 and 0 gives -0.5.
    const float offset = (gamma - 1.0f) * 0.5f;
    ::brightAdjust(image, image, contrast, brightness, offset);
    QCOMPARE(QString::number(image.pixel(0, 0), 16), QString::number(expected, 16));
    QCOMPARE(warnings.count(), 0);
}

// Each stage truncates to bytes: red 255 * 0.5 gives 127, and doubled that is 254 = 0xFE, not 255.
// The second pixel shows that colour under alpha 0 is kept and adjusted too.
void TestStages::alphaSurvivesStages()
{
    const QImage source = wordsImage(2, {0x80FF4000, 0x00204060});
    QImage adjusted = source.copy();
    ::colorAdjust(adjusted, adjusted, 0, 0.5f, 1.0f, 1.0f);
    ::brightAdjust(adjusted, adjusted, 1.0f, 2.0f, 0.0f);
    QCOMPARE(qAlpha(adjusted.pixel(0, 0)), 255);
    // Has to come after the stages, because they write alpha 255.
    restoreAlpha(source, adjusted);
    COMPARE_WORDS(pixelWords<Words>(adjusted), Words({0x80FE8000, 0x002080C0}));
}

void TestStages::restoreAlphaCoversOverlapOnly()
{
    // The source covers only the first of the two pixels, so the second keeps its own alpha.
    const QImage source = wordsImage(1, {0x11000000});
    QImage adjusted = wordsImage(2, {0xFF102030, 0xFF405060});
    restoreAlpha(source, adjusted);
    COMPARE_WORDS(pixelWords<Words>(adjusted), Words({0x11102030, 0xFF405060}));
    // A source without alpha gives 255.
    QImage rgb = wordsImage(1, {0x11223344}, QImage::Format_RGB32);
    // The target starts with alpha 0, and the RGB32 source holds 0x11 in its unused top byte;
    // neither may show in the result.
    QImage target = wordsImage(1, {0x00405060});
    restoreAlpha(rgb, target);
    QCOMPARE(target.pixel(0, 0), QRgb(0xFF405060));
}

// Gives 4 * 2 * 3 = 24 rows. Colour type 2 is a stage that is switched on but changes nothing,
// unlike -1, where it is off.
void TestStages::fusedStagesGiveTheSameWords_data()
{
    QTest::addColumn<int>("colorType"); // -1: no colour stage
    QTest::addColumn<bool>("bright");
    QTest::addColumn<int>("levelType");
    for (int colorType : {-1, 0, 1, 2})
        for (bool bright : {false, true})
            for (int levelType : {int(LevelValue), int(LevelRed), int(LevelLuminance)})
                QTest::addRow("colour %d, brightness %d, levels %d", colorType, int(bright),
                              levelType)
                    << colorType << bright << levelType;
}

// Colour with brightness, and levels with the alpha restored, in one pass
// each: the words of the stages run one after the other, also where the
// alpha image is smaller than the layer.
void TestStages::fusedStagesGiveTheSameWords()
{
    QFETCH(int, colorType);
    QFETCH(bool, bright);
    QFETCH(int, levelType);
    const QImage source = seededNoise(211, 197, 3, true);
    const QImage smaller = seededNoise(150, 120, 4, true);
    // A fixed histogram gives both ways the same curve, so a difference can only come from the
    // passes themselves.
    const KvHistogramData curveSource = histogramSpanning(10, 240);

    // The reference: each stage reads the finished bytes of the one before it.
    QImage separate = source.copy();
    if (colorType >= 0)
        ::colorAdjust(separate, separate, colorType, 1.2f, 0.8f, 1.1f);
    if (bright)
        ::brightAdjust(separate, separate, 1.4f, 1.1f, 0.15f);
    // Carries the same numbers as the separate calls above; change them together or the comparison
    // loses its meaning.
    KvColorStages stages;
    stages.color = colorType >= 0;
    stages.colorType = colorType;
    stages.c1 = 1.2f;
    stages.c2 = 0.8f;
    stages.c3 = 1.1f;
    stages.bright = bright;
    stages.contrast = 1.4f;
    stages.brightness = 1.1f;
    stages.offset = 0.15f;
    QImage fused = source.copy();
    ::colorStages(source, fused, stages);
    QCOMPARE(imageBytes(fused), imageBytes(separate));

    // Opaque alpha images too, which the levels pass writes without reading
    // them, and only over the area they cover.
    const QImage opaque = seededNoise(211, 197, 5);
    const QImage opaqueSmaller = seededNoise(150, 120, 6);
    // Covers alpha images with and without an alpha channel, each at full size and smaller than
    // the layer.
    for (const QImage* alpha : {&source, &smaller, &opaque, &opaqueSmaller}) {
        KvHistogramData levels, display;
        QImage one = separate.copy();
        ::levelsAdjust(one, levelType, 0.1f, 0.4f, 0.9f, curveSource, levels, display);
        ::restoreAlpha(*alpha, one);
        // The last argument says that the alpha image is opaque. It is derived from the format, so
        // it is true just for images without an alpha channel.
        QImage both = separate.copy();
        ::levelsAdjust(both, levelType, 0.1f, 0.4f, 0.9f, curveSource, levels, display, alpha,
                       !alpha->hasAlphaChannel());
        QCOMPARE(imageBytes(both), imageBytes(one));
    }
}

// An RGB32 row may hold any alpha byte; kernels must read it as opaque.
void TestStages::rgb32RowsReadOpaque()
{
    QImage image(1, 1, QImage::Format_RGB32);
    // Written straight into the scan line to leave the top byte at 0, a state that ordinary pixel
    // access would hide.
    reinterpret_cast<QRgb*>(image.scanLine(0))[0] = 0x00FF0000;
    // Taken before levelsAdjust() changes the image, so that the blend below still reads a top
    // byte of 0.
    const QImage source = image.copy();
    KvHistogramData histogram;
    ::histogramOf(image, LevelRgbAverage, histogram);
    // The average of 255, 0 and 0 is 85, and the pixel counts in full despite its zero top byte.
    QCOMPARE(histogram.bin(85), 1.0f);
    KvHistogramData levels, display;
    ::levelsAdjust(image, LevelRgbAverage, 0.0f, 0.5f, 1.0f, histogramSpanning(0, 255), levels,
                   display);
    QCOMPARE(image.pixel(0, 0), QRgb(0xFFFF0000));
    // pixel() reports alpha 255 for any RGB32 image, so only the raw word shows that the kernel
    // wrote 0xFF itself.
    QCOMPARE(reinterpret_cast<const QRgb*>(image.constScanLine(0))[0] >> 24, 0xFFu);
    QImage out = wordsImage(1, {0});
    KvBlendSettings add;
    add.type = BlendAdd;
    // With strength 0 the blend adds nothing, so the output must be the source's red, now opaque.
    add.strength = 0.0f;
    blendImages(source, source, out, add);
    QCOMPARE(out.pixel(0, 0), QRgb(0xFFFF0000));
}

// Smooth scaling hands back premultiplied images; kernels must not read
// those words raw.
void TestStages::premultipliedReadsPlainWords()
{
    // Premultiplied, red 255 at alpha 128 is stored as 128. A kernel that read the word raw would
    // count bin 128 instead of 255.
    const QImage image = wordsImage(1, {0x80FF0000})
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    KvHistogramData histogram;
    ::histogramOf(image, LevelRed, histogram);
    QCOMPARE(histogram.bin(255), 1.0f);
    // Factors of 1 leave the colour alone, so full red in the result shows that the input was
    // converted before use.
    QImage adjusted = image;
    ::colorAdjust(adjusted, adjusted, 0, 1.0f, 1.0f, 1.0f);
    QCOMPARE(adjusted.pixel(0, 0), QRgb(0xFFFF0000));
}

void TestStages::emptyImagesGiveEmptyResults()
{
    // One counter spans the whole sequence, as Qt tends to warn about operations on null images.
    WarningCounter warnings;
    const QImage none;
    QImage image;
    ::colorAdjust(none, image, 1, 2.0f, 2.0f, 2.0f);
    ::brightAdjust(none, image, 2.0f, 2.0f, 1.0f);
    restoreAlpha(none, image);
    KvHistogramData source, levels, display;
    ::levelsAdjust(image, LevelHue, 0.0f, 0.5f, 1.0f, source, levels, display);
    QVERIFY(image.isNull());
    ::orient(none, image, 1, 1);
    QVERIFY(image.isNull());
    KvBlendSettings fit;
    fit.type = BlendAdd;
    fit.alignH = BlendFitHorizontal;
    // An empty Secondary has no size to scale from, so fitting it must give a null image.
    QVERIFY(::fitSecondary(none, 4, 4, fit).isNull());
    // A blend with an empty Secondary shows the Primary; with an empty
    // Primary there is nothing to write.
    const QImage primary = wordsImage(1, {0x80102030});
    // The output starts with alpha 0x80, so reading 0xFF afterwards proves that the blend wrote
    // the pixel and did not merely leave it.
    QImage out = primary.copy();
    blendImages(primary, none, out, fit);
    QCOMPARE(out.pixel(0, 0), QRgb(0xFF102030));
    QImage nothing;
    blendImages(none, primary, nothing, fit);
    QVERIFY(nothing.isNull());
    QCOMPARE(warnings.count(), 0);
}

// Kernels reuse the result of a repeated word; a run, a change back and a
// transparent black first pixel must each give what the pixel alone gives.
void TestStages::pixelsDependOnThemselvesOnly()
{
    // The row opens with word 0, which a cache starting at 0 would mistake for a hit. It also
    // holds runs of equal words, and 0xFF804020 comes back after one other word.
    const Words row = {0x00000000, 0x00000000, 0xFF804020, 0xFF804020, 0x80123456,
                       0xFF804020, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0xFF0000FF};
    // The curve must not depend on the image, or a single pixel would get another curve than the
    // whole row.
    const KvHistogramData curveSource = histogramSpanning(10, 240);
    QVector<std::function<void(QImage&)>> all = {
        [](QImage& im) { ::colorAdjust(im, im, 0, 1.3f, 0.7f, 2.0f); },
        [](QImage& im) { ::colorAdjust(im, im, 1, 1.3f, 0.7f, 2.0f); },
        [](QImage& im) { ::brightAdjust(im, im, 1.7f, 1.1f, 0.2f); },
    };
    for (int type = -1; type <= 9; ++type) {
        // The type is copied, but curveSource is only referenced; that holds because the list does
        // not leave this function.
        all << [type, &curveSource](QImage& im) {
            KvHistogramData levels, display;
            ::levelsAdjust(im, type, 0.1f, 0.4f, 0.9f, curveSource, levels, display);
        };
    }
    for (int k = 0; k < all.size(); ++k) {
        QImage whole = wordsImage(row.size(), row);
        all[k](whole);
        Words single;
        for (quint32 word : row) {
            QImage one = wordsImage(1, {word});
            all[k](one);
            single << one.pixel(0, 0);
        }
        // In a failure message kernels 0 to 2 are the colour and brightness stages, and from 3 on
        // the levels type is the number minus 4.
        QVERIFY2(pixelWords<Words>(whole) == single,
                 qPrintable(QString("kernel %1: %2 / %3")
                                .arg(k)
                                .arg(hexWords(pixelWords<Words>(whole)), hexWords(single))));
    }
    // The blends without a ramp: each pixel from its own pair of words.
    Words reversed = row;
    // Pairing the row with its own reverse gives each pixel a partner from the far end: the first
    // pair is 0x00000000 with 0xFF0000FF.
    std::reverse(reversed.begin(), reversed.end());
    for (int type = BlendMultiply; type <= BlendOverlay; ++type) {
        KvBlendSettings settings;
        settings.type = type;
        settings.strength = 0.6f;
        const QImage a = wordsImage(row.size(), row);
        QImage whole = a.copy();
        blendImages(a, wordsImage(row.size(), reversed), whole, settings);
        Words single;
        for (int i = 0; i < row.size(); ++i) {
            const QImage one = wordsImage(1, {row[i]});
            // The output starts as a copy of the first image here as well, so both sides of the
            // comparison begin alike.
            QImage oneOut = one.copy();
            blendImages(one, wordsImage(1, {reversed[i]}), oneOut, settings);
            single << oneOut.pixel(0, 0);
        }
        COMPARE_WORDS(pixelWords<Words>(whole), single);
    }
    for (int type = -1; type <= 9; ++type) {
        KvHistogramData whole, one;
        ::histogramOf(wordsImage(row.size(), row), type, whole);
        // Adds up the histograms of the single pixels, which must equal that of the row. Since one
        // is reused, histogramOf() has to clear old counts, or earlier pixels would be added
        // again.
        QVector<float> sum(256, 0.0f);
        for (quint32 word : row) {
            ::histogramOf(wordsImage(1, {word}), type, one);
            for (int i = 0; i < 256; ++i)
                sum[i] += one.bin(i);
        }
        QCOMPARE(QVector<float>(whole.bins(), whole.bins() + 256), sum);
    }
}

QTEST_GUILESS_MAIN(TestStages)
#include "tst_stages.moc"
