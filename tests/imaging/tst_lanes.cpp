// Every target's entry of each row kernel against the scalar entry, word for
// word: the HSV round trip and the hues, the channel tables, the levels, the
// histogram keys and the blend formulas.
#include "imaging/blend.h"
#include "imaging/blendrows.h"
#include "imaging/channeltables.h"
#include "imaging/histogramrows.h"
#include "imaging/hsvlanes.h"
#include "imaging/levels.h"
#include "imaging/levelsrows.h"
#include "imaging/smoothscale.h"
#include "tests/common/simdtargets.h"
#include "tests/common/threadcounts.h"
#include "tests/imaging/imagingchecks.h"

#include <QtTest>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

// The rows of image, each word as stored.
std::vector<std::vector<QRgb>> rowsOf(const QImage& image)
{
    std::vector<std::vector<QRgb>> rows;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        rows.emplace_back(row, row + image.width());
    }
    return rows;
}

// Noise with alpha and runs of one word, and a render-like image.
std::vector<std::vector<QRgb>> testRows()
{
    std::vector<std::vector<QRgb>> rows = rowsOf(seededNoise(509, 31, 31, true));
    for (const auto& row : rowsOf(renderLike(300, 40)))
        rows.push_back(row);
    for (auto& row : rows)
        std::fill(row.begin() + 100, row.begin() + 140, row[100]);
    return rows;
}

QString wordText(QRgb word)
{
    return QStringLiteral("%1").arg(word, 8, 16, QChar('0'));
}

} // namespace

class TestLanes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tablesFallBackToNarrowerEntries();
    void hsvRowLanesEqualScalar_data();
    void hsvRowLanesEqualScalar();
    void hsvToRgbLanesEqualScalar_data() { addSimdTargetRows(); }
    void hsvToRgbLanesEqualScalar();
    void hueLanesEqualScalar_data() { addSimdTargetRows(); }
    void hueLanesEqualScalar();
    void channelTablesLanesEqualScalar_data() { addSimdTargetRows(); }
    void channelTablesLanesEqualScalar();
    void levelsLanesEqualScalar_data();
    void levelsLanesEqualScalar();
    void levelsAndBinsOfEveryWord_data() { addSimdTargetRows(); }
    void levelsAndBinsOfEveryWord();
    void histogramLanesEqualScalar_data() { addSimdTargetRows(); }
    void histogramLanesEqualScalar();
    void blendLanesEqualScalar_data() { addSimdTargetRows(); }
    void blendLanesEqualScalar();
    void smoothScaleLanesEqualScalar_data() { addSimdTargetRows(); }
    void smoothScaleLanesEqualScalar();
};

void TestLanes::initTestCase()
{
    qInfo("best target here: %s", simdTargetName(bestSimdTarget()));
}

// A target a kernel has no form of its own for runs the nearest narrower
// one; the best target and every one below it run here.
void TestLanes::tablesFallBackToNarrowerEntries()
{
    QVERIFY(!kChannelTablesRows.hasOwn(KvSimdTarget::Avx512));
    QVERIFY(kChannelTablesRows.at(KvSimdTarget::Avx512) == kChannelTablesRows.entries[0]);
    QVERIFY(kChannelTablesRows.at(KvSimdTarget::Avx512Vbmi)
            == kChannelTablesRows.entries[int(KvSimdTarget::Avx512Vbmi)]);
    QVERIFY(!kBlendRows.hasOwn(KvSimdTarget::Avx512Vbmi));
    QVERIFY(kBlendRows.at(KvSimdTarget::Avx512Vbmi)
            == kBlendRows.entries[int(KvSimdTarget::Avx512)]);
    QVERIFY(kvDispatch(kHsvRows) == kHsvRows.at(bestSimdTarget()));
    for (int t = 0; t <= int(bestSimdTarget()); ++t)
        QVERIFY2(simdTargetSupported(KvSimdTarget(t)), simdTargetName(KvSimdTarget(t)));
}

void TestLanes::hsvRowLanesEqualScalar_data()
{
    QTest::addColumn<KvSimdTarget>("target");
    QTest::addColumn<int>("map");
    for (KvSimdTarget target : kVectorTargets)
        for (int map = 0; map < 4; ++map)
            QTest::addRow("%s, map %d", simdTargetName(target), map) << target << map;
}

