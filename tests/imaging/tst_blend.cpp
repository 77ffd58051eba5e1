// The blend formulas and the placing of the Secondary image.
#include "imaging/blend.h"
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
// Lets the settings travel in a test table column, which stores its values as QVariant. It has to
// stand at global scope, ahead of the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(KvBlendSettings)

class TestBlend : public QObject
{
    Q_OBJECT

private slots:
    void blendPixels_data();
    void blendPixels();
    void blendPlacement_data();
    void blendPlacement();
    // Inside the class this slot hides the free function of the same name, so the tests call that
    // one as ::fitSecondary.
    void fitSecondary_data();
    void fitSecondary();
    void fitSecondaryWordsOfToolkit_data();
    void fitSecondaryWordsOfToolkit();
};

namespace {

// Sets just the type and strength. Start, End and the alignments keep the defaults of
// KvBlendSettings, and the rows that need other values change them afterwards.
KvBlendSettings blendOf(int type, float strength = 1.0f)
{
    KvBlendSettings s;
    s.type = type;
    s.strength = strength;
    return s;
}

} // namespace

void TestBlend::blendPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Words>("primary");
    QTest::addColumn<Words>("secondary");
    QTest::addColumn<KvBlendSettings>("settings");
    QTest::addColumn<Words>("expected");
    // Results are cut off, not rounded: half of 255 is 127.5 and gives 0x7F, a quarter is 63.75
    // and gives 0x3F.
    const quint32 k = 0xFF000000, w = 0xFFFFFFFF, half = 0xFF7F7F7F;
    const Words blacks5(5, k), whites5(5, w);
    QTest::newRow("Horizontal ramp over width 5")
        << 5 << blacks5 << whites5 << blendOf(BlendHorizontal) << Words({k, k, half, w, w});
    // Strength scales the ramp: the middle column's weight of 0.5 becomes 0.25, and the columns
    // past End stop at 0.5.
    QTest::newRow("Horizontal at strength 0.5")
        << 5 << blacks5 << whites5 << blendOf(BlendHorizontal, 0.5f)
        << Words({k, k, 0xFF3F3F3F, half, half});
    KvBlendSettings edge = blendOf(BlendHorizontal);
    // With no distance between Start and End there is no slope to divide by. The five columns lie
    // at 0, 0.25, 0.5, 0.75 and 1, and the one exactly at 0.5 still belongs to Primary.
    edge.start = edge.end = 0.5f;
    QTest::newRow("Start = End is a hard edge after Start")
        << 5 << blacks5 << whites5 << edge << Words({k, k, k, w, w});
    // The weight falls from 1 at position 0.25 to 0 at 0.75. Position 0.5 lies midway and keeps
    // the half grey, so the row is the first one mirrored.
    KvBlendSettings backwards = blendOf(BlendHorizontal);
    backwards.start = 0.75f;
    backwards.end = 0.25f;
    QTest::newRow("Start above End runs backwards")
        << 5 << blacks5 << whites5 << backwards << Words({w, w, half, k, k});
    // A single column has no width to spread the ramp over (width - 1 is 0). It counts as the
    // start and shows Primary.
    QTest::newRow("Horizontal, width 1")
        << 1 << Words({k}) << Words({w}) << blendOf(BlendHorizontal) << Words({k});
    // The same figures as the horizontal row at 0.5, now running down a column one pixel wide.
    QTest::newRow("Vertical at strength 0.5")
        << 1 << blacks5 << whites5 << blendOf(BlendVertical, 0.5f)
        << Words({k, k, 0xFF3F3F3F, half, half});
    // The product is added to Primary, which is why the result is brighter: 128 + 128 * 128 / 255
    // = 192.25, cut to 0xC0.
    QTest::newRow("Multiply greys 128 brightens") << 1 << Words({0xFF808080}) << Words({0xFF808080})
                                                  << blendOf(BlendMultiply) << Words({0xFFC0C0C0});
    // Red is 128 + 128 * 0.5 = 192, green 64 + 64 * (128 / 255) * 0.5 = 80.06, cut to 0x50. Blue
    // stays 0x20 because Secondary has none.
    QTest::newRow("Multiply at 0.5") << 1 << Words({0xFF804020}) << Words({0xFFFF8000})
                                     << blendOf(BlendMultiply, 0.5f) << Words({0xFFC05020});
    // Each channel would fall below 0 and must stop there instead of wrapping round to a bright
    // value.
    QTest::newRow("Subtract white")
        << 1 << Words({0xFFC86432}) << Words({w}) << blendOf(BlendSubtract) << Words({k});
    // White at 0.5 takes off 127.5: 200 leaves 72.5, cut to 0x48, and 128 leaves 0.5, cut to 0.
    // The 127 of the second pixel would be -0.5 and stops at 0.
    QTest::newRow("Subtract white at 0.5")
        << 2 << Words({0xFFC88064, 0xFF7F0000}) << Words({w, w}) << blendOf(BlendSubtract, 0.5f)
        << Words({0xFF480000, k});
    // Add is a weighted mix, not a plain sum. Red is 128 * 0.75 + 32 * 0.25 = 104 (0x68), green 48
    // + 48 = 96 (0x60), blue 24 + 63.75 = 87.75, cut to 0x57.
    QTest::newRow("Add") << 1 << Words({0xFF804020}) << Words({0xFF20C0FF})
                         << blendOf(BlendAdd, 0.25f) << Words({0xFF686057});
    // Each term rounded on its own: a + (b - a) s would give 0xFF020304.
    QTest::newRow("Add at 0.01, a(1 - s) + b s") << 1 << Words({0xFF010303}) << Words({0xFFC967CB})
                                                 << blendOf(BlendAdd, 0.01f) << Words({0xFF030405});
    // a + a(b s): a(1 + b s) would give 0xFFFA3367.
    QTest::newRow("Multiply at 0.01, a + a(b s)")
        << 1 << Words({0xFFFA3366}) << Words({0xFF66FAFA}) << blendOf(BlendMultiply, 0.01f)
        << Words({0xFFFB3367});
    QTest::newRow("Overlay equals Add") << 1 << Words({0xFF804020}) << Words({0xFF20C0FF})
                                        << blendOf(BlendOverlay, 0.25f) << Words({0xFF686057});
    QTest::newRow("Alpha, opaque Secondary equals Add")
        << 1 << Words({0xFF804020}) << Words({0xFF20C0FF}) << blendOf(BlendAlpha, 0.25f)
        << Words({0xFF686057});
    // Secondary's alpha scales its weight, so at alpha 0 nothing of its colour arrives even at
    // full strength.
    QTest::newRow("Alpha, transparent Secondary") << 1 << Words({0xFF804020}) << Words({0x0020C0FF})
                                                  << blendOf(BlendAlpha) << Words({0xFF804020});
    // The weight is 128 / 255, so white over black gives exactly 128 again.
    QTest::newRow("Alpha, half transparent")
        << 1 << Words({k}) << Words({0x80FFFFFF}) << blendOf(BlendAlpha) << Words({0xFF808080});
    // At strength 0 Primary's colour comes through unchanged, but its alpha of 0x40 does not: the
    // result is opaque. Secondary's alpha of 0x20 plays no part either.
    QTest::newRow("result opaque") << 1 << Words({0x40804020}) << Words({0x2020C0FF})
                                   << blendOf(BlendAdd, 0.0f) << Words({0xFF804020});
    // No blend type has the number 42. The result must still be written, with alpha made opaque,
    // and not left as a plain copy.
    QTest::newRow("unknown type shows Primary")
        << 1 << Words({0x40804020}) << Words({w}) << blendOf(42) << Words({0xFF804020});
    QTest::newRow("None shows Primary")
        << 1 << Words({0xFF804020}) << Words({w}) << blendOf(BlendNone) << Words({0xFF804020});
}

