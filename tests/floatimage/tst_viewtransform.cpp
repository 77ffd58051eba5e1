// The view transform: the formula at the values everyone checks, the table
// against the formula at every byte boundary and on random floats, the
// channel modes, and the same bytes on any thread count.
#include "imaging/viewrows.h"
#include "imaging/viewtransform.h"
#include "tests/common/simdtargets.h"
#include "tests/common/threadcounts.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

// Compares two ways of turning a linear float into a display byte: kvViewByte, which evaluates the
// formula, and KvViewTransform, which is built once from the settings and then maps values or
// whole images. kSettingsRows supplies the settings for the boundary, random and row-kernel tests.
// KvFloatByteMap, built from the formula, gives the bit pattern at which each byte is first
// reached, and the tests aim their inputs at those thresholds, where a wrong table shows first.
// The image tests add the channel choice, alpha, threading and shared buffers.
Q_DECLARE_METATYPE(KvView)
Q_DECLARE_METATYPE(KvViewChannel)

namespace {

// Steps one representable float towards minus infinity, so nothing lies between the result and v.
// For 0 the result is the smallest negative subnormal.
float nextDown(float v)
{
    return std::nextafter(v, -std::numeric_limits<float>::infinity());
}

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0f. memcpy does this
// without breaking the aliasing rules, as a pointer cast would. Patterns for NaN and the
// infinities are allowed.
float floatOfBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Stores the values as given, even outside the allowed ranges, which the clamping test relies on.
// The channel keeps its default unless the caller sets it.
KvViewSettings settingsOf(KvView view, double exposure, double gamma)
{
    KvViewSettings s;
    s.view = view;
    s.exposure = exposure;
    s.gamma = gamma;
    return s;
}

// The inverse of the sRGB encoding: the linear value that encodes to y.
double srgbDecode(double y)
{
    // The curve is a straight line near black and a power above it. For example y = 0.5 takes the
    // power branch and gives about 0.214.
    return y <= 0.04045 ? y / 12.92 : std::pow((y + 0.055) / 1.055, 2.4);
}

// One combination of view, exposure in stops and display gamma; name labels the data row and the
// failure text.
struct SettingsRow
{
    const char* name;
    KvView view;
    double exposure;
    double gamma;
};

// Exposures of 10 and -10 and gammas of 5 and 0.2 lie at the ends of what clamped() lets through.
// The fractional stops give scale factors that are not powers of two.
const SettingsRow kSettingsRows[] = {
    {"srgb", KvView::Srgb, 0, 1},
    {"srgb +3 stops", KvView::Srgb, 3, 1},
    {"srgb -2.375 stops", KvView::Srgb, -2.375, 1},
    {"srgb +10 stops gamma 5", KvView::Srgb, 10, 5},
    {"srgb -10 stops gamma 0.2", KvView::Srgb, -10, 0.2},
    {"srgb gamma 2.2", KvView::Srgb, 0, 2.2},
    {"gamma 2.2 +0.125 stops", KvView::Gamma22, 0.125, 1},
    {"gamma 2.2 gamma 0.45", KvView::Gamma22, 0, 0.45},
    {"linear", KvView::Linear, 0, 1},
    {"linear typed 1.37 stops gamma 1.8", KvView::Linear, 1.37, 1.8},
};

void addSettingsRows()
{
    // The column names must match the variable names in the tests' QFETCH lines, because Qt Test
    // looks the data up by name.
    QTest::addColumn<KvView>("view");
    QTest::addColumn<double>("exposure");
    QTest::addColumn<double>("gamma");
    for (const auto& r : kSettingsRows)
        QTest::newRow(r.name) << r.view << r.exposure << r.gamma;
}

// RGBA floats for the row kernels: each map threshold and its neighbours
// below and above, random bit patterns, the values every view must take
// (NaN of both signs, the infinities, zeros, subnormals, 1 and above), and
// alphas inside, outside and at the ends of 0..1.
std::vector<float> hostileRow(const KvFloatByteMap& map, int width, std::mt19937& random)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Eleven entries; the two "% 11" picks below depend on that count, so a new value needs both
    // changed. 1e-45f and 1e-39f are subnormal.
    const float specials[] = {nan, -nan, inf, -inf, 0.0f, -0.0f, 1e-45f, 1e-39f, 1.0f, 7.5f, -0.5f};
    std::uniform_real_distribution<float> alphas(-0.5f, 1.5f);
    std::vector<float> row(size_t(width) * 4);
    for (size_t i = 0; i < row.size(); ++i) {
        // One draw serves several choices: its remainder picks the kind of value, and quotients of
        // it pick the entry, the threshold and the offset.
        const uint32_t pick = uint32_t(random());
        float v;
        if (i % 4 == 3) {
            // Alphas are exactly 1 in about a quarter of the pixels, a special value in another
            // quarter, and otherwise spread over -0.5 to 1.5, so both ends of the clamp are
            // crossed.
            v = pick % 4 == 0 ? 1.0f : pick % 4 == 1 ? specials[pick / 4 % 11] : alphas(random);
        } else if (pick % 5 < 3) {
            // Three colour values in five sit on or beside a threshold. The byte is 1 to 255,
            // since byte 0 needs no threshold.
            const uint32_t t = map.threshold(1 + int(pick / 8 % 255));
            // ~0u marks a byte without a threshold, and random bits stand in for it. Otherwise the
            // offset is -1, 0 or 1 in the bit pattern, which means neighbouring floats. With pick
            // = 16, 16 % 5 is 1, the byte is 3 and the offset is -1, so the value lies just below
            // the threshold of byte 3.
            v = floatOfBits(t == ~0u ? uint32_t(random()) : t + (pick / 4096 % 3) - 1);
        } else if (pick % 5 == 3) {
            v = floatOfBits(uint32_t(random()));
        } else {
            v = specials[pick / 8 % 11];
        }
        row[i] = v;
    }
    return row;
}

