// The frame buffer's A/B: what each mode shows, the toggle key, the probe
// with both values and the figures line.
#include "host/framecompare.h"
#include "imaging/comparecanvas.h"

#include <QtTest>

namespace {

KvFrameSide flat(QRgb colour, const char* name, QSize size = QSize(64, 32))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return {image, QString::fromLatin1(name)};
}

} // namespace

class TestFrameCompare : public QObject
{
    Q_OBJECT
private slots:
    void offUntilBothSidesAreSet()
    {
        KvFrameCompare compare;
        compare.setMode(KvFrameCompareMode::HorizontalWipe);
        compare.setSide(0, flat(0xFF102030u, "Render 1"));
        QVERIFY(!compare.isActive());
        QVERIFY(compare.picture().isNull());
        compare.setSide(1, flat(0xFF405060u, "Render 2"));
        QVERIFY(compare.isActive());
    }

    void toggleKeyShowsOneSideThenTheOther()
    {
        KvFrameCompare compare;
        compare.setSide(0, flat(0xFF102030u, "Render 1"));
        compare.setSide(1, flat(0xFF405060u, "Render 2"));
        compare.toggle(); // from Off: Toggle, showing B
        QCOMPARE(compare.mode(), KvFrameCompareMode::Toggle);
        QCOMPARE(compare.picture().pixel(5, 5), 0xFF405060u);
        QCOMPARE(compare.caption(), QStringLiteral("A: Render 1  |  B: Render 2  (showing B)"));
        compare.toggle();
        QCOMPARE(compare.picture().pixel(5, 5), 0xFF102030u);
    }

    // Every mode shows what the editor's Compare canvas shows for the same
    // images and split, and the wipes put A before the line and B after it.
    void modesAreTheCompareCanvas()
    {
        KvFrameCompare compare;
        const KvFrameSide a = flat(0xFF102030u, "A"), b = flat(0xFF405060u, "B");
        compare.setSide(0, a);
        compare.setSide(1, b);
        compare.setSplit(0.25f);
        const struct
        {
            KvFrameCompareMode mode;
            int type;
        } rows[] = {{KvFrameCompareMode::HorizontalWipe, KvCompareHorizontalWipe},
                    {KvFrameCompareMode::VerticalWipe, KvCompareVerticalWipe},
                    {KvFrameCompareMode::Difference, KvCompareDifference},
                    {KvFrameCompareMode::Highlight, KvCompareHighlight}};
        for (const auto& row : rows) {
            compare.setMode(row.mode);
            QCOMPARE(compare.picture(),
                     composeCompareCanvas(&a.image, &b.image, row.type, 0, 0.25f));
        }
        compare.setMode(KvFrameCompareMode::HorizontalWipe);
        QCOMPARE(compare.picture().pixel(2, 5), 0xFF102030u);
        QCOMPARE(compare.picture().pixel(60, 5), 0xFF405060u);
    }

    void probeAndFiguresNameBothSides()
    {
        KvFrameCompare compare;
        compare.setSide(0, flat(0xFF102030u, "A"));
        compare.setSide(1, flat(0xFF102030u, "B", QSize(32, 32)));
        compare.setMode(KvFrameCompareMode::Difference);
        // B is centred on the larger A: A's column 2 is off B.
        QCOMPARE(compare.probeText(QPoint(2, 3)),
                 QStringLiteral("2, 3   A R 16 G 32 B 48   B \u2014"));
        QCOMPARE(compare.probeText(QPoint(20, 3)),
                 QStringLiteral("20, 3   A R 16 G 32 B 48   B R 16 G 32 B 48"));
        QVERIFY(!compare.figures().isEmpty());
        compare.setSide(1, flat(0xFF102030u, "B"));
        QCOMPARE(compare.figures(), QStringLiteral("Identical"));
    }
};

QTEST_MAIN(TestFrameCompare)
#include "tst_framecompare.moc"