void TestBlend::blendPixels()
{
    QFETCH(int, width);
    QFETCH(Words, primary);
    QFETCH(Words, secondary);
    QFETCH(KvBlendSettings, settings);
    QFETCH(Words, expected);
    // Vertical rows are laid out as a column.
    const bool column = settings.type == BlendVertical;
    // A vertical row puts its words one below the other, so its width column is not used for the
    // layout.
    const int w = column ? 1 : width;
    const QImage a = wordsImage(w, primary);
    const QImage b = wordsImage(w, secondary);
    // The result goes into an image of its own with Primary's size and format, so writing it
    // cannot disturb the two sources.
    QImage out = a.copy();
    blendImages(a, b, out, settings);
    COMPARE_WORDS(pixelWords<Words>(out), expected);
}

void TestBlend::blendPlacement_data()
{
    QTest::addColumn<QSize>("secondarySize");
    QTest::addColumn<int>("alignH");
    QTest::addColumn<int>("alignV");
    QTest::addColumn<QString>("expected");
    // A 4 x 4 black Primary; each Secondary pixel is white with its column
    // number in red's low bits, so Add at strength 1 shows which column
    // landed where ('.' = Primary, digit = Secondary column).
    QTest::newRow("2x2 right bottom")
        << QSize(2, 2) << int(BlendAlignRight) << int(BlendAlignBottom) << "..../..../..01/..01";
    QTest::newRow("2x2 left top") << QSize(2, 2) << int(BlendAlignLeft) << int(BlendAlignTop)
                                  << "01../01../..../....";
    // The space left over is 3, and half of it is cut to 1, so the pixel lands at column 1, row 1.
    QTest::newRow("1x1 centred") << QSize(1, 1) << int(BlendAlignHCenter) << int(BlendAlignVCenter)
                                 << "..../.0../..../....";
    // Half of 4 - 6 would be -1 and would show columns 1 to 4. A Secondary larger than Primary
    // starts at 0 instead, and its far side is cut off.
    QTest::newRow("6x6 centred uses columns 0-3")
        << QSize(6, 6) << int(BlendAlignHCenter) << int(BlendAlignVCenter) << "0123/0123/0123/0123";
    // Each axis is placed on its own: the width is too large and starts at 0, while the height of
    // 2 still moves down to rows 2 and 3.
    QTest::newRow("6x2 right cut off")
        << QSize(6, 2) << int(BlendAlignRight) << int(BlendAlignBottom) << "..../..../0123/0123";
    QTest::newRow("unknown alignment is left top")
        << QSize(2, 1) << 0 << 0 << "01../..../..../....";
}