// A small image with every kind of value: ordinary, above 1, negative, NaN,
// the infinities, and alpha outside 0..1.
KvFloatImage edgeImage()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.18f, 0.5f, 1.0f, 0.0f,       -0.25f, nan,
                            inf,   -inf, 7.5f, 0.0031308f, 1e-30f, 0.999f};
    KvFloatImage image;
    image.allocate(12, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The image is as wide as the value list, so each row holds all twelve values in red.
            // Green and blue shift with y, so the rows pair the values differently: pixel (0, 0)
            // is 0.18, 0.5, NaN, and pixel (0, 1) is 0.18, 1, -inf. Alpha runs through the same
            // list, starting at -inf.
            float* p = image.pixel(x, y);
            p[0] = values[x];
            p[1] = values[(x + y + 1) % 12];
            p[2] = values[(x + 2 * y + 5) % 12];
            p[3] = values[(x + 7) % 12];
        }
    }
    return image;
}

} // namespace

class TestViewTransform : public QObject
{
    Q_OBJECT

private slots:
    void namedValues_data();
    void namedValues();
    // Both formula tests run over the same settings table, so a row added there reaches them both.
    void everyByteBoundaryMatchesTheFormula_data() { addSettingsRows(); }
    void everyByteBoundaryMatchesTheFormula();
    void srgbBoundariesAreTheInverseCurve();
    void randomFloatsMatchTheFormula_data() { addSettingsRows(); }
    void randomFloatsMatchTheFormula();
    void exposureIsStopsAndSettingsAreClamped();
    void channelModes_data();
    void channelModes();
    void sameBytesOnAnyThreadCount();
    void everyTargetGivesTheLookUpWords_data() { addSimdTargetRows(); }
    void everyTargetGivesTheLookUpWords();
    void viewTable();
};

