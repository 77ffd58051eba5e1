// The pixel conventions: bytes and floats, the truncation, and the HSV
// conversions against QColor.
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

// Pins the byte, float and HSV conversions that pixel loops rely on. Tables hold the edge cases of
// truncation, clamping and hue reduction, and exhaustive loops compare the HSV functions with
// QColor. The parts build on each other: a value outside the range of int truncates to INT_MIN, a
// channel then reads it as 0, and hsvToRgb() answers such a component with black.
class TestPixel : public QObject
{
    Q_OBJECT

private slots:
    void floatColorOfWord();
    void channelToByte_data();
    void channelToByte();
    void truncToInt_data();
    void truncToInt();
    void hueRemainder_data();
    void hueRemainder();
    void byteRoundTrip();
    void greyHasNoHue();
    void hsvOutOfRangeIsBlackWithoutWarning();
    void rgbToHsvEqualsQColor();
    void hsvToRgbEqualsQColor();
};

void TestPixel::floatColorOfWord()
{
    // The word splits into alpha 128, red 255, green 64 and blue 0, each divided by 255.
    const KvFloatColor c = floatColorOf(0x80FF4000);
    QCOMPARE(c.red(), 1.0f);
    QCOMPARE(c.green(), 64.0f / 255.0f);
    QCOMPARE(c.blue(), 0.0f);
    QCOMPARE(c.alpha(), 128.0f / 255.0f);
    // QCOMPARE on floats allows a relative error, so this line adds an absolute bound against a
    // written-out 64 / 255.
    QVERIFY(qAbs(c.green() - 0.2509804f) < 1e-7f);
    QVERIFY(c == KvFloatColor(QRgb(0x80FF4000)));
}

// A channel is scaled by 255, truncated and clamped: 0.5 gives 127.5 and so 127, 1.2 gives 306 and
// so 255. A product beyond int does not clamp to 255 but ends at 0, as 1e10 and +inf show.
void TestPixel::channelToByte_data()
{
    QTest::addColumn<float>("channel");
    QTest::addColumn<int>("byte");
    QTest::newRow("above 1 clamps") << 1.2f << 255;
    QTest::newRow("negative") << -0.1f << 0;
    QTest::newRow("half truncates") << 0.5f << 127;
    QTest::newRow("no rounding") << 0.99999f << 254;
    QTest::newRow("one") << 1.0f << 255;
    QTest::newRow("+inf overflows to 0") << kInf << 0;
    QTest::newRow("-inf") << -kInf << 0;
    QTest::newRow("NaN") << kNaN << 0;
    QTest::newRow("beyond int range") << 1e10f << 0;
}

void TestPixel::channelToByte()
{
    QFETCH(float, channel);
    QFETCH(int, byte);
    QCOMPARE(::channelToByte(channel), byte);
}

// A plain C++ cast of a double that does not fit int is undefined, so the result is fixed here as
// INT_MIN. The limit applies after truncation: 2147483647.9 still gives INT_MAX, 2147483648.0 does
// not fit.
void TestPixel::truncToInt_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("result");
    QTest::newRow("toward zero +") << 1.9 << 1;
    QTest::newRow("toward zero -") << -1.9 << -1;
    QTest::newRow("largest") << 2147483647.0 << INT_MAX;
    QTest::newRow("largest, truncated") << 2147483647.9 << INT_MAX;
    QTest::newRow("smallest") << -2147483648.0 << INT_MIN;
    QTest::newRow("just below smallest") << -2147483648.9 << INT_MIN;
    QTest::newRow("too large") << 2147483648.0 << INT_MIN;
    QTest::newRow("too small") << -2147483649.0 << INT_MIN;
    QTest::newRow("inf") << double(kInf) << INT_MIN;
    QTest::newRow("NaN") << double(kNaN) << INT_MIN;
}

void TestPixel::truncToInt()
{
    QFETCH(double, value);
    QFETCH(int, result);
    QCOMPARE(::truncToInt(value), result);
}

// The remainder by 360 keeps the sign of the hue, as C++'s % does: 400 gives 40, but -30 stays
// -30. That also preserves -1, the mark for a colour without hue.
void TestPixel::hueRemainder_data()
{
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("reduced");
    QTest::newRow("400") << 400 << 40;
    QTest::newRow("720") << 720 << 0;
    QTest::newRow("-1") << -1 << -1;
    QTest::newRow("-30 keeps sign") << -30 << -30;
    QTest::newRow("359") << 359 << 359;
}