// Every RGB word, with random alpha, through the lanes and through the scalar
// form: the plain round trip, and tables that throw components out of range
// (hues above 359 and below -1, saturations and values outside 0 to 255).
void TestLanes::hsvRowLanesEqualScalar()
{
    QFETCH(KvSimdTarget, target);
    QFETCH(int, map);
    KV_RUN_TARGET(kHsvRows, target);
    const KvHsvRowFn scalarRow = kHsvRows.entries[0];
    const KvHsvRowFn laneRow = kHsvRows.at(target);
    std::mt19937 random(1234u + uint32_t(map));
    std::vector<int> hue(361), sat(256), val(256), red(256), green(256), blue(256);
    const int special[] = {INT_MIN, -2, -1, 0, 256, 359, 360, 720, INT_MAX};
    auto fill = [&](std::vector<int>& table, int lo, int hi) {
        for (int& entry : table)
            entry = random() % 8 == 0 ? special[random() % 9]
                                      : lo + int(random() % uint32_t(hi - lo + 1));
    };
    KvHsvRowMap rowMap;
    if (map >= 1) {
        fill(hue, -3, 800);
        fill(sat, -3, 258);
        fill(val, -3, 258);
        rowMap.hue = hue.data();
        rowMap.saturation = sat.data();
        rowMap.value = val.data();
        rowMap.keepAlpha = true;
    }
    if (map == 2) {
        fill(red, 0, 255);
        fill(green, 0, 255);
        fill(blue, 0, 255);
        rowMap.red = red.data();
        rowMap.green = green.data();
        rowMap.blue = blue.data();
        rowMap.keepAlpha = false;
    }
    if (map == 3) {
        // Every table bytes and no hue table: looked up in registers where
        // the target permutes bytes.
        for (auto* table : {&sat, &val, &red, &green, &blue})
            for (int& entry : *table)
                entry = int(random() % 256);
        rowMap = KvHsvRowMap();
        rowMap.saturation = sat.data();
        rowMap.value = val.data();
        rowMap.red = red.data();
        rowMap.green = green.data();
        rowMap.blue = blue.data();
        rowMap.keepAlpha = true;
    }
    rowMap.prepareByteTables();
    constexpr int kRow = 4093; // not a multiple of any lane count
    std::vector<QRgb> in(kRow), scalar(kRow), lanes(kRow);
    for (uint32_t first = 0; first < (1u << 24); first += kRow) {
        const int n = int(qMin<uint32_t>(kRow, (1u << 24) - first));
        for (int i = 0; i < n; ++i)
            in[size_t(i)] = (first + uint32_t(i)) | (random() << 24);
        // Runs of one word too, which the lanes reuse.
        if (first % (16 * kRow) == 0)
            std::fill(in.begin() + 100, in.begin() + 140, in[100]);
        scalarRow(in.data(), scalar.data(), n, rowMap, map == 2 ? 0xFF000000u : 0u);
        laneRow(in.data(), lanes.data(), n, rowMap, map == 2 ? 0xFF000000u : 0u);
        for (int i = 0; i < n; ++i)
            if (scalar[size_t(i)] != lanes[size_t(i)])
                QFAIL(qPrintable(QString("word %1: scalar %2, lanes %3")
                                     .arg(wordText(in[size_t(i)]), wordText(scalar[size_t(i)]),
                                          wordText(lanes[size_t(i)]))));
    }
}

// Every hue, saturation and value the conversion back takes in range: grey
// words give every value, and tables send their hue and saturation to the
// one under test. The lanes work in integers, which must round as QColor's
// doubles do, exact halves included.
void TestLanes::hsvToRgbLanesEqualScalar()
{
    QFETCH(KvSimdTarget, target);
    KV_RUN_TARGET(kHsvRows, target);
    const KvHsvRowFn scalarRow = kHsvRows.entries[0];
    const KvHsvRowFn laneRow = kHsvRows.at(target);
    std::vector<QRgb> greys(256), scalar(256), lanes(256);
    for (int v = 0; v < 256; ++v)
        greys[size_t(v)] = qRgb(v, v, v);
    std::vector<int> hue(361), sat(256);
    KvHsvRowMap rowMap;
    rowMap.hue = hue.data();
    rowMap.saturation = sat.data();
    for (int h = 0; h < 360; ++h) {
        std::fill(hue.begin(), hue.end(), h);
        for (int s = 0; s < 256; ++s) {
            std::fill(sat.begin(), sat.end(), s);
            rowMap.prepareByteTables();
            scalarRow(greys.data(), scalar.data(), 256, rowMap, 0u);
            laneRow(greys.data(), lanes.data(), 256, rowMap, 0u);
            if (scalar != lanes)
                QFAIL(qPrintable(QString("hue %1, saturation %2").arg(h).arg(s)));
        }
    }
}