void TestViewTransform::namedValues_data()
{
    QTest::addColumn<KvView>("view");
    QTest::addColumn<double>("exposure");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("byte");
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("srgb 0.18") << KvView::Srgb << 0.0 << 0.18f << 118;
    QTest::newRow("srgb 0.5") << KvView::Srgb << 0.0 << 0.5f << 188;
    QTest::newRow("srgb 1") << KvView::Srgb << 0.0 << 1.0f << 255;
    QTest::newRow("srgb 0") << KvView::Srgb << 0.0 << 0.0f << 0;
    QTest::newRow("srgb above 1 clips") << KvView::Srgb << 0.0 << 6.0f << 255;
    // One stop doubles the light, so 0.09 must give the same byte as 0.18 without exposure. One
    // stop down from 1 likewise gives the byte of 0.5, which is 188.
    QTest::newRow("srgb +1 stop 0.09") << KvView::Srgb << 1.0 << 0.09f << 118;
    QTest::newRow("srgb -1 stop 1") << KvView::Srgb << -1.0 << 1.0f << 188;
    QTest::newRow("negative") << KvView::Srgb << 0.0 << -0.5f << 0;
    QTest::newRow("nan") << KvView::Srgb << 0.0 << std::numeric_limits<float>::quiet_NaN() << 0;
    // Even the strongest darkening is a finite factor and leaves infinity infinite, so the byte
    // stays 255.
    QTest::newRow("+inf") << KvView::Srgb << -10.0 << inf << 255;
    QTest::newRow("-inf") << KvView::Srgb << 10.0 << -inf << 0;
    // 0.5 x 255 is 127.5, which must go up to 128.
    QTest::newRow("linear 0.5 rounds half up") << KvView::Linear << 0.0 << 0.5f << 128;
    QTest::newRow("linear 0.18") << KvView::Linear << 0.0 << 0.18f << 46;
    QTest::newRow("gamma 2.2 0.18") << KvView::Gamma22 << 0.0 << 0.18f << 117;
    QTest::newRow("gamma 2.2 0.5") << KvView::Gamma22 << 0.0 << 0.5f << 186;
    // The rest of the README's table.
    QTest::newRow("srgb 0.01") << KvView::Srgb << 0.0 << 0.01f << 25;
    QTest::newRow("gamma 2.2 0.01") << KvView::Gamma22 << 0.0 << 0.01f << 31;
    QTest::newRow("linear 0.01") << KvView::Linear << 0.0 << 0.01f << 3;
    QTest::newRow("srgb +1 stop 0.01") << KvView::Srgb << 1.0 << 0.01f << 39;
    QTest::newRow("srgb +1 stop 0.18") << KvView::Srgb << 1.0 << 0.18f << 162;
    QTest::newRow("srgb +1 stop 0.5") << KvView::Srgb << 1.0 << 0.5f << 255;
}

void TestViewTransform::namedValues()
{
    QFETCH(KvView, view);
    QFETCH(double, exposure);
    QFETCH(float, value);
    QFETCH(int, byte);
    const KvViewSettings s = settingsOf(view, exposure, 1.0);
    // Each expected byte is checked against the formula and against the table, so an error common
    // to both still fails here.
    QCOMPARE(kvViewByte(value, s), byte);
    QCOMPARE(KvViewTransform(s).map(value), byte);
}

void TestViewTransform::everyByteBoundaryMatchesTheFormula()
{
    QFETCH(KvView, view);
    QFETCH(double, exposure);
    QFETCH(double, gamma);
    const KvViewSettings s = settingsOf(view, exposure, gamma);
    const KvViewTransform transform(s);
    const KvFloatByteMap map([&s](float v) { return kvViewByte(v, s); });
    // Counts the bytes that have a threshold, so that the loop cannot pass by skipping nearly all
    // of them.
    int reached = 0;
    for (int byte = 1; byte <= 255; ++byte) {
        const uint32_t bits = map.threshold(byte);
        // No input first reaches this byte, so there is no boundary to test.
        if (bits == ~0u)
            continue;
        ++reached;
        const float boundary = floatOfBits(bits);
        // The smallest input giving the byte, and the float below it.
        QVERIFY2(kvViewByte(boundary, s) >= byte, qPrintable(QString::number(byte)));
        // With a boundary above zero the float below it is zero or more, so this check stays off
        // the negative side.
        if (boundary > 0.0f) {
            const float below = nextDown(boundary);
            QVERIFY2(kvViewByte(below, s) < byte, qPrintable(QString::number(byte)));
            QCOMPARE(transform.map(below), kvViewByte(below, s));
        }
        QCOMPARE(transform.map(boundary), kvViewByte(boundary, s));
    }
    // Every byte is reached: the view climbs from 0 to 255 one step at a time
    // except where a steep gamma skips a byte.
    QVERIFY(reached >= 200);
    QCOMPARE(transform.map(std::numeric_limits<float>::infinity()), 255);
}