void TestBlend::blendPlacement()
{
    QFETCH(QSize, secondarySize);
    QFETCH(int, alignH);
    QFETCH(int, alignV);
    QFETCH(QString, expected);
    QImage a(4, 4, QImage::Format_ARGB32);
    a.fill(0xFF000000);
    QImage b(secondarySize, QImage::Format_ARGB32);
    // Red is 0x10 plus the column number, with green and blue full. Column 3 becomes 0xFF13FFFF,
    // and no column can be mistaken for Primary's black.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y, 0xFF10FFFF | uint(x) << 16);
    // Strength has to be 1 here: Add then gives b unchanged, while a smaller weight would scale
    // the column number in red away.
    KvBlendSettings settings = blendOf(BlendAdd);
    settings.alignH = alignH;
    settings.alignV = alignV;
    QImage out = a.copy();
    blendImages(a, b, out, settings);
    QStringList rows;
    for (int y = 0; y < 4; ++y) {
        QString row;
        for (int x = 0; x < 4; ++x) {
            const QRgb p = out.pixel(x, y);
            // The mask takes the 0x10 off again, so red 0x13 becomes the digit 3. One digit is
            // enough, as the widest Secondary has 6 columns.
            row += p == 0xFF000000 ? QChar('.') : QChar('0' + (qRed(p) & 0x0F));
        }
        rows << row;
    }
    QCOMPARE(rows.join('/'), expected);
}

void TestBlend::fitSecondaryWordsOfToolkit_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<bool>("opaque");
    // Pairs of source and target size. They cover growing, shrinking, one axis up while the other
    // goes down, a single source pixel, a change of one row, and equal sizes, where nothing needs
    // scaling.
    const QSize sizes[][2] = {{{64, 48}, {128, 96}},
                              {{64, 48}, {31, 17}},
                              {{64, 48}, {100, 20}},
                              {{64, 48}, {20, 100}},
                              {{1, 1}, {7, 5}},
                              {{97, 3}, {3, 97}},
                              {{640, 480}, {2048, 1536}},
                              {{1024, 1024}, {333, 2048}},
                              {{1024, 1024}, {2048, 2048}},
                              {{100, 37}, {301, 1000}},
                              {{77, 77}, {77, 78}},
                              {{5, 300}, {1999, 301}},
                              {{64, 48}, {64, 48}}};
    for (const auto& s : sizes)
        for (bool opaque : {true, false})
            QTest::addRow("%dx%d to %dx%d%s", s[0].width(), s[0].height(), s[1].width(),
                          s[1].height(), opaque ? "" : ", with alpha")
                << s[0] << s[1] << opaque;
}

