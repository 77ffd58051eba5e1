// Float difference figures against numbers worked out by hand on tiny
// images: per channel and over all, with alpha straight and premultiplied,
// NaN and infinities, sizes that differ, and the same figures on any
// thread count.
#include "imaging/floatdiff.h"
#include "tests/common/threadcounts.h"
#include "tests/imaging/imagingchecks.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

KvFloatImage imageOf(int w, int h, const std::vector<float>& rgba)
{
    KvFloatImage image;
    image.allocate(w, h);
    std::memcpy(image.scanLine(0), rgba.data(), rgba.size() * sizeof(float));
    return image;
}

KvFloatDiff diffOf(const KvFloatImage& a, const KvFloatImage& b, double threshold = 0.0,
                   int channels = 4, bool premultiplied = false,
                   KvDiffAlign align = KvDiffAlign::Centre)
{
    KvFloatDiffSettings s;
    s.threshold = threshold;
    s.channels = channels;
    s.premultiplied = premultiplied;
    s.align = align;
    return diffFloatImages(a.pixels(), b.pixels(), s);
}

// max abs, mean abs, RMSE, rel MSE, PSNR; exact to a few ulps.
void checkFigures(const KvFloatFigures& f, double max, double mean, double rmse, double relMse,
                  double psnr)
{
    QCOMPARE(f.maxAbs, max);
    QCOMPARE(f.meanAbs, mean);
    QCOMPARE(f.rmse, rmse);
    QCOMPARE(f.relMse, relMse);
    if (std::isinf(psnr))
        QVERIFY(std::isinf(f.psnr));
    else
        QCOMPARE(f.psnr, psnr);
}

const double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

class TestFloatDiff : public QObject
{
    Q_OBJECT

private slots:
    void figuresByHand();
    void thresholdCountsStrictlyAbove_data();
    void thresholdCountsStrictlyAbove();
    void alphaStraightAndPremultiplied();
    void notFiniteValues();
    void identicalAndPlacement();
    void sameOnAnyThreadCount();
};

// A = (0.5, 0.25, 1) (0, 0, 0), B = (0.5, 0.5, 1) (0.125, 0, 0), RGB only:
// R differs by 0.125 where A is 0, G by 0.25 where A is 0.25.
void TestFloatDiff::figuresByHand()
{
    const KvFloatImage a = imageOf(2, 1, {0.5f, 0.25f, 1, 1, 0, 0, 0, 1});
    const KvFloatImage b = imageOf(2, 1, {0.5f, 0.5f, 1, 1, 0.125f, 0, 0, 1});
    const KvFloatDiff d = diffOf(a, b, 0.0, 3);
    // R: |d| = 0, 0.125; MSE 0.015625 / 2; rel (0.015625 / 0.01) / 2.
    checkFigures(d.channel[0], 0.125, 0.0625, std::sqrt(0.0078125), 0.78125,
                 10 * std::log10(128.0));
    // G: |d| = 0.25, 0; MSE 0.0625 / 2; rel (0.0625 / (0.0625 + 0.01)) / 2.
    checkFigures(d.channel[1], 0.25, 0.125, std::sqrt(0.03125), 0.0625 / 0.0725 / 2,
                 10 * std::log10(32.0));
    checkFigures(d.channel[2], 0, 0, 0, 0, kInfinity);
    // Over all six values.
    checkFigures(d.all, 0.25, 0.375 / 6, std::sqrt(0.078125 / 6),
                 (0.015625 / 0.01 + 0.0625 / 0.0725) / 6, 10 * std::log10(6 / 0.078125));
    QCOMPARE(d.maxAt, QPoint(0, 0));
    QCOMPARE(d.all.changedPixels, 2);
    QCOMPARE(d.comparedPixels, 2);
    QCOMPARE(d.changedShare, 1.0);
    QCOMPARE(d.changedRegion, QRect(0, 0, 2, 1));
    QVERIFY(!d.identical);
}