// Checks the default settings against this file's own inverse curve instead of kvViewByte, so a
// mistake that formula and table share would show.
void TestViewTransform::srgbBoundariesAreTheInverseCurve()
{
    const KvViewTransform transform;
    for (int byte = 1; byte <= 255; ++byte) {
        // Rounding changes from byte - 1 to byte at half a step. For byte 1 that is 0.5 / 255,
        // about 0.00196, which decodes to about 0.000152.
        const double expected = srgbDecode((byte - 0.5) / 255.0);
        // The margin of one part in a million is wider than the rounding of a float, about 6 parts
        // in a hundred million, so the two values stay on their own sides of the boundary.
        const float above = float(expected * (1 + 1e-6));
        const float below = float(expected * (1 - 1e-6));
        QVERIFY2(transform.map(above) == byte && transform.map(below) == byte - 1,
                 qPrintable(QString::number(byte)));
    }
}

void TestViewTransform::randomFloatsMatchTheFormula()
{
    QFETCH(KvView, view);
    QFETCH(double, exposure);
    QFETCH(double, gamma);
    const KvViewSettings s = settingsOf(view, exposure, gamma);
    const KvViewTransform transform(s);
    // A fixed seed keeps the sequence from the generator the same from run to run, so a failure
    // can be repeated.
    std::mt19937 random(1234);
    // The exponent is drawn evenly, from 2^-40 to 2^12, so dark octaves get as many samples as
    // bright ones. Drawing the value itself evenly would leave almost none near black.
    std::uniform_real_distribution<double> logScale(-40.0, 12.0);
    for (int i = 0; i < 200000; ++i) {
        // Spread over the octaves, and now and then any bit pattern at all.
        const float v = i % 8 == 0 ? floatOfBits(uint32_t(random()))
                                   : float(std::exp2(logScale(random)));
        const int expected = kvViewByte(v, s);
        // A plain comparison, so the message is put together only for a mismatch and not 200000
        // times. Nine significant digits are enough to identify the float.
        if (transform.map(v) != expected)
            QFAIL(qPrintable(QStringLiteral("%1 gives %2, the formula %3")
                                 .arg(double(v), 0, 'g', 9)
                                 .arg(transform.map(v))
                                 .arg(expected)));
    }
}

void TestViewTransform::exposureIsStopsAndSettingsAreClamped()
{
    const KvViewSettings plus2 = settingsOf(KvView::Linear, 2, 1);
    // Two stops multiply by 4, so 0.05 becomes 0.2, and 0.2 x 255 is 51.
    QCOMPARE(kvViewByte(0.05f, plus2), kvViewByte(0.2f, settingsOf(KvView::Linear, 0, 1)));
    QCOMPARE(kvViewByte(0.05f, plus2), 51);
    const KvViewSettings wild = settingsOf(KvView::Srgb, 40, 9);
    QCOMPARE(wild.clamped().exposure, 10.0);
    QCOMPARE(wild.clamped().gamma, 5.0);
    const KvViewSettings low = settingsOf(KvView::Srgb, -40, 0.01);
    QCOMPARE(low.clamped().exposure, -10.0);
    QCOMPARE(low.clamped().gamma, double(kDisplayGammaRange.min));
    // A typed end of the range stays as typed.
    QCOMPARE(settingsOf(KvView::Srgb, 0, 0.2).clamped().gamma, 0.2);
    // NaN compares false with both limits and could slip through an ordinary clamp; an exposure of
    // 0 is expected instead.
    QCOMPARE(settingsOf(KvView::Srgb, std::nan(""), std::nan("")).clamped().exposure, 0.0);
    // The transform keeps the clamped settings, not the ones passed in.
    QCOMPARE(KvViewTransform(wild).settings().exposure, 10.0);
    // A display gamma of 2 is the square root of the view's output.
    const KvViewSettings g2 = settingsOf(KvView::Linear, 0, 2);
    // The square root of 0.25 is 0.5, and 127.5 rounds up to 128.
    QCOMPARE(kvViewByte(0.25f, g2), 128);
}