// QColor's hue of every RGB word, with and without the opaque mask.
void TestLanes::hueLanesEqualScalar()
{
    QFETCH(KvSimdTarget, target);
    KV_RUN_TARGET(kHueRows, target);
    constexpr int kRow = 4093;
    std::vector<QRgb> in(kRow);
    std::vector<int> scalar(kRow), lanes(kRow);
    std::mt19937 random(7u);
    for (QRgb mask : {0u, 0xFF000000u}) {
        for (uint32_t first = 0; first < (1u << 24); first += kRow) {
            const int n = int(qMin<uint32_t>(kRow, (1u << 24) - first));
            for (int i = 0; i < n; ++i)
                in[size_t(i)] = (first + uint32_t(i)) | (random() << 24);
            kHueRows.entries[0](in.data(), scalar.data(), n, mask);
            kHueRows.at(target)(in.data(), lanes.data(), n, mask);
            if (!std::equal(scalar.begin(), scalar.begin() + n, lanes.begin()))
                QFAIL(qPrintable(QString("words from %1").arg(first)));
        }
    }
}

// Every RGB word with random alpha through random channel tables, opaque
// or keeping alpha, read with and without the opaque mask, through the
// lanes and one word at a time; the row length leaves a tail for the lanes.
void TestLanes::channelTablesLanesEqualScalar()
{
    QFETCH(KvSimdTarget, target);
    KV_RUN_TARGET(kChannelTablesRows, target);
    std::mt19937 random(99u);
    KvChannelTables tables;
    for (int i = 0; i < 256; ++i) {
        tables.red[i] = uint8_t(random());
        tables.green[i] = uint8_t(random());
        tables.blue[i] = uint8_t(random());
    }
    constexpr int kRow = 4093;
    std::vector<QRgb> in(kRow), scalar(kRow), lanes(kRow);
    for (int variant = 0; variant < 4; ++variant) {
        tables.opaque = variant & 1;
        const QRgb mask = (variant & 2) ? 0xFF000000u : 0u;
        for (uint32_t first = 0; first < (1u << 24); first += kRow) {
            const int n = int(qMin<uint32_t>(kRow, (1u << 24) - first));
            for (int i = 0; i < n; ++i)
                in[size_t(i)] = (first + uint32_t(i)) | (random() << 24);
            kChannelTablesRows.entries[0](in.data(), scalar.data(), n, mask, tables);
            kChannelTablesRows.at(target)(in.data(), lanes.data(), n, mask, tables);
            if (!std::equal(scalar.begin(), scalar.begin() + n, lanes.begin()))
                QFAIL(qPrintable(QString("variant %1, words from %2").arg(variant).arg(first)));
        }
    }
}

void TestLanes::levelsLanesEqualScalar_data()
{
    QTest::addColumn<KvSimdTarget>("target");
    QTest::addColumn<int>("type");
    for (KvSimdTarget target : kVectorTargets)
        for (int type :
             {-1, int(LevelRgbAverage), int(LevelRgbLow), int(LevelRgbHigh), int(LevelLuminance)})
            QTest::addRow("%s, type %d", simdTargetName(target), type) << target << type;
}