void TestFloatDiff::thresholdCountsStrictlyAbove_data()
{
    QTest::addColumn<double>("threshold");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("all");
    QTest::addColumn<QRect>("region");
    QTest::newRow("0") << 0.0 << 1 << 1 << 2 << QRect(0, 0, 2, 1);
    QTest::newRow("at R's difference") << 0.125 << 0 << 1 << 1 << QRect(0, 0, 1, 1);
    QTest::newRow("between") << 0.2 << 0 << 1 << 1 << QRect(0, 0, 1, 1);
    QTest::newRow("at G's difference") << 0.25 << 0 << 0 << 0 << QRect();
}

void TestFloatDiff::thresholdCountsStrictlyAbove()
{
    QFETCH(double, threshold);
    const KvFloatImage a = imageOf(2, 1, {0.5f, 0.25f, 1, 1, 0, 0, 0, 1});
    const KvFloatImage b = imageOf(2, 1, {0.5f, 0.5f, 1, 1, 0.125f, 0, 0, 1});
    const KvFloatDiff d = diffOf(a, b, threshold, 3);
    QTEST(int(d.channel[0].changedPixels), "red");
    QTEST(int(d.channel[1].changedPixels), "green");
    QTEST(int(d.all.changedPixels), "all");
    QTEST(d.changedRegion, "region");
    // The figures do not depend on the threshold.
    QCOMPARE(d.all.maxAbs, 0.25);
}

// 2 x 2 of opaque white; B's pixel (1, 1) has alpha 0.5.
void TestFloatDiff::alphaStraightAndPremultiplied()
{
    std::vector<float> white(16, 1.0f);
    const KvFloatImage a = imageOf(2, 2, white);
    white[15] = 0.5f;
    const KvFloatImage b = imageOf(2, 2, white);

    const KvFloatDiff straight = diffOf(a, b);
    for (int c = 0; c < 3; ++c)
        checkFigures(straight.channel[c], 0, 0, 0, 0, kInfinity);
    checkFigures(straight.channel[3], 0.5, 0.125, 0.25, 0.25 / 1.01 / 4, 10 * std::log10(16.0));
    checkFigures(straight.all, 0.5, 0.5 / 16, 0.125, 0.25 / 1.01 / 16, 10 * std::log10(64.0));
    QCOMPARE(straight.maxAt, QPoint(1, 1));
    QCOMPARE(straight.changedRegion, QRect(1, 1, 1, 1));

    // Premultiplied, B's colour there is 0.5 too: four values of 0.5.
    const KvFloatDiff premultiplied = diffOf(a, b, 0.0, 4, true);
    for (int c = 0; c < 4; ++c)
        checkFigures(premultiplied.channel[c], 0.5, 0.125, 0.25, 0.25 / 1.01 / 4,
                     10 * std::log10(16.0));
    checkFigures(premultiplied.all, 0.5, 0.125, 0.25, 0.25 / 1.01 / 4, 10 * std::log10(16.0));

    // Alpha left out: nothing differs in R, G, B.
    const KvFloatDiff colourOnly = diffOf(a, b, 0.0, 3);
    QVERIFY(colourOnly.identical);
    QCOMPARE(colourOnly.all.changedPixels, 0);
}

// R holds, pixel by pixel, A against B: NaN / NaN and inf / inf (equal),
// inf / -inf, inf / 1 and NaN / 0 (not comparable). G differs by 0.5 at
// the first pixel only.
void TestFloatDiff::notFiniteValues()
{
    const KvFloatImage a = imageOf(
        5, 1, {kNaN, 0.5f, 0, 1, kInf, 0, 0, 1, kInf, 0, 0, 1, kInf, 0, 0, 1, kNaN, 0, 0, 1});
    const KvFloatImage b = imageOf(
        5, 1, {kNaN, 0, 0, 1, kInf, 0, 0, 1, -kInf, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1});
    const KvFloatDiff d = diffOf(a, b, 0.0, 3);
    QCOMPARE(d.channel[0].nonFinitePixels, 3);
    QCOMPARE(d.channel[0].changedPixels, 3);
    // The two comparable R values are equal; nothing non-finite reaches a sum.
    checkFigures(d.channel[0], 0, 0, 0, 0, kInfinity);
    checkFigures(d.channel[1], 0.5, 0.1, std::sqrt(0.25 / 5), 0.25 / 0.26 / 5,
                 10 * std::log10(20.0));
    // All: 2 + 5 + 5 values in the sums.
    checkFigures(d.all, 0.5, 0.5 / 12, std::sqrt(0.25 / 12), 0.25 / 0.26 / 12,
                 10 * std::log10(48.0));
    QCOMPARE(d.all.nonFinitePixels, 3);
    QCOMPARE(d.all.changedPixels, 4);
    QCOMPARE(d.changedRegion, QRect(0, 0, 5, 1));
    QCOMPARE(d.maxAt, QPoint(0, 0));

    // NaN where both have it is no difference at all.
    const KvFloatImage nan = imageOf(1, 1, {kNaN, kInf, -kInf, kNaN});
    QVERIFY(diffOf(nan, nan).identical);
    // A NaN on one side only is never identical, whatever the threshold.
    const KvFloatImage zero = imageOf(1, 1, {0, kInf, -kInf, kNaN});
    const KvFloatDiff one = diffOf(nan, zero, 1000.0);
    QVERIFY(!one.identical);
    QCOMPARE(one.all.changedPixels, 1);
    QCOMPARE(one.maxAt, QPoint(-1, -1));
}