void TestViewTransform::channelModes_data()
{
    QTest::addColumn<KvViewChannel>("channel");
    QTest::newRow("rgb") << KvViewChannel::Rgb;
    QTest::newRow("r") << KvViewChannel::Red;
    QTest::newRow("g") << KvViewChannel::Green;
    QTest::newRow("b") << KvViewChannel::Blue;
    QTest::newRow("a") << KvViewChannel::Alpha;
    QTest::newRow("luminance") << KvViewChannel::Luminance;
}

void TestViewTransform::channelModes()
{
    QFETCH(KvViewChannel, channel);
    const KvFloatImage image = edgeImage();
    // Exposure and gamma are both away from neutral, so a channel mode that leaves one of them out
    // gives different bytes.
    KvViewSettings s = settingsOf(KvView::Srgb, 0.5, 1.3);
    s.channel = channel;
    const QImage shown = KvViewTransform(s).applied(image.pixels());
    QCOMPARE(shown.format(), QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(image.width(), image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const float* p = image.constPixel(x, y);
            const auto c = [&s](float v) { return kvViewByte(v, s); };
            // Alpha has its own conversion and takes no part in exposure, view or gamma.
            const int alpha = kvAlphaByte(p[3]);
            QRgb expected = 0;
            switch (channel) {
            case KvViewChannel::Rgb:
                expected = qRgba(c(p[0]), c(p[1]), c(p[2]), alpha);
                break;
            case KvViewChannel::Red:
            case KvViewChannel::Green:
            case KvViewChannel::Blue: {
                // Turns the channel into an index of 0, 1 or 2, which needs Red, Green and Blue to
                // be consecutive in the enum.
                const int g = c(p[int(channel) - int(KvViewChannel::Red)]);
                expected = qRgba(g, g, g, alpha);
                break;
            }
            case KvViewChannel::Alpha:
                // Alpha is shown as an opaque grey; with its own alpha kept, the transparent parts
                // could not be seen.
                expected = qRgba(alpha, alpha, alpha, 255);
                break;
            case KvViewChannel::Luminance: {
                // The weights apply to the linear values, before the view curve. NaN in one
                // colour, or infinities of opposite signs, make the sum NaN, which is shown as 0.
                const float lum = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
                expected = qRgba(c(lum), c(lum), c(lum), alpha);
                break;
            }
            }
            // Compared as hexadecimal text so that a failure prints the alpha and colour bytes
            // readably.
            QCOMPARE(QString::number(shown.pixel(x, y), 16), QString::number(expected, 16));
        }
    }
}

