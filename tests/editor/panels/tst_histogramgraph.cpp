// The Levels graph: which row each column reaches, when "No Image" shows,
// and what the widget really paints.
#include "editor/histogramgraphwgt.h"
#include "imaging/histogramdata.h"
#include "tests/editor/panels/panelsuites.h"

#include <QPixmap>

// QTest keeps the values of a data column by meta-type, so addColumn and QFETCH need this
// declaration.
Q_DECLARE_METATYPE(KvHistogramData)

namespace {

// 256 empty bins with the given ones set, statistics up to date.
KvHistogramData histogramWith(const QList<QPair<int, float>>& bins, int binCount = 256)
{
    KvHistogramData data(binCount, 0.0f);
    for (const auto& bin : bins)
        data.setBin(bin.first, bin.second);
    data.updateStats();
    return data;
}

// The mask drops alpha, and only pure black counts: grey from smoothed text or a frame shade does
// not.
bool isBlack(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) == 0;
}

} // namespace

class HistogramGraphTest : public QObject
{
    Q_OBJECT
private slots:
    // The expected rows follow a logarithmic scale. The largest bin ends at row 20 and an empty
    // one at row 78, which leaves 58 rows to share out by ln(count) / ln(maximum).
    void columnTop_data()
    {
        QTest::addColumn<KvHistogramData>("histogram");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expected");
        const int h = 78; // 80 high with a one-pixel frame
        // ln 16 / ln 256 = 0.5, so bin 20 gets half of the 58 rows: 78 - 29 = 49.
        const KvHistogramData sqrtOfMax = histogramWith({{10, 256.0f}, {20, 16.0f}});
        QTest::newRow("fullest bin reaches 20 below the top") << sqrtOfMax << 10 << 256 << 20;
        QTest::newRow("square root of the largest: half height")
            << sqrtOfMax << 20 << 256 << h - (h - 20) / 2;
        QTest::newRow("empty bin stays on the bottom line") << sqrtOfMax << 30 << 256 << h;
        QTest::newRow("count 1 of a larger maximum: ln 1 is 0")
            << histogramWith({{0, 50.0f}, {3, 1.0f}}) << 3 << 256 << h;
        QTest::newRow("fraction truncated to an empty bin")
            << histogramWith({{0, 50.0f}, {3, 0.9f}}) << 3 << 256 << h;
        // With a maximum of 1 the divisor ln 1 would be 0, so this case has its own expected
        // result: full height for a bin of 1, nothing for one below.
        const KvHistogramData maxOne = histogramWith({{5, 1.0f}, {6, 0.5f}});
        QTest::newRow("largest bin 1: occupied bin full height") << maxOne << 5 << 256 << 20;
        QTest::newRow("largest bin 1: bin below 1 draws nothing") << maxOne << 6 << 256 << h;
        // 129 columns over 256 bins: column 1 reads bin trunc(255/128 + 0.5) = 2.
        QTest::newRow("narrow graph samples the nearest bin")
            << histogramWith({{2, 9.0f}}) << 1 << 129 << 20;
        QTest::newRow("single column reads no bin") << histogramWith({{0, 9.0f}}) << 0 << 1 << h;
    }

    void columnTop()
    {
        QFETCH(KvHistogramData, histogram);
        QFETCH(int, x);
        QFETCH(int, width);
        QFETCH(int, expected);
        QCOMPARE(KvHistogramGraphWgt::columnTop(histogram, x, width, 78, true), expected);
    }

    void drawableOnlyWithABinOfOneOrMore()
    {
        QVERIFY(!KvHistogramGraphWgt::isDrawable(nullptr));
        // All 256 bins hold 0.99, so their sum is far above 1; what counts is that no single bin
        // reaches 1.
        const KvHistogramData belowOne(256, 0.99f);
        QVERIFY(!KvHistogramGraphWgt::isDrawable(&belowOne));
        // The fill value 5 has no bin to go into, so it cannot make the record drawable.
        const KvHistogramData noBins(0, 5.0f);
        QVERIFY(!KvHistogramGraphWgt::isDrawable(&noBins));
        const KvHistogramData one = histogramWith({{7, 1.0f}});
        QVERIFY(KvHistogramGraphWgt::isDrawable(&one));
    }

    void paintsOneColumnPerBin()
    {
        KvHistogramData data = histogramWith({{10, 256.0f}, {20, 16.0f}});
        KvHistogramGraphWgt graph;
        // The one-pixel frame leaves 256 x 78 inside, one column per bin and the same height as in
        // the columnTop rows.
        graph.setFixedSize(258, 80);
        graph.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        graph.setHistogram(&data, false);
        const QImage image = graph.grab().toImage();
        // Lines start at x = 0 of the widget, not of its contents.
        QVERIFY(isBlack(image, 10, 78));
        // Rows 20 and 19 pin the top of the fullest column: the first is painted, the next one up
        // is not.
        QVERIFY(isBlack(image, 10, 20));
        QVERIFY(!isBlack(image, 10, 19));
        // Row 49 is the half height worked out for a count of 16 against 256.
        QVERIFY(isBlack(image, 20, 49));
        QVERIFY(!isBlack(image, 20, 48));
        // Every column touches the bottom line, an empty bin no higher.
        QVERIFY(isBlack(image, 30, 78));
        QVERIFY(!isBlack(image, 30, 77));
        graph.clearHistogram();
        QVERIFY(!graph.getHistogram());
    }

    void showsNoImageWithoutDrawableHistogram()
    {
        KvHistogramData belowOne(256, 0.5f);
        KvHistogramData noBins(0, 5.0f);
        KvHistogramGraphWgt graph;
        graph.setFixedSize(258, 80);
        graph.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The cast gives the three list elements one common type; a bare nullptr would stop the
        // list's type from being deduced.
        for (KvHistogramData* shown :
             {static_cast<KvHistogramData*>(nullptr), &belowOne, &noBins}) {
            graph.setHistogram(shown, false);
            const QImage image = graph.grab().toImage();
            int bottomBlack = 0;
            // Columns 0 and 257 belong to the frame and are left out.
            for (int x = 1; x < 257; ++x)
                bottomBlack += isBlack(image, x, 78);
            QCOMPARE(bottomBlack, 0);
            int textBlack = 0;
            for (int y = 30; y < 50; ++y)
                for (int x = 90; x < 170; ++x)
                    textBlack += isBlack(image, x, y);
            // The number of black pixels depends on the font, so this asks only for clearly more
            // than a few near the centre.
            QVERIFY(textBlack > 20);
        }
    }

    void releasesOnlyAnOwnedRecord()
    {
        // This record lives on the stack, so a graph that deleted it despite the false flag would
        // corrupt memory.
        KvHistogramData shown(256, 3.0f);
        {
            KvHistogramGraphWgt graph;
            graph.setHistogram(&shown, false);
        } // the layer's record outlives the graph
        QCOMPARE(shown.maxCount(), 3.0f);
        KvHistogramGraphWgt graph;
        // With true the graph takes over the heap record, and the test must not delete it.
        graph.setHistogram(new KvHistogramData(256, 1.0f), true);
        graph.clearHistogram(); // freed here
        QVERIFY(!graph.getHistogram());
        QVERIFY(!graph.getOwnsHistogram());
        QVERIFY(graph.getLogScale());
    }
};

KV_PANEL_SUITE(HistogramGraphTest)
#include "tst_histogramgraph.moc"