void TestFloatDiff::identicalAndPlacement()
{
    const KvFloatImage a = imageOf(3, 1, {0, 0, 0, 1, 0.5f, 0, 0, 1, 0, 0, 0, 1});
    const KvFloatDiff same = diffOf(a, a);
    QVERIFY(same.identical);
    checkFigures(same.all, 0, 0, 0, 0, kInfinity);
    QCOMPARE(same.all.changedPixels, 0);
    QCOMPARE(same.maxAt, QPoint(-1, -1));
    QVERIFY(same.changedRegion.isEmpty());

    // One pixel of 0.25 meets A's middle pixel (0.5) centred, its first (0)
    // at the top left; positions are A's.
    const KvFloatImage b = imageOf(1, 1, {0.25f, 0, 0, 1});
    const KvFloatDiff centred = diffOf(a, b);
    QVERIFY(centred.sizesDiffer);
    QVERIFY(!centred.identical);
    QCOMPARE(centred.overlap, QSize(1, 1));
    QCOMPARE(centred.all.maxAbs, 0.25);
    QCOMPARE(centred.maxAt, QPoint(1, 0));
    QCOMPARE(centred.changedRegion, QRect(1, 0, 1, 1));
    const KvFloatDiff topLeft = diffOf(a, b, 0.0, 4, false, KvDiffAlign::TopLeft);
    QCOMPARE(topLeft.all.maxAbs, 0.25);
    QCOMPARE(topLeft.maxAt, QPoint(0, 0));
    // Equal over the overlap, still not identical.
    const KvFloatImage half = imageOf(1, 1, {0.5f, 0, 0, 1});
    const KvFloatDiff overlapEqual = diffOf(a, half);
    QCOMPARE(overlapEqual.all.maxAbs, 0.0);
    QVERIFY(!overlapEqual.identical);
}

void TestFloatDiff::sameOnAnyThreadCount()
{
    const int w = 300;
    const int h = 211;
    KvFloatImage a;
    KvFloatImage b;
    QVERIFY(a.allocate(w, h) && b.allocate(w, h));
    uint32_t state = 12345u;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < w * 4; ++i) {
            state = state * 1664525u + 1013904223u;
            a.scanLine(y)[i] = float(state >> 8) / 65536.0f / 64.0f;
            b.scanLine(y)[i] = a.scanLine(y)[i] + float(int(state & 0xFF) - 128) / 1000.0f;
        }
    }
    const QString differs = threadCountThatDiffers([&] {
        const KvFloatDiff d = diffOf(a, b, 0.05);
        QByteArray out;
        for (const KvFloatFigures* f :
             {&d.channel[0], &d.channel[1], &d.channel[2], &d.channel[3], &d.all})
            out.append(reinterpret_cast<const char*>(f), sizeof(KvFloatFigures));
        return out + QByteArray::number(d.maxAt.x()) + QByteArray::number(d.maxAt.y());
    });
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

QTEST_APPLESS_MAIN(TestFloatDiff)
#include "tst_floatdiff.moc"