void TestPixel::hueRemainder()
{
    QFETCH(int, hue);
    QFETCH(int, reduced);
    QCOMPARE(::hueRemainder(hue), reduced);
}

// Kernels write QColor's bytes directly where the float colour would go
// byte -> float -> byte; that is only sound if the round trip is exact.
void TestPixel::byteRoundTrip()
{
    // Since channelToByte() truncates, a b / 255 * 255 that landed just under b would lose a whole
    // step, so all 256 bytes are tried.
    for (int b = 0; b < 256; ++b)
        QCOMPARE(::channelToByte(byteToFloat(b)), b);
}

// Equal channels have saturation 0 and, as in QColor, hue -1; the value is the largest channel,
// 0x80 = 128.
void TestPixel::greyHasNoHue()
{
    int h, s, v;
    rgbToHsv(0xFF808080, h, s, v);
    QCOMPARE(h, -1);
    QCOMPARE(s, 0);
    QCOMPARE(v, 128);
}

void TestPixel::hsvOutOfRangeIsBlackWithoutWarning()
{
    // Each entry has one component out of range. Hue starts at -2 because -1 is valid, and INT_MIN
    // is what truncToInt() gives for NaN or too large a number.
    const QVector<QVector<int>> outOfRange = {
        {-2, 10, 10}, {0, 256, 10}, {0, -1, 10}, {0, 255, 256}, {0, 255, INT_MIN}};
    for (const QVector<int>& hsv : outOfRange) {
        QColor q;
        {
            // The inner scope ends this counter before the next one starts, so QColor's expected
            // warning is not charged to hsvToRgb().
            WarningCounter qtWarns;
            q.setHsv(hsv[0], hsv[1], hsv[2], 255);
            QCOMPARE(qtWarns.count(), 1);
        }
        WarningCounter warnings;
        // Starting at 1 makes sure that black is written by the call and not just left over.
        int r = 1, g = 1, b = 1;
        hsvToRgb(hsv[0], hsv[1], hsv[2], r, g, b);
        QCOMPARE(qRgb(r, g, b), q.rgb());
        QCOMPARE(qRgb(r, g, b), qRgb(0, 0, 0));
        QCOMPARE(warnings.count(), 0);
    }
}

// The conversions stand in for QColor's inside pixel loops, so they must
// agree with it on every input they can get.
void TestPixel::rgbToHsvEqualsQColor()
{
    // All 2^24 colours are tried. rgbToHsv() gets the word with a top byte of 0 while QColor gets
    // 0xFF, so the alpha byte must not affect the result.
    for (quint32 word = 0; word < (1u << 24); ++word) {
        QColor q;
        q.setRgb(0xFF000000u | word);
        int h, s, v, h2, s2, v2;
        q.getHsv(&h, &s, &v);
        rgbToHsv(word, h2, s2, v2);
        // The single-component shortcuts hsvValue() and hsvSaturation() must agree as well. The
        // message is only formatted on a mismatch, which matters over 16 million rounds.
        if (h != h2 || s != s2 || v != v2 || hsvValue(word) != v || hsvSaturation(word) != s)
            QFAIL(qPrintable(QString("word %1: QColor %2 %3 %4, ours %5 %6 %7")
                                 .arg(word, 6, 16, QChar('0'))
                                 .arg(h)
                                 .arg(s)
                                 .arg(v)
                                 .arg(h2)
                                 .arg(s2)
                                 .arg(v2)));
    }
}

void TestPixel::hsvToRgbEqualsQColor()
{
    // Every valid input, and hues above 359 that Qt reduces itself.
    for (int h = -1; h < 1080; ++h) {
        // Hues up to 359 meet every saturation and value. Above that, steps of 17 leave 16 values
        // each, from 0 to 255 inclusive as 15 * 17 = 255, enough to check the reduction of the
        // hue.
        const int step = h < 360 ? 1 : 17;
        for (int s = 0; s < 256; s += step) {
            for (int v = 0; v < 256; v += step) {
                QColor q;
                q.setHsv(h, s, v, 255);
                int r, g, b;
                hsvToRgb(h, s, v, r, g, b);
                if (qRgb(r, g, b) != q.rgb())
                    QFAIL(qPrintable(QString("hsv %1 %2 %3: QColor %4, ours %5")
                                         .arg(h)
                                         .arg(s)
                                         .arg(v)
                                         .arg(q.rgb(), 8, 16)
                                         .arg(qRgb(r, g, b), 8, 16)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestPixel)
#include "tst_pixel.moc"