// The Fit gives the toolkit's smooth scaling of the plain words, up and
// down on each axis, large enough for the toolkit's own threads, with and
// without alpha, metadata included.
void TestBlend::fitSecondaryWordsOfToolkit()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(bool, opaque);
    QImage secondary(from, QImage::Format_ARGB32);
    // The fixed seed gives the same words on each run, so a failure can be repeated.
    std::mt19937 random(7u);
    for (int y = 0; y < from.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(secondary.scanLine(y));
        // Without the opaque mask the alpha byte is random too, which tests how colours are
        // weighted by alpha while scaling.
        for (int x = 0; x < from.width(); ++x)
            row[x] = QRgb(random()) | (opaque ? 0xFF000000u : 0u);
    }
    // These values differ from a new image's defaults, so metadata lost on the way is noticed.
    // They are compared one by one below because comparing two QImages does not look at dots per
    // metre, offset or text.
    secondary.setDotsPerMeterX(1234);
    secondary.setOffset(QPoint(3, 4));
    secondary.setColorSpace(QColorSpace::AdobeRgb);
    secondary.setText(QStringLiteral("Render"), QStringLiteral("one"));
    KvBlendSettings settings = blendOf(BlendAdd);
    settings.alignH = BlendFitHorizontal;
    settings.alignV = BlendFitVertical;
    // Smooth scaling may return another format for an image with alpha. Converting it back makes
    // the words comparable.
    const QImage expected = secondary.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32);
    const QImage s = ::fitSecondary(secondary, to.width(), to.height(), settings);
    QCOMPARE(s.format(), QImage::Format_ARGB32);
    QVERIFY(s == expected);
    QCOMPARE(s.dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(s.offset(), expected.offset());
    QCOMPARE(s.colorSpace(), expected.colorSpace());
    QCOMPARE(s.text(QStringLiteral("Render")), expected.text(QStringLiteral("Render")));
}

void TestBlend::fitSecondary_data()
{
    QTest::addColumn<int>("alignH");
    QTest::addColumn<int>("alignV");
    QTest::addColumn<QSize>("fitted");
    // For a 2 x 8 Secondary and a 4 x 4 Primary. Fit changes just the axis it is set on; the other
    // keeps its size, even where it is larger than Primary.
    QTest::newRow("fit horizontal") << int(BlendFitHorizontal) << int(BlendAlignTop) << QSize(4, 8);
    QTest::newRow("fit vertical") << int(BlendAlignRight) << int(BlendFitVertical) << QSize(2, 4);
    QTest::newRow("fit both") << int(BlendFitHorizontal) << int(BlendFitVertical) << QSize(4, 4);
    QTest::newRow("no fit") << int(BlendAlignLeft) << int(BlendAlignTop) << QSize(2, 8);
}

void TestBlend::fitSecondary()
{
    QFETCH(int, alignH);
    QFETCH(int, alignV);
    QFETCH(QSize, fitted);
    // 2 x 8, row y grey 30 * y.
    QImage secondary(2, 8, QImage::Format_ARGB32);
    // Row 7 reaches 210, so no grey overflows its byte.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 2; ++x)
            secondary.setPixel(x, y, qRgb(30 * y, 30 * y, 30 * y));
    KvBlendSettings settings = blendOf(BlendAdd);
    settings.alignH = alignH;
    settings.alignV = alignV;
    const QImage s = ::fitSecondary(secondary, 4, 4, settings);
    QCOMPARE(s.size(), fitted);
    QCOMPARE(s.format(), QImage::Format_ARGB32);
    // Pixels are checked for this row alone: it is the one case here that is stretched across and
    // not down, so the greys are known without working out the filter.
    if (fitted == QSize(4, 8)) {
        // Stretched across only: every row keeps its grey, and the blend
        // uses the top four rows.
        for (int y = 0; y < 8; ++y)
            QCOMPARE(s.pixel(3, y), qRgb(30 * y, 30 * y, 30 * y));
        QImage a(4, 4, QImage::Format_ARGB32);
        a.fill(0xFF000000);
        QImage out = a.copy();
        // Fitting comes first and blending second, with the same settings. The fitted image is 4
        // wide and 8 high, and top alignment brings rows 0 to 3 into the result: greys 0, 30, 60
        // and 90.
        blendImages(a, s, out, settings);
        for (int y = 0; y < 4; ++y)
            QCOMPARE(out.pixel(0, y), qRgb(30 * y, 30 * y, 30 * y));
    }
}

// The tests work on images in memory and open no window, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestBlend)
#include "tst_blend.moc"