// The levels of the types that scale all channels, through the lanes and one
// pixel at a time, on random words with runs, over curves that are steep,
// flat, reversed or collapsed to one point.
void TestLanes::levelsLanesEqualScalar()
{
    QFETCH(KvSimdTarget, target);
    QFETCH(int, type);
    const KvKernelTable<KvLevelsRowFn>& table = levelsRowKernels(type);
    KV_RUN_TARGET(table, target);
    std::mt19937 random(99u + uint32_t(type));
    std::vector<std::vector<QRgb>> rows(257, std::vector<QRgb>(1021));
    for (auto& row : rows)
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = x % 50 < 10 && x > 0 ? row[x - 1] : QRgb(random());
    const float curves[][3] = {{0.1f, 0.4f, 0.9f}, {0.0f, 0.5f, 1.0f}, {0.3f, 0.3f, 0.3f},
                               {0.2f, 0.7f, 0.7f}, {0.8f, 0.5f, 0.2f}, {0.0f, 0.001f, 0.002f}};
    const KvHistogramData sources[] = {histogramSpanning(10, 240), histogramSpanning(0, 255)};
    for (const auto& c : curves) {
        for (const KvHistogramData& source : sources) {
            const KvLevelsCurvePoints points = KvLevelsCurve(c[0], c[1], c[2], source).points();
            for (QRgb mask : {0u, 0xFF000000u}) {
                for (const auto& row : rows) {
                    std::vector<QRgb> scalar = row, lanes = row;
                    table.entries[0](scalar.data(), int(row.size()), points, mask);
                    table.at(target)(lanes.data(), int(row.size()), points, mask);
                    QVERIFY2(lanes == scalar,
                             qPrintable(QStringLiteral("curve %1 %2 %3, mask %4")
                                            .arg(c[0])
                                            .arg(c[1])
                                            .arg(c[2])
                                            .arg(mask, 0, 16)));
                }
            }
        }
    }
}

// Every RGB word with random alpha through the levels by the RGB average
// and by the luminance, whose lanes work partly in double precision, and
// through their histogram bins; the row length leaves a tail. A float
// where a double belongs changes about a dozen words of these curves.
void TestLanes::levelsAndBinsOfEveryWord()
{
    QFETCH(KvSimdTarget, target);
    KV_RUN_TARGET(levelsRowKernels(LevelLuminance), target);
    const KvHistogramData source = histogramSpanning(10, 240);
    const KvLevelsCurvePoints curves[] = {KvLevelsCurve(0.2f, 0.7f, 0.7f, source).points(),
                                          KvLevelsCurve(0.05f, 0.3f, 0.6f, source).points()};
    std::mt19937 random(5u);
    constexpr int kRow = 4093;
    std::vector<QRgb> in(kRow), scalar(kRow), lanes(kRow);
    std::vector<uint8_t> scalarBins(kRow), laneBins(kRow);
    for (int type : {int(LevelRgbAverage), int(LevelLuminance)}) {
        const KvKernelTable<KvLevelsRowFn>& table = levelsRowKernels(type);
        const bool average = type == LevelRgbAverage;
        for (uint32_t first = 0; first < (1u << 24); first += kRow) {
            const int n = int(qMin<uint32_t>(kRow, (1u << 24) - first));
            for (int i = 0; i < n; ++i)
                in[size_t(i)] = (first + uint32_t(i)) | (random() << 24);
            kBinRows.entries[0](in.data(), n, 0u, average, scalarBins.data());
            kBinRows.at(target)(in.data(), n, 0u, average, laneBins.data());
            if (!std::equal(scalarBins.begin(), scalarBins.begin() + n, laneBins.begin()))
                QFAIL(qPrintable(QString("bins of type %1, words from %2").arg(type).arg(first)));
            for (const KvLevelsCurvePoints& points : curves) {
                scalar = in;
                lanes = in;
                table.entries[0](scalar.data(), n, points, 0u);
                table.at(target)(lanes.data(), n, points, 0u);
                if (!std::equal(scalar.begin(), scalar.begin() + n, lanes.begin()))
                    QFAIL(qPrintable(QString("levels of type %1, curve from %2, words from %3")
                                         .arg(type)
                                         .arg(points.min)
                                         .arg(first)));
            }
        }
    }
}