void TestViewTransform::sameBytesOnAnyThreadCount()
{
    // Big enough for many bands; values from a noise image spread to 0..4.
    const QImage noise = seededNoise(333, 211, 7, true);
    KvFloatImage image;
    QVERIFY(image.allocate(noise.width(), noise.height()));
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            const QRgb c = noise.pixel(x, y);
            float* p = image.pixel(x, y);
            // The divisors give each channel its own range: red reaches almost 4, green starts at
            // -0.1, blue stays below 0.26 and alpha goes slightly above 1. Clipping at both ends
            // is therefore part of the comparison.
            p[0] = qRed(c) / 64.0f;
            p[1] = qGreen(c) / 255.0f - 0.1f;
            p[2] = qBlue(c) / 1000.0f;
            p[3] = qAlpha(c) / 250.0f;
        }
    }
    for (KvViewChannel channel : {KvViewChannel::Rgb, KvViewChannel::Luminance}) {
        KvViewSettings s = settingsOf(KvView::Srgb, 1.25, 0.8);
        s.channel = channel;
        const KvViewTransform transform(s);
        // Lives outside the lambda, so later runs write into an image that already has pixels, and
        // anything left over from the run before would show.
        QImage reused;
        const QString differs = threadCountThatDiffers([&] {
            transform.apply(image.pixels(), reused);
            return imageBytes(reused);
        });
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
    // An image that is shared elsewhere is detached, not written through.
    QImage shared(image.width(), image.height(), QImage::Format_ARGB32);
    shared.fill(0x12345678u);
    // Copies of a QImage share one buffer until one of them is written to, so a write without
    // detaching would change this one too.
    const QImage other = shared;
    KvViewTransform().apply(image.pixels(), shared);
    QCOMPARE(other.pixel(0, 0), 0x12345678u);
}

void TestViewTransform::everyTargetGivesTheLookUpWords()
{
    QFETCH(KvSimdTarget, target);
    const KvKernelTable<KvViewRowFn>& rows = kvViewRgbRows();
    KV_RUN_TARGET(rows, target);
    // Seeded anew for each target, so the targets are all given the same rows.
    std::mt19937 random(77);
    for (const SettingsRow& r : kSettingsRows) {
        const KvViewSettings s = settingsOf(r.view, r.exposure, r.gamma);
        const KvFloatByteMap map([&s](float v) { return kvViewByte(v, s); });
        const KvThresholdLevels levels(map);
        const KvViewRowMaps maps{map, levels};
        // Whole blocks, none, and blocks with a few pixels left over.
        for (const int width : {1, 31, 32, 33, 97, 640}) {
            const std::vector<float> in = hostileRow(map, width, random);
            std::vector<uint32_t> expected(static_cast<size_t>(width)),
                words(static_cast<size_t>(width));
            // Entry 0 is the reference that does the plain look-ups; the entry of the chosen
            // target must give the same words, bit for bit.
            rows.entries[0](in.data(), expected.data(), width, maps);
            rows.entries[int(target)](in.data(), words.data(), width, maps);
            for (int x = 0; x < width; ++x) {
                if (words[size_t(x)] != expected[size_t(x)])
                    QFAIL(qPrintable(QStringLiteral("%1, width %2, pixel %3 (%4 %5 %6 %7): %8, "
                                                    "the look-ups %9")
                                         .arg(QLatin1String(r.name))
                                         .arg(width)
                                         .arg(x)
                                         .arg(double(in[size_t(x) * 4]), 0, 'g', 9)
                                         .arg(double(in[size_t(x) * 4 + 1]), 0, 'g', 9)
                                         .arg(double(in[size_t(x) * 4 + 2]), 0, 'g', 9)
                                         .arg(double(in[size_t(x) * 4 + 3]), 0, 'g', 9)
                                         .arg(words[size_t(x)], 8, 16, QChar('0'))
                                         .arg(expected[size_t(x)], 8, 16, QChar('0'))));
            }
        }
    }
}

// The ids in the choice tables are the enum values as ints, so looking up by name or by id must
// lead to the matching view or channel.
void TestViewTransform::viewTable()
{
    QCOMPARE(kViewChoices.size(), size_t(3));
    QCOMPARE(kViewChoices.byName("srgb")->id, int(KvView::Srgb));
    QCOMPARE(QLatin1String(kViewChoices.byId(int(KvView::Gamma22))->menuText),
             QLatin1String("Gamma 2.2"));
    QCOMPARE(kViewChoices.byName("linear")->id, int(KvView::Linear));
    QCOMPARE(QLatin1String(kViewChannelChoices.byId(int(KvViewChannel::Luminance))->menuText),
             QLatin1String("Luminance"));
    // The tests that construct KvViewTransform without settings count on this default.
    QCOMPARE(KvViewSettings().view, KvView::Srgb);
}

QTEST_GUILESS_MAIN(TestViewTransform)
#include "tst_viewtransform.moc"