// The key byte of every histogram type that counts one (a channel, the
// lowest or highest), the bins by the RGB average and the luminance, and
// the hues, through the lanes and one pixel at a time, alpha and runs
// included.
void TestLanes::histogramLanesEqualScalar()
{
    QFETCH(KvSimdTarget, target);
    KV_RUN_TARGET(kBinRows, target);
    for (const auto& row : testRows()) {
        const int n = int(row.size());
        for (QRgb mask : {0u, 0xFF000000u}) {
            std::vector<uint8_t> scalar(row.size()), lanes(row.size());
            for (int type : {int(LevelRed), int(LevelGreen), int(LevelBlue), int(LevelRgbLow),
                             int(LevelRgbHigh)}) {
                const KvKernelTable<KvKeyRowFn>& keys = keyRowKernels(type);
                keys.entries[0](row.data(), n, mask, scalar.data());
                keys.at(target)(row.data(), n, mask, lanes.data());
                QVERIFY2(lanes == scalar, qPrintable(QStringLiteral("keys of type %1").arg(type)));
            }
            for (bool average : {false, true}) {
                kBinRows.entries[0](row.data(), n, mask, average, scalar.data());
                kBinRows.at(target)(row.data(), n, mask, average, lanes.data());
                QVERIFY2(lanes == scalar, average ? "average bins" : "luminance bins");
            }
        }
    }
}

// Every blend type through the lanes and one pixel at a time, with a ramp
// per pixel and per row, strengths in and out of 0 to 1, and the opaque
// masks.
void TestLanes::blendLanesEqualScalar()
{
    QFETCH(KvSimdTarget, target);
    KV_RUN_TARGET(kBlendRows, target);
    const std::vector<std::vector<QRgb>> rows = testRows();
    std::mt19937 random(5u);
    std::vector<float> ramp(rows[0].size());
    for (float& f : ramp)
        f = float(random() % 1001) / 1000.0f;
    for (int type = BlendHorizontal; type <= BlendOverlay; ++type) {
        for (float s : {0.65f, 1.0f, 1.7f}) {
            for (size_t r = 0; r + 1 < rows.size(); r += 7) {
                const std::vector<QRgb>& a = rows[r];
                const std::vector<QRgb>& b = rows[r + 1];
                const int n = int(qMin(a.size(), b.size()));
                const float* perPixel = type == BlendHorizontal ? ramp.data() : nullptr;
                const float rowRamp = type == BlendVertical ? ramp[r] : 0.0f;
                const QRgb maskA = r % 2 ? 0xFF000000u : 0u;
                const QRgb maskB = r % 3 ? 0u : 0xFF000000u;
                std::vector<QRgb> scalar(static_cast<size_t>(n)), lanes(static_cast<size_t>(n));
                kBlendRows.entries[0](a.data(), b.data(), scalar.data(), n, type, s, perPixel,
                                      rowRamp, maskA, maskB);
                kBlendRows.at(target)(a.data(), b.data(), lanes.data(), n, type, s, perPixel,
                                      rowRamp, maskA, maskB);
                QVERIFY2(
                    lanes == scalar,
                    qPrintable(
                        QStringLiteral("type %1, strength %2, row %3").arg(type).arg(s).arg(r)));
            }
        }
    }
}

// The smooth scaling up through the lanes and one word at a time, on
// widths that leave a remainder of every size and on extreme words.
void TestLanes::smoothScaleLanesEqualScalar()
{
    QFETCH(KvSimdTarget, target);
    KV_RUN_TARGET(kSmoothScaleSteps, target);
    std::mt19937 random(5u);
    for (const QSize& from : {QSize(37, 23), QSize(64, 1), QSize(1, 40), QSize(203, 101)}) {
        QImage image(from, QImage::Format_RGB32);
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x)
                image.setPixel(x, y, (x + y) % 7 == 0 ? 0xFFFFFFFFu : QRgb(random()) | 0xFF000000u);
        for (const QSize& to : {from * 2, QSize(from.width() * 3 + 5, from.height() + 1)}) {
            const QImage scalar = smoothScaledUp(kSmoothScaleSteps.entries[0], image, to.width(),
                                                 to.height());
            const QImage lanes = smoothScaledUp(kSmoothScaleSteps.at(target), image, to.width(),
                                                to.height());
            QVERIFY2(lanes == scalar,
                     qPrintable(QStringLiteral("%1x%2 to %3x%4")
                                    .arg(from.width())
                                    .arg(from.height())
                                    .arg(to.width())
                                    .arg(to.height())));
        }
    }
}

QTEST_GUILESS_MAIN(TestLanes)
#include "tst_lanes.moc"
