// The pixel kernels against their formulas, word for word, on small images
// built in code.
#include "imaging/blend.h"
#include "imaging/channeltables.h"
#include "imaging/coloradjust.h"
#include "imaging/histogramdata.h"
#include "imaging/hsvlanes.h"
#include "imaging/lanepath.h"
#include "imaging/levels.h"
#include "imaging/orientation.h"
#include "imaging/pixel.h"
#include "kvcore/kvdisplayscale.h"
#include "tests/common/imagewords.h"
#include "tests/common/threadcounts.h"

#include <QColorSpace>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

using Words = QVector<quint32>;
// QTest columns travel as QVariant, so a type used with addColumn and QFETCH has to be known to
// the meta-type system. The lane path and kernel run types further down are declared for the same
// reason.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(KvBlendSettings)

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Counts warnings while alive: kernels must not log inside pixel loops.
class WarningCounter
{
public:
    // While the counter lives, its handler swallows the messages, so warnings provoked on purpose
    // do not reach the test log.
    WarningCounter()
    {
        // The count is static because Qt takes a plain function pointer as handler, which has no
        // object to count in. Two counters alive at once would therefore share it, and the inner
        // one would reset the outer one's count.
        s_count = 0;
        m_previous = qInstallMessageHandler(handler);
    }
    // Puts back the handler that was installed before, including when a failed check leaves the
    // test early.
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString&)
    {
        // Debug and info messages pass uncounted; warnings, critical and fatal messages add one.
        if (type != QtDebugMsg && type != QtInfoMsg)
            ++s_count;
    }
    static int s_count;
    QtMessageHandler m_previous;
};
int WarningCounter::s_count = 0;

// A source histogram whose occupied bins run from lo to hi.
KvHistogramData histogramSpanning(int lo, int hi)
{
    KvHistogramData h;
    h.setBin(lo, 1.0f);
    h.setBin(hi, 1.0f);
    // lowPos() and highPos() come from the statistics, so these have to be refreshed after the
    // bins are set. Bins 10 and 240 give 10 / 255 and 240 / 255, and a count of 1 is enough for a
    // bin to be seen as occupied.
    h.updateStats();
    return h;
}

} // namespace

// Three kinds of check recur here: single words against results worked out by hand, fast lane
// paths against the scalar path, and one thread against several. The last two compare a kernel
// with itself, so they show that paths agree; the first kind, with the comparisons against QColor
// and QImage, shows that the results are right.
class TestImaging : public QObject
{
    Q_OBJECT

private slots:
    // Pixel conventions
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
    void hsvRowLanesEqualScalar_data();
    void levelsLanesEqualScalar_data();
    void levelsLanesEqualScalar();
    void blendLanesEqualScalar();
    void histogramLanesEqualScalar();
    void hsvRowLanesEqualScalar();
    void hsvToRgbLanesEqualScalar_data();
    void channelTablesLanesEqualScalar();
    void hsvToRgbLanesEqualScalar();

    // Colour, brightness and alpha stages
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

    // Histograms and levels
    void histogramRecord();
    void valueAt_data();
    void valueAt();
    void histogramOf_data();
    void histogramOf();
    void levelsCurve_data();
    void levelsCurve();
    void levelsAdjust_data();
    void levelsAdjust();
    void levelsHistograms();
    void levelsAtDefaultsKeepPrimaries();

    // Orientation and display scaling
    void orient_data();
    void orient();
    void orientKeepsDstForUnknownFlip();
    void orientEqualsToolkit();
    void stepZoom_data();
    void stepZoom();
    void fitScale_data();
    void fitScale();
    void zoomScale_data();
    void zoomScale();
    void zoomPixelLimitRefuses();

    // Blending
    void blendPixels_data();
    void blendPixels();
    void blendPlacement_data();
    void blendPlacement();
    void fitSecondary_data();
    void fitSecondary();

    // Rows split over threads
    void sameResultOnAnyThreadCount_data();
    void sameResultOnAnyThreadCount();
    void bandsCoverEveryRowOnce();
};

// ---------------------------------------------------------------- pixels

void TestImaging::floatColorOfWord()
{
    // The word splits into alpha 0x80, red 0xFF, green 0x40 and blue 0x00, four different bytes,
    // so each accessor is tied to its own place in the word.
    const KvFloatColor c = floatColorOf(0x80FF4000);
    QCOMPARE(c.red(), 1.0f);
    QCOMPARE(c.green(), 64.0f / 255.0f);
    QCOMPARE(c.blue(), 0.0f);
    QCOMPARE(c.alpha(), 128.0f / 255.0f);
    QVERIFY(qAbs(c.green() - 0.2509804f) < 1e-7f);
    // The constructor taking a word and the free function must give the same colour, since both
    // forms can be used to read a pixel.
    QVERIFY(c == KvFloatColor(QRgb(0x80FF4000)));
}

void TestImaging::channelToByte_data()
{
    QTest::addColumn<float>("channel");
    QTest::addColumn<int>("byte");
    QTest::newRow("above 1 clamps") << 1.2f << 255;
    QTest::newRow("negative") << -0.1f << 0;
    // Half of 255 is 127.5, and the conversion cuts the fraction off. Rounding would give 128 here
    // and 255 in the next row, where 0.99999 x 255 is 254.997.
    QTest::newRow("half truncates") << 0.5f << 127;
    QTest::newRow("no rounding") << 0.99999f << 254;
    QTest::newRow("one") << 1.0f << 255;
    // Infinity gives 0, not 255. That is what follows when the product is converted to int first,
    // where too large a value becomes INT_MIN, and is clamped afterwards. A clamp done in floating
    // point would give 255 and fail this row and the one for 1e10.
    QTest::newRow("+inf overflows to 0") << kInf << 0;
    QTest::newRow("-inf") << -kInf << 0;
    QTest::newRow("NaN") << kNaN << 0;
    QTest::newRow("beyond int range") << 1e10f << 0;
}

void TestImaging::channelToByte()
{
    QFETCH(float, channel);
    QFETCH(int, byte);
    // The leading :: is needed because the slot has the same name as the function under test and
    // hides it inside the class. The same holds for the other calls written this way.
    QCOMPARE(::channelToByte(channel), byte);
}

void TestImaging::truncToInt_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("result");
    QTest::newRow("toward zero +") << 1.9 << 1;
    QTest::newRow("toward zero -") << -1.9 << -1;
    QTest::newRow("largest") << 2147483647.0 << INT_MAX;
    // The limit applies to the truncated value: 2147483647.9 still truncates to INT_MAX, and
    // -2147483648.9 to INT_MIN, so both are in range although they lie beyond the int limits
    // themselves.
    QTest::newRow("largest, truncated") << 2147483647.9 << INT_MAX;
    QTest::newRow("smallest") << -2147483648.0 << INT_MIN;
    QTest::newRow("just below smallest") << -2147483648.9 << INT_MIN;
    // From here on the value does not fit, and a plain C++ cast would be undefined behaviour. The
    // function has to give INT_MIN for values too large, too small, infinite or NaN alike.
    QTest::newRow("too large") << 2147483648.0 << INT_MIN;
    QTest::newRow("too small") << -2147483649.0 << INT_MIN;
    QTest::newRow("inf") << double(kInf) << INT_MIN;
    QTest::newRow("NaN") << double(kNaN) << INT_MIN;
}

void TestImaging::truncToInt()
{
    QFETCH(double, value);
    QFETCH(int, result);
    QCOMPARE(::truncToInt(value), result);
}

void TestImaging::hueRemainder_data()
{
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("reduced");
    QTest::newRow("400") << 400 << 40;
    QTest::newRow("720") << 720 << 0;
    // The remainder keeps the sign of its input, as the C++ % operator does. So -1, the hue of a
    // grey pixel, comes out as -1 and is not turned into 359.
    QTest::newRow("-1") << -1 << -1;
    QTest::newRow("-30 keeps sign") << -30 << -30;
    QTest::newRow("359") << 359 << 359;
}

void TestImaging::hueRemainder()
{
    QFETCH(int, hue);
    QFETCH(int, reduced);
    QCOMPARE(::hueRemainder(hue), reduced);
}

// Kernels write QColor's bytes directly where the float colour would go
// byte -> float -> byte; that is only sound if the round trip is exact.
void TestImaging::byteRoundTrip()
{
    // channelToByte() truncates, so a byte whose float form landed just under b / 255 would come
    // back as b - 1. Trying all 256 bytes rules that out.
    for (int b = 0; b < 256; ++b)
        QCOMPARE(::channelToByte(byteToFloat(b)), b);
}

void TestImaging::greyHasNoHue()
{
    int h, s, v;
    // Grey has no hue, and the function must report QColor's marker for that, -1, together with
    // saturation 0. The value is the byte itself, 0x80 = 128.
    rgbToHsv(0xFF808080, h, s, v);
    QCOMPARE(h, -1);
    QCOMPARE(s, 0);
    QCOMPARE(v, 128);
}

void TestImaging::hsvOutOfRangeIsBlackWithoutWarning()
{
    // Each entry breaks one limit and keeps the others: hue below -1, saturation above 255 and
    // below 0, value above 255 and far below 0.
    const QVector<QVector<int>> outOfRange = {
        {-2, 10, 10}, {0, 256, 10}, {0, -1, 10}, {0, 255, 256}, {0, 255, INT_MIN}};
    for (const QVector<int>& hsv : outOfRange) {
        QColor q;
        {
            // First Qt's own conversion is made to complain, exactly once. This shows both that
            // the input is out of range and that the counter works, without which the zero
            // expected below would mean little.
            WarningCounter qtWarns;
            q.setHsv(hsv[0], hsv[1], hsv[2], 255);
            QCOMPARE(qtWarns.count(), 1);
        }
        // The first counter has gone out of scope by now. That matters, since both share the
        // static count and the handler is put back in the destructor.
        WarningCounter warnings;
        // The outputs start at 1, so a conversion that returned early without writing them would
        // not pass as black.
        int r = 1, g = 1, b = 1;
        hsvToRgb(hsv[0], hsv[1], hsv[2], r, g, b);
        QCOMPARE(qRgb(r, g, b), q.rgb());
        QCOMPARE(qRgb(r, g, b), qRgb(0, 0, 0));
        QCOMPARE(warnings.count(), 0);
    }
}

// The conversions stand in for QColor's inside pixel loops, so they must
// agree with it on every input they can get.
void TestImaging::rgbToHsvEqualsQColor()
{
    // All 16777216 colours are tried. The word has a zero alpha byte while QColor gets an opaque
    // one, so the conversion must not let alpha into its result.
    for (quint32 word = 0; word < (1u << 24); ++word) {
        QColor q;
        q.setRgb(0xFF000000u | word);
        int h, s, v, h2, s2, v2;
        q.getHsv(&h, &s, &v);
        rgbToHsv(word, h2, s2, v2);
        // hsvValue() and hsvSaturation() work out one component without the rest and must match
        // the full conversion. A plain test with QFAIL keeps the loop cheap, since the message is
        // put together only when something differs.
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

Q_DECLARE_METATYPE(KvLanePath)

// Puts the widest lane path, with byte permutes, back when a test ends.
struct LanePathRestore
{
    // Done in a destructor because QFAIL and failed checks return from the test at once. The lane
    // path is a global setting, so later tests would otherwise run on whichever path was set last.
    ~LanePathRestore()
    {
        setLanePath(widestLanePath());
        setBytePermutesOff(false);
    }
};

// An output of the right size and format that no one else holds keeps its
// buffer and takes the input's metadata; a shared one, or one of another
// size or format, gets a fresh buffer, and the holder keeps its words.
void TestImaging::reuseBlankLikeKeepsOnlyAnUnsharedBuffer()
{
    QImage in(40, 30, QImage::Format_ARGB32);
    in.fill(0xFF336699u);
    in.setDotsPerMeterX(1234);
    QImage out(40, 30, QImage::Format_ARGB32);
    out.fill(0u);
    // constBits() reads the address without detaching. bits() would make a shared image copy
    // itself, and the addresses compared below would then change because of the test.
    const uchar* buffer = out.constBits();
    reuseBlankLike(in, out);
    QCOMPARE(out.constBits(), buffer);
    QCOMPARE(out.dotsPerMeterX(), 1234);

    // The holder shares out's buffer from here on, so the next call may not write into it. Out
    // must move to a new buffer, and the holder must still read the zero it was filled with.
    const QImage holder = out;
    reuseBlankLike(in, out);
    QVERIFY(out.constBits() != holder.constBits());
    QCOMPARE(holder.pixel(0, 0), 0u);

    // Same size but another format: the buffer would be big enough, yet it may not be kept, and
    // the image must end up in the input's format.
    QImage other(40, 30, QImage::Format_RGB32);
    const uchar* otherBuffer = other.constBits();
    reuseBlankLike(in, other);
    QVERIFY(other.constBits() != otherBuffer);
    QCOMPARE(other.format(), QImage::Format_ARGB32);

    // In place: the input is its own output.
    QImage self = in.copy();
    // This second reference makes the buffer shared, so even with input and output being one
    // object a new buffer is due, and the words of the input stay readable through the copy.
    const QImage before = self;
    reuseBlankLike(self, self);
    QVERIFY(before.constBits() != self.constBits());
}

void TestImaging::hsvRowLanesEqualScalar_data()
{
    QTest::addColumn<KvLanePath>("path");
    QTest::addColumn<bool>("permutesOff");
    QTest::addColumn<int>("map");
    for (KvLanePath path : {KvLanePath::Sse2, KvLanePath::Avx2, KvLanePath::Avx512}) {
        // Paths that the processor lacks get no row, so the number of rows depends on the machine
        // the test runs on.
        if (!lanePathSupported(path))
            continue;
        // The four maps are set up in the test itself: 0 has no tables, 1 has tables for hue,
        // saturation and value, 2 adds the channel tables, and 3 has byte tables and no hue table.
        for (int map = 0; map < 4; ++map) {
            QTest::addRow("%s, map %d", lanePathName(path), map) << path << false << map;
            // With byte permutes present, the AVX-512 path gets a second row with them switched
            // off, so both ways of looking up a table are compared with the scalar form.
            if (path == KvLanePath::Avx512 && hasBytePermutes())
                QTest::addRow("%s without byte permutes, map %d", lanePathName(path), map)
                    << path << true << map;
        }
    }
}

// Every RGB word, with random alpha, through the lanes and through the scalar
// form: the plain round trip, and tables that throw components out of range
// (hues above 359 and below -1, saturations and values outside 0 to 255).
void TestImaging::hsvRowLanesEqualScalar()
{
    QFETCH(KvLanePath, path);
    QFETCH(bool, permutesOff);
    QFETCH(int, map);
    std::mt19937 random(1234u + uint32_t(map));
    // The hue table has 361 entries, for the hues 0 to 359 and the -1 of grey. The other tables
    // are indexed by a byte and have 256.
    std::vector<int> hue(361), sat(256), val(256), red(256), green(256), blue(256);
    const int special[] = {INT_MIN, -2, -1, 0, 256, 359, 360, 720, INT_MAX};
    // About one entry in eight is drawn from the nine special values, so the int limits and the
    // edges of the hue circle occur in the table. The rest are spread over lo to hi, both
    // included.
    auto fill = [&](std::vector<int>& table, int lo, int hi) {
        for (int& entry : table)
            entry = random() % 8 == 0 ? special[random() % 9]
                                      : lo + int(random() % uint32_t(hi - lo + 1));
    };
    // Left as it is for map 0, where no table is set and the row makes the plain trip to HSV and
    // back.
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
    // The channel tables come on top of the HSV tables set above. fill() mixes its special values
    // in here as well, so red, green and blue also get entries outside 0 to 255.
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
        // the path permutes bytes.
        for (auto* table : {&sat, &val, &red, &green, &blue})
            for (int& entry : *table)
                entry = int(random() % 256);
        // Starts over, because the block for map >= 1 has already set a hue table for this map
        // too. Only with the hue pointer cleared does the row have nothing but byte tables.
        rowMap = KvHsvRowMap();
        rowMap.saturation = sat.data();
        rowMap.value = val.data();
        rowMap.red = red.data();
        rowMap.green = green.data();
        rowMap.blue = blue.data();
        rowMap.keepAlpha = true;
    }
    // Has to come after the pointers and entries are final, since it prepares the byte tables from
    // what they hold at this moment. A later change to a table would need another call.
    rowMap.prepareByteTables();
    constexpr int kRow = 4093; // not a multiple of any lane count
    std::vector<QRgb> in(kRow), scalar(kRow), lanes(kRow);
    // Declared before the settings are touched, so it also undoes them when a QFAIL in the loop
    // ends the test.
    const LanePathRestore restore;
    setBytePermutesOff(permutesOff);
    // The step of 4093 goes into 2^24 4099 times and leaves 9, so the last call gets a row of 9
    // words. Very short rows are covered in this way as well as long ones with a tail.
    for (uint32_t first = 0; first < (1u << 24); first += kRow) {
        const int n = int(qMin<uint32_t>(kRow, (1u << 24) - first));
        for (int i = 0; i < n; ++i)
            in[size_t(i)] = (first + uint32_t(i)) | (random() << 24);
        // Runs of one word too, which the lanes reuse.
        if (first % (16 * kRow) == 0)
            std::fill(in.begin() + 100, in.begin() + 140, in[100]);
        // The scalar form runs first and sets the expectation for the same input row. The path is
        // set again for each row because the two forms take turns on one global setting.
        setLanePath(KvLanePath::Scalar);
        // Map 2 passes an opaque mask, so its input is read with alpha 255 whatever random byte
        // the word holds. The other maps read alpha as it stands.
        mapHsvRow(in.data(), scalar.data(), n, rowMap, map == 2 ? 0xFF000000u : 0u);
        setLanePath(path);
        mapHsvRow(in.data(), lanes.data(), n, rowMap, map == 2 ? 0xFF000000u : 0u);
        for (int i = 0; i < n; ++i)
            if (scalar[size_t(i)] != lanes[size_t(i)])
                QFAIL(qPrintable(QString("word %1: scalar %2, lanes %3")
                                     .arg(in[size_t(i)], 8, 16, QChar('0'))
                                     .arg(scalar[size_t(i)], 8, 16, QChar('0'))
                                     .arg(lanes[size_t(i)], 8, 16, QChar('0'))));
    }
}

void TestImaging::hsvToRgbLanesEqualScalar_data()
{
    QTest::addColumn<KvLanePath>("path");
    QTest::addColumn<bool>("permutesOff");
    for (KvLanePath path : {KvLanePath::Sse2, KvLanePath::Avx2, KvLanePath::Avx512}) {
        if (!lanePathSupported(path))
            continue;
        QTest::addRow("%s", lanePathName(path)) << path << false;
        // As for the row test, AVX-512 is run both with and without byte permutes where it has
        // them.
        if (path == KvLanePath::Avx512 && hasBytePermutes())
            QTest::addRow("%s without byte permutes", lanePathName(path)) << path << true;
    }
}

// Every hue, saturation and value the conversion back takes in range: grey
// words give every value, and tables send their hue and saturation to the
// one under test. The lanes work in integers, which must round as QColor's
// doubles do, exact halves included.
void TestImaging::hsvToRgbLanesEqualScalar()
{
    QFETCH(KvLanePath, path);
    QFETCH(bool, permutesOff);
    const LanePathRestore restore;
    setBytePermutesOff(permutesOff);
    std::vector<QRgb> greys(256), scalar(256), lanes(256);
    // A grey word v, v, v has the value v, so these 256 words supply each value once. Their own
    // hue and saturation do not matter, because the tables replace both.
    for (int v = 0; v < 256; ++v)
        greys[size_t(v)] = qRgb(v, v, v);
    std::vector<int> hue(361), sat(256);
    KvHsvRowMap rowMap;
    rowMap.hue = hue.data();
    rowMap.saturation = sat.data();
    for (int h = 0; h < 360; ++h) {
        // The whole table is set to one hue, including the entry that grey pixels read, so any
        // index leads to h.
        std::fill(hue.begin(), hue.end(), h);
        for (int s = 0; s < 256; ++s) {
            std::fill(sat.begin(), sat.end(), s);
            // Called again for each saturation because the table was just refilled. Prepared data
            // from the round before would still hold the old saturation.
            rowMap.prepareByteTables();
            setLanePath(KvLanePath::Scalar);
            mapHsvRow(greys.data(), scalar.data(), 256, rowMap, 0u);
            setLanePath(path);
            mapHsvRow(greys.data(), lanes.data(), 256, rowMap, 0u);
            // Comparing whole rows covers 256 values in one step, and 360 x 256 such steps make
            // about 23.6 million conversions. The message needs only hue and saturation, since the
            // value is the index within the row.
            if (scalar != lanes)
                QFAIL(qPrintable(QString("hue %1, saturation %2").arg(h).arg(s)));
        }
    }
}

// Every RGB word with random alpha through random channel tables, opaque
// or keeping alpha, read with and without the opaque mask, on each lane
// path and one word at a time; the row length leaves a tail for the lanes.
void TestImaging::channelTablesLanesEqualScalar()
{
    const LanePathRestore restore;
    std::mt19937 random(99u);
    KvChannelTables tables;
    // The tables are random and not smooth curves, so a lookup from a neighbouring entry or from
    // another channel's table is very likely to give a different byte.
    for (int i = 0; i < 256; ++i) {
        tables.red[i] = uint8_t(random());
        tables.green[i] = uint8_t(random());
        tables.blue[i] = uint8_t(random());
    }
    constexpr int kRow = 4093;
    std::vector<QRgb> in(kRow), scalar(kRow), lanes(kRow);
    for (KvLanePath path : {KvLanePath::Sse2, KvLanePath::Avx2, KvLanePath::Avx512}) {
        if (!lanePathSupported(path))
            continue;
        for (int variant = 0; variant < 4; ++variant) {
            // Bit 0 of the variant makes the output opaque, and bit 1 makes the input read as
            // opaque. Variant 2, for example, reads through the mask but leaves the tables set to
            // keep alpha.
            tables.opaque = variant & 1;
            const QRgb mask = (variant & 2) ? 0xFF000000u : 0u;
            for (uint32_t first = 0; first < (1u << 24); first += kRow) {
                const int n = int(qMin<uint32_t>(kRow, (1u << 24) - first));
                for (int i = 0; i < n; ++i)
                    in[size_t(i)] = (first + uint32_t(i)) | (random() << 24);
                // Both calls read the same row, alpha included; only the global path changes
                // between them.
                setLanePath(KvLanePath::Scalar);
                mapChannelTables(in.data(), scalar.data(), n, mask, tables);
                setLanePath(path);
                mapChannelTables(in.data(), lanes.data(), n, mask, tables);
                // Only the first n words belong to this round. In the last one n is 9, and the
                // rest of both buffers still holds the row before.
                if (!std::equal(scalar.begin(), scalar.begin() + n, lanes.begin()))
                    QFAIL(qPrintable(QString("%1, variant %2, words from %3")
                                         .arg(lanePathName(path))
                                         .arg(variant)
                                         .arg(first)));
            }
        }
    }
}

void TestImaging::levelsLanesEqualScalar_data()
{
    QTest::addColumn<KvLanePath>("path");
    QTest::addColumn<int>("type");
    for (KvLanePath path : {KvLanePath::Sse2, KvLanePath::Avx2, KvLanePath::Avx512}) {
        if (!lanePathSupported(path))
            continue;
        // The id -1 names no level type; the row labelled "unknown id is luminance" in the
        // histogram table shows how such ids are treated.
        for (int type :
             {-1, int(LevelRgbAverage), int(LevelRgbLow), int(LevelRgbHigh), int(LevelLuminance)})
            QTest::addRow("%s, type %d", lanePathName(path), type) << path << type;
    }
}

// The levels of the types that scale all channels, through the lanes and one
// pixel at a time, on random words with runs, over curves that are steep,
// flat, reversed or collapsed to one point.
void TestImaging::levelsLanesEqualScalar()
{
    QFETCH(KvLanePath, path);
    QFETCH(int, type);
    // For type -1 the unsigned sum wraps around to the seed 98, which is well defined. Each type
    // thus gets its own image, the same on each run.
    std::mt19937 random(99u + uint32_t(type));
    // 1021 is odd, so a row cannot be a whole number of lanes, and the pixels left over at its end
    // are tested too.
    QImage image(1021, 257, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // In each group of 50 pixels the first ten copy their left neighbour: pixels 50 to 59
        // repeat pixel 49, a run of eleven. Pixel 0 has no neighbour and is excluded, or the read
        // would go before the row.
        for (int x = 0; x < image.width(); ++x)
            row[x] = x % 50 < 10 && x > 0 ? row[x - 1] : QRgb(random());
    }
    // In order: an ordinary curve, the full range, all three points at one place, middle equal to
    // maximum, minimum above maximum, and a very steep one. The middle ones have a zero-width
    // section, where a division by that width would give infinity or NaN.
    const float curves[][3] = {{0.1f, 0.4f, 0.9f}, {0.0f, 0.5f, 1.0f}, {0.3f, 0.3f, 0.3f},
                               {0.2f, 0.7f, 0.7f}, {0.8f, 0.5f, 0.2f}, {0.0f, 0.001f, 0.002f}};
    // The span of the source histogram sets the output range of the curve, so one source reaches
    // the full range and the other stops short at both ends.
    const KvHistogramData sources[] = {histogramSpanning(10, 240), histogramSpanning(0, 255)};
    const LanePathRestore restore;
    for (const auto& c : curves) {
        for (const KvHistogramData& source : sources) {
            KvHistogramData levels, display;
            // Each path gets a fresh copy, because the levels are applied in place and a second
            // run on the same image would start from adjusted pixels.
            QImage scalar = image.copy();
            setLanePath(KvLanePath::Scalar);
            ::levelsAdjust(scalar, type, c[0], c[1], c[2], source, levels, display);
            QImage lanes = image.copy();
            setLanePath(path);
            ::levelsAdjust(lanes, type, c[0], c[1], c[2], source, levels, display);
            QVERIFY2(imageBytes(lanes) == imageBytes(scalar),
                     qPrintable(QStringLiteral("curve %1 %2 %3").arg(c[0]).arg(c[1]).arg(c[2])));
        }
    }
}

// Every blend type through each lane path and one pixel at a time, with the
// Secondary smaller, wider and taller than the Primary, at each alignment.
void TestImaging::blendLanesEqualScalar()
{
    // The odd sizes leave pixels over at the end of a row on wide lanes, and the alpha is random
    // as well, so a path that dropped or reused it would show.
    const QImage primary = seededNoise(203, 61, 11, true);
    const QImage secondaries[] = {seededNoise(77, 40, 12, true), seededNoise(250, 90, 13),
                                  renderLike(203, 61)};
    const LanePathRestore restore;
    // Runs by number from the first blend type to the last, so it relies on the ids between them
    // being consecutive.
    for (int type = BlendHorizontal; type <= BlendOverlay; ++type) {
        for (const QImage& secondary : secondaries) {
            for (int alignH : {int(BlendAlignLeft), int(BlendAlignHCenter), int(BlendAlignRight)}) {
                KvBlendSettings settings;
                settings.type = type;
                settings.strength = 0.65f;
                settings.start = 0.1f;
                settings.end = 0.8f;
                settings.alignH = alignH;
                // Left goes with top, while centre and right go with bottom. The Secondary
                // therefore starts at different rows as well as at different columns.
                settings.alignV = alignH == BlendAlignLeft ? BlendAlignTop : BlendAlignBottom;
                // Set again in each round, because the loop below leaves another path behind.
                setLanePath(KvLanePath::Scalar);
                QImage expected = primary.copy();
                ::blendImages(primary, secondary, expected, settings);
                for (KvLanePath path : {KvLanePath::Sse2, KvLanePath::Avx2, KvLanePath::Avx512}) {
                    // setLanePath() tells by its result whether the path can be used. An
                    // unsupported one is skipped here, before the blend runs on some other path
                    // under the wrong name.
                    if (!setLanePath(path))
                        continue;
                    QImage actual = primary.copy();
                    ::blendImages(primary, secondary, actual, settings);
                    QVERIFY2(imageBytes(actual) == imageBytes(expected),
                             qPrintable(QStringLiteral("%1, type %2, %3x%4, align %5")
                                            .arg(lanePathName(path))
                                            .arg(type)
                                            .arg(secondary.width())
                                            .arg(secondary.height())
                                            .arg(alignH)));
                }
            }
        }
    }
}

// Every histogram type counts the same bins through each lane path as one
// pixel at a time, alpha and runs included.
void TestImaging::histogramLanesEqualScalar()
{
    // The second image is 67 x 3, too small for much splitting and with a short tail on each row.
    // The third is render-like, which adds content other than plain noise.
    const QImage images[] = {seededNoise(509, 131, 31), seededNoise(67, 3, 32, true),
                             renderLike(300, 200)};
    const LanePathRestore restore;
    // Starts below the first id on purpose, so the treatment of an unknown type is compared
    // between the paths as well.
    for (int type = -1; type <= 9; ++type) {
        for (const QImage& image : images) {
            setLanePath(KvLanePath::Scalar);
            KvHistogramData expected;
            ::histogramOf(image, type, expected);
            for (KvLanePath path : {KvLanePath::Sse2, KvLanePath::Avx2, KvLanePath::Avx512}) {
                if (!setLanePath(path))
                    continue;
                // A new histogram for each path, so nothing counted by the path before can help
                // this one agree.
                KvHistogramData actual;
                ::histogramOf(image, type, actual);
                QVERIFY2(
                    actual == expected,
                    qPrintable(QStringLiteral("%1, type %2").arg(lanePathName(path)).arg(type)));
            }
        }
    }
}

void TestImaging::hsvToRgbEqualsQColor()
{
    // Every valid input, and hues above 359 that Qt reduces itself.
    for (int h = -1; h < 1080; ++h) {
        // From hue 360 on, the values repeat those of the first circle, so a coarse step is
        // enough. 17 divides 255, so the 16 steps still include both 0 and 255.
        const int step = h < 360 ? 1 : 17;
        for (int s = 0; s < 256; s += step) {
            for (int v = 0; v < 256; v += step) {
                QColor q;
                // Qt reduces hues of 360 and more itself, 400 to 40 for example. hsvToRgb() is
                // given the same unreduced hue and must do the same.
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

// ------------------------------------------------ colour and brightness

void TestImaging::colorAdjust_data()
{
    QTest::addColumn<quint32>("pixel");
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("c1");
    QTest::addColumn<float>("c2");
    QTest::addColumn<float>("c3");
    QTest::addColumn<quint32>("expected");
    // Type 0 scales red, green and blue. 0x80 x 2 = 256 is one more than a byte holds and must
    // stop at 255; a wrap would give 0.
    QTest::newRow("RGB red x2 clamps 256")
        << 0xFF804020u << 0 << 2.0f << 1.0f << 1.0f << 0xFFFF4020u;
    // 10 x 1.15 = 11.5 and 10 x 0.55 = 5.5 both lose their fraction, giving 0x0B and 0x05.
    // Rounding would give 0x0C and 0x06.
    QTest::newRow("RGB truncates") << 0xFF0A0A0Au << 0 << 1.15f << 0.55f << 0.0f << 0xFF0B0500u;
    // The input alpha of 0x40 is replaced by 255. The stages write opaque words, and
    // restoreAlpha() brings the alpha back later.
    QTest::newRow("RGB writes opaque") << 0x40804020u << 0 << 1.0f << 1.0f << 0.5f << 0xFF804010u;
    QTest::newRow("RGB negative factor")
        << 0xFF804020u << 0 << -1.0f << 1.0f << 1.0f << 0xFF004020u;
    QTest::newRow("HSV red hue 0 x2") << 0xFFFF0000u << 1 << 2.0f << 1.0f << 1.0f << 0xFFFF0000u;
    // 0x00AAFF has hue 200. Doubled it is 400, which reduces to 40, and hue 40 at full saturation
    // has green 255 x 40 / 60 = 170 = 0xAA.
    QTest::newRow("HSV hue 200 x2 wraps to 40")
        << 0xFF00AAFFu << 1 << 2.0f << 1.0f << 1.0f << 0xFFFFAA00u;
    // The hue of grey is -1, and doubling it gives -2, which is outside the range and would read
    // as black. The row holds the kernel to keeping grey as grey.
    QTest::newRow("HSV grey stays grey") << 0xFF808080u << 1 << 2.0f << 1.0f << 1.0f << 0xFF808080u;
    QTest::newRow("HSV grey, saturation x3")
        << 0xFF808080u << 1 << 1.0f << 3.0f << 1.0f << 0xFF808080u;
    // The value is the largest channel, 64. Three times that is 192 = 0xC0; the factor 5 in the
    // next row gives 320, which stops at 255.
    QTest::newRow("HSV value x3 clamps") << 0xFF400000u << 1 << 1.0f << 1.0f << 3.0f << 0xFFC00000u;
    QTest::newRow("HSV value x5 clamps to 255")
        << 0xFF400000u << 1 << 1.0f << 1.0f << 5.0f << 0xFFFF0000u;
    QTest::newRow("HSV saturation 0") << 0xFF00AAFFu << 1 << 1.0f << 0.0f << 1.0f << 0xFFFFFFFFu;
    // 200 x -1 is a negative hue, which becomes 0, that is red, and does not wrap round the
    // circle. The NaN factor below ends at hue 0 in the same way.
    QTest::newRow("HSV negative hue to 0")
        << 0xFF00AAFFu << 1 << -1.0f << 1.0f << 1.0f << 0xFFFF0000u;
    QTest::newRow("HSV NaN factor") << 0xFF00AAFFu << 1 << kNaN << 1.0f << 1.0f << 0xFFFF0000u;
}

void TestImaging::colorAdjust()
{
    QFETCH(quint32, pixel);
    QFETCH(int, type);
    QFETCH(float, c1);
    QFETCH(float, c2);
    QFETCH(float, c3);
    QFETCH(quint32, expected);
    WarningCounter warnings;
    // Source and destination are one image here, so the kernel may not read back a word it has
    // already written.
    QImage image = wordsImage(1, {pixel});
    ::colorAdjust(image, image, type, c1, c2, c3);
    // Compared as hexadecimal text, so that a failure prints the two words in a form where the
    // channels can be read.
    QCOMPARE(QString::number(image.pixel(0, 0), 16), QString::number(expected, 16));
    // A separate destination gets the same result and the source stays.
    const QImage src = wordsImage(1, {pixel});
    // The pixels of this image are not initialised, so the kernel has to write each of them and
    // may not count on earlier contents.
    QImage dst(1, 1, QImage::Format_ARGB32);
    ::colorAdjust(src, dst, type, c1, c2, c3);
    QCOMPARE(dst.pixel(0, 0), QRgb(expected));
    QCOMPARE(src.pixel(0, 0), QRgb(pixel));
    // The counter was alive for both calls, including the rows with a NaN or negative factor, so
    // no QColor warning may come from inside the kernel.
    QCOMPARE(warnings.count(), 0);
}

void TestImaging::colorAdjustOtherTypeLeavesImage()
{
    QImage image = wordsImage(2, {0x80102030, 0xFF405060});
    ::colorAdjust(image, image, 2, 2.0f, 2.0f, 2.0f);
    COMPARE_WORDS(pixelWords<Words>(image), Words({0x80102030, 0xFF405060}));
}

void TestImaging::brightAdjust_data()
{
    QTest::addColumn<quint32>("pixel");
    QTest::addColumn<float>("contrast");
    QTest::addColumn<float>("brightness");
    QTest::addColumn<float>("gamma");
    QTest::addColumn<quint32>("expected");
    // The result agrees with 0.5 x (2 x 64 / 255) to the power 1 / 2, which is 0.354. Times 255
    // that is 90.3, truncated to 90 = 0x5A.
    QTest::newRow("contrast 2 on value 64") << 0xFF404040u << 2.0f << 1.0f << 1.0f << 0xFF5A5A5Au;
    // Contrast 0 makes a hard step at the middle: 127 lies below one half and falls to black, 128
    // lies above it and goes to white. Neither may turn into NaN on the way.
    QTest::newRow("contrast 0 below middle") << 0xFF7F7F7Fu << 0.0f << 1.0f << 1.0f << 0xFF000000u;
    QTest::newRow("contrast 0 from middle") << 0xFF808080u << 0.0f << 1.0f << 1.0f << 0xFFFFFFFFu;
    QTest::newRow("brightness 0 is black") << 0xFFC08040u << 1.0f << 0.0f << 1.0f << 0xFF000000u;
    QTest::newRow("brightness x2 clamps") << 0xFF804020u << 1.0f << 2.0f << 1.0f << 0xFFFF8040u;
    // 1 x 1.5 truncates to 1 before the offsets 17.88, 10.53 and 22.59 are added.
    QTest::newRow("brightness truncates before the offset")
        << 0xFF010101u << 1.0f << 1.5f << 1.2f << 0xFF120B17u;
    // Gamma 3 becomes an offset of 1, ten times that of the row above. The channels get 178.8,
    // 105.3 and 225.9, truncated to 0xB2, 0x69 and 0xE1.
    QTest::newRow("gamma 3 on black") << 0xFF000000u << 1.0f << 1.0f << 3.0f << 0xFFB269E1u;
    // White at brightness 0 is black before the offset is added, so the result equals that of
    // gamma 3 on black. Scaling after the offset would leave black.
    QTest::newRow("brightness 0, gamma 3") << 0xFFFFFFFFu << 1.0f << 0.0f << 3.0f << 0xFFB269E1u;
    // Gamma 0 gives an offset of -0.5, so each channel loses half of its share: 255 - 89.4 = 165.6
    // gives 0xA5, and green and blue follow in the same way.
    QTest::newRow("gamma 0 on white") << 0xFFFFFFFFu << 1.0f << 1.0f << 0.0f << 0xFFA5CA8Eu;
    QTest::newRow("writes opaque") << 0x20000000u << 1.0f << 1.0f << 3.0f << 0xFFB269E1u;
    // powf(0, -1) is infinite: the value is out of QColor's range and reads black.
    QTest::newRow("negative contrast on black")
        << 0xFF000000u << -1.0f << 1.0f << 1.0f << 0xFF000000u;
}

void TestImaging::brightAdjust()
{
    QFETCH(quint32, pixel);
    QFETCH(float, contrast);
    QFETCH(float, brightness);
    QFETCH(float, gamma);
    QFETCH(quint32, expected);
    WarningCounter warnings;
    QImage image = wordsImage(1, {pixel});
    // The kernel takes an offset, not a gamma. Gamma 1 gives 0 and so changes nothing, 3 gives 1,
    // and 0 gives -0.5.
    const float offset = (gamma - 1.0f) * 0.5f;
    ::brightAdjust(image, image, contrast, brightness, offset);
    QCOMPARE(QString::number(image.pixel(0, 0), 16), QString::number(expected, 16));
    QCOMPARE(warnings.count(), 0);
}

void TestImaging::alphaSurvivesStages()
{
    // Traced through both stages: red 255 x 0.5 = 127.5 is cut to 127, and doubling gives 254 =
    // 0xFE. Truncation after the first stage is why it is not 0xFF again.
    const QImage source = wordsImage(2, {0x80FF4000, 0x00204060});
    QImage adjusted = source.copy();
    ::colorAdjust(adjusted, adjusted, 0, 0.5f, 1.0f, 1.0f);
    ::brightAdjust(adjusted, adjusted, 1.0f, 2.0f, 0.0f);
    // The stages leave the image opaque, which shows that the alpha checked below is put back by
    // restoreAlpha() and did not simply survive.
    QCOMPARE(qAlpha(adjusted.pixel(0, 0)), 255);
    // Takes the alpha from the untouched source. It has to run after the stages, since each of
    // them writes 255.
    restoreAlpha(source, adjusted);
    COMPARE_WORDS(pixelWords<Words>(adjusted), Words({0x80FE8000, 0x002080C0}));
}

void TestImaging::fusedStagesGiveTheSameWords_data()
{
    QTest::addColumn<int>("colorType"); // -1: no colour stage
    QTest::addColumn<bool>("bright");
    QTest::addColumn<int>("levelType");
    // Type 2 is in the list because colorAdjust() leaves the image as it is for it. The fused pass
    // must then do nothing for colour either, with and without the brightness stage.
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
void TestImaging::fusedStagesGiveTheSameWords()
{
    QFETCH(int, colorType);
    QFETCH(bool, bright);
    QFETCH(int, levelType);
    const QImage source = seededNoise(211, 197, 3, true);
    // 150 x 120 against 211 x 197, so there are pixels to the right and below that the alpha image
    // does not cover and whose alpha must stay.
    const QImage smaller = seededNoise(150, 120, 4, true);
    // A fixed source instead of one counted from the image, so the two ways of running the levels
    // get the same curve whatever the earlier stages produced.
    const KvHistogramData curveSource = histogramSpanning(10, 240);

    QImage separate = source.copy();
    if (colorType >= 0)
        ::colorAdjust(separate, separate, colorType, 1.2f, 0.8f, 1.1f);
    if (bright)
        ::brightAdjust(separate, separate, 1.4f, 1.1f, 0.15f);
    // The same numbers as in the separate calls above. If one is changed in only one of the two
    // places, the words differ and the comparison fails for no fault of the kernel.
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
    // Starts as a copy, so with both stages off the expected words are the source's own.
    QImage fused = source.copy();
    ::colorStages(source, fused, stages);
    QCOMPARE(imageBytes(fused), imageBytes(separate));

    // Opaque alpha images too, which the levels pass writes without reading
    // them, and only over the area they cover.
    const QImage opaque = seededNoise(211, 197, 5);
    const QImage opaqueSmaller = seededNoise(150, 120, 6);
    for (const QImage* alpha : {&source, &smaller, &opaque, &opaqueSmaller}) {
        KvHistogramData levels, display;
        // The reference runs levels and then alpha as two passes. The other image passes the alpha
        // image to levelsAdjust(), whose last argument says that it has no alpha channel and need
        // not be read.
        QImage one = separate.copy();
        ::levelsAdjust(one, levelType, 0.1f, 0.4f, 0.9f, curveSource, levels, display);
        ::restoreAlpha(*alpha, one);
        QImage both = separate.copy();
        ::levelsAdjust(both, levelType, 0.1f, 0.4f, 0.9f, curveSource, levels, display, alpha,
                       !alpha->hasAlphaChannel());
        // Whole images are compared by their bytes, so the border beyond a smaller alpha image is
        // checked along with the covered area.
        QCOMPARE(imageBytes(both), imageBytes(one));
    }
}

void TestImaging::restoreAlphaCoversOverlapOnly()
{
    const QImage source = wordsImage(1, {0x11000000});
    // The target is one pixel wider than the source. The first pixel takes alpha 0x11 and keeps
    // its colour, and the second lies outside the source and keeps its 0xFF.
    QImage adjusted = wordsImage(2, {0xFF102030, 0xFF405060});
    restoreAlpha(source, adjusted);
    COMPARE_WORDS(pixelWords<Words>(adjusted), Words({0x11102030, 0xFF405060}));
    // A source without alpha gives 255.
    QImage rgb = wordsImage(1, {0x11223344}, QImage::Format_RGB32);
    QImage target = wordsImage(1, {0x00405060});
    restoreAlpha(rgb, target);
    QCOMPARE(target.pixel(0, 0), QRgb(0xFF405060));
}

// An RGB32 row may hold any alpha byte; kernels must read it as opaque.
void TestImaging::rgb32RowsReadOpaque()
{
    QImage image(1, 1, QImage::Format_RGB32);
    // Written through scanLine() because setPixel() would store the alpha byte as 0xFF. A kernel
    // that read this word raw would see a fully transparent pixel.
    reinterpret_cast<QRgb*>(image.scanLine(0))[0] = 0x00FF0000;
    const QImage source = image.copy();
    KvHistogramData histogram;
    ::histogramOf(image, LevelRgbAverage, histogram);
    // The average of 255, 0 and 0 is 85, so the pixel has to be counted there, once.
    QCOMPARE(histogram.bin(85), 1.0f);
    KvHistogramData levels, display;
    ::levelsAdjust(image, LevelRgbAverage, 0.0f, 0.5f, 1.0f, histogramSpanning(0, 255), levels,
                   display);
    QCOMPARE(image.pixel(0, 0), QRgb(0xFFFF0000));
    // pixel() reports an RGB32 pixel as opaque whatever is stored, so the high byte is checked in
    // the buffer itself.
    QCOMPARE(reinterpret_cast<const QRgb*>(image.constScanLine(0))[0] >> 24, 0xFFu);
    QImage out = wordsImage(1, {0});
    KvBlendSettings add;
    add.type = BlendAdd;
    // At strength 0 the blend shows the Primary alone, so the expected word is the source colour
    // with its alpha read as 255.
    add.strength = 0.0f;
    blendImages(source, source, out, add);
    QCOMPARE(out.pixel(0, 0), QRgb(0xFFFF0000));
}

// Smooth scaling hands back premultiplied images; kernels must not read
// those words raw.
void TestImaging::premultipliedReadsPlainWords()
{
    // Premultiplied, red 255 at alpha 128 is stored as 128. Read raw, the pixel would be counted
    // in bin 128; the check for bin 255 needs the plain value.
    const QImage image = wordsImage(1, {0x80FF0000})
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    KvHistogramData histogram;
    ::histogramOf(image, LevelRed, histogram);
    QCOMPARE(histogram.bin(255), 1.0f);
    // A shared copy of the premultiplied image, used as source and destination at once. With
    // factors of 1 the plain red must come out opaque and unchanged.
    QImage adjusted = image;
    ::colorAdjust(adjusted, adjusted, 0, 1.0f, 1.0f, 1.0f);
    QCOMPARE(adjusted.pixel(0, 0), QRgb(0xFFFF0000));
}

void TestImaging::emptyImagesGiveEmptyResults()
{
    WarningCounter warnings;
    const QImage none;
    // Used as destination by the calls below. It has to stay null, since an empty input gives no
    // pixels to allocate for.
    QImage image;
    ::colorAdjust(none, image, 1, 2.0f, 2.0f, 2.0f);
    ::brightAdjust(none, image, 2.0f, 2.0f, 1.0f);
    restoreAlpha(none, image);
    KvHistogramData source, levels, display;
    ::levelsAdjust(image, LevelHue, 0.0f, 0.5f, 1.0f, source, levels, display);
    QVERIFY(image.isNull());
    ::orient(none, image, 1, 1);
    QVERIFY(image.isNull());
    QVERIFY(::zoomScale(none, 2.0f).isNull());
    KvBlendSettings fit;
    fit.type = BlendAdd;
    // Asks for fitting to the width, so that the call with an empty Secondary reaches the scaling
    // case and has to return a null image from it.
    fit.alignH = BlendFitHorizontal;
    QVERIFY(::fitSecondary(none, 4, 4, fit).isNull());
    // A blend with an empty Secondary shows the Primary; with an empty
    // Primary there is nothing to write.
    const QImage primary = wordsImage(1, {0x80102030});
    QImage out = primary.copy();
    blendImages(primary, none, out, fit);
    // The Primary is shown, but the alpha of 0x80 has become 255: blends write opaque results on
    // this path too.
    QCOMPARE(out.pixel(0, 0), QRgb(0xFF102030));
    QImage nothing;
    blendImages(none, primary, nothing, fit);
    QVERIFY(nothing.isNull());
    QCOMPARE(warnings.count(), 0);
}

// Kernels reuse the result of a repeated word; a run, a change back and a
// transparent black first pixel must each give what the pixel alone gives.
void TestImaging::pixelsDependOnThemselvesOnly()
{
    // The first word is 0x00000000, the value a remembered word would hold if it merely started at
    // zero, so a kernel may not treat it as already worked out. The return to 0xFF804020 after
    // another word tests that the remembered result was replaced.
    const Words row = {0x00000000, 0x00000000, 0xFF804020, 0xFF804020, 0x80123456,
                       0xFF804020, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0xFF0000FF};
    // The curve comes from a fixed histogram. One counted from the image would differ between the
    // whole row and a single pixel, and the results could not be compared.
    const KvHistogramData curveSource = histogramSpanning(10, 240);
    QVector<std::function<void(QImage&)>> all = {
        [](QImage& im) { ::colorAdjust(im, im, 0, 1.3f, 0.7f, 2.0f); },
        [](QImage& im) { ::colorAdjust(im, im, 1, 1.3f, 0.7f, 2.0f); },
        [](QImage& im) { ::brightAdjust(im, im, 1.7f, 1.1f, 0.2f); },
    };
    for (int type = -1; type <= 9; ++type) {
        // The type is captured by value because the loop variable is gone when the function runs.
        // The histogram can be captured by reference, since it outlives the list.
        all << [type, &curveSource](QImage& im) {
            KvHistogramData levels, display;
            ::levelsAdjust(im, type, 0.1f, 0.4f, 0.9f, curveSource, levels, display);
        };
    }
    for (int k = 0; k < all.size(); ++k) {
        QImage whole = wordsImage(row.size(), row);
        // The kernel runs once over the row, then over each word as a 1 x 1 image, where nothing
        // can be carried over from a neighbour.
        all[k](whole);
        Words single;
        for (quint32 word : row) {
            QImage one = wordsImage(1, {word});
            all[k](one);
            single << one.pixel(0, 0);
        }
        QVERIFY2(pixelWords<Words>(whole) == single,
                 qPrintable(QString("kernel %1: %2 / %3")
                                .arg(k)
                                .arg(hexWords(pixelWords<Words>(whole)), hexWords(single))));
    }
    // The blends without a ramp: each pixel from its own pair of words.
    Words reversed = row;
    // Pairs each word with one from the other end of the row, so equal Primary words can meet
    // different Secondary words. Remembering the result by the Primary word alone would then show.
    std::reverse(reversed.begin(), reversed.end());
    // Begins at Multiply because the horizontal and vertical blends depend on the position, and a
    // 1 x 1 image cannot stand in for a pixel in the middle of a ramp.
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
            QImage oneOut = one.copy();
            blendImages(one, wordsImage(1, {reversed[i]}), oneOut, settings);
            single << oneOut.pixel(0, 0);
        }
        COMPARE_WORDS(pixelWords<Words>(whole), single);
    }
    for (int type = -1; type <= 9; ++type) {
        KvHistogramData whole, one;
        ::histogramOf(wordsImage(row.size(), row), type, whole);
        // Counts add up, so the histogram of the row must equal the sum of those of its words.
        // Small whole numbers are exact in float, and the sums can be compared directly.
        QVector<float> sum(256, 0.0f);
        for (quint32 word : row) {
            ::histogramOf(wordsImage(1, {word}), type, one);
            for (int i = 0; i < 256; ++i)
                sum[i] += one.bin(i);
        }
        QCOMPARE(QVector<float>(whole.bins(), whole.bins() + 256), sum);
    }
}

// ------------------------------------------------------------ histograms

void TestImaging::histogramRecord()
{
    // With four bins the positions are index / 3: the first bin is at 0 and the last at 1. All
    // bins hold 2, so they span the whole range.
    KvHistogramData h(4, 2.0f);
    QCOMPARE(h.binCount(), 4);
    QCOMPARE(h.minCount(), 2.0f);
    QCOMPARE(h.maxCount(), 2.0f);
    QCOMPARE(h.lowPos(), 0.0f);
    QCOMPARE(h.highPos(), 1.0f);
    QCOMPARE(h.midPos(), 0.5f);

    // Indexes below 0 and from the bin count upwards are ignored, as the list of bins below shows:
    // nothing has grown to 9.
    h.setBin(-1, 9.0f);
    h.setBin(4, 9.0f);
    h.addToBin(4, 9.0f);
    h.setBin(1, 0.5f);
    h.addToBin(2, 3.0f);
    QCOMPARE(QVector<float>(h.bins(), h.bins() + 4), QVector<float>({2.0f, 0.5f, 5.0f, 2.0f}));
    h.setBin(0, 0.0f);
    h.setBin(3, 0.9f);
    // The bins are now 0, 0.5, 5 and 0.9. Only bin 2 reaches a count of 1, so both ends of the
    // range are at 2 / 3; the fractions below 1 do not count as occupied.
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

    // Clearing sets the bins to zero but puts highPos back to 1. That differs from counting an
    // empty image, which gives positions outside 0 to 1.
    h.clear();
    QCOMPARE(h.bin(2), 0.0f);
    QCOMPARE(h.maxCount(), 0.0f);
    QCOMPARE(h.highPos(), 1.0f);

    // Resizing gives each bin the fill value and refreshes the statistics too, as the maximum of 1
    // shows without a call to updateStats().
    h.resize(256, 1.0f);
    QCOMPARE(h.binCount(), 256);
    QCOMPARE(h.bin(255), 1.0f);
    QCOMPARE(h.maxCount(), 1.0f);
}

void TestImaging::valueAt_data()
{
    QTest::addColumn<float>("pos");
    QTest::addColumn<int>("value");
    // Bin i holds i + 0.75, so the truncated value names the bin read.
    QTest::newRow("0.5 reads bin 128") << 0.5f << 128;
    // The positions 0 and 1 must reach the first and the last bin, so 1.0 may not fall off the
    // end.
    QTest::newRow("0.0") << 0.0f << 0;
    QTest::newRow("1.0") << 1.0f << 255;
    // -0.001 x 255 is about -0.26, which rounds to bin 0, and 0.75 truncates to 0. The rows after
    // it are further out or NaN and must give 0 without a read outside the bins.
    QTest::newRow("just below") << -0.001f << 0;
    QTest::newRow("outside below") << -0.5f << 0;
    QTest::newRow("outside above") << 1.01f << 0;
    QTest::newRow("NaN") << kNaN << 0;
}

void TestImaging::valueAt()
{
    QFETCH(float, pos);
    QFETCH(int, value);
    KvHistogramData h;
    for (int i = 0; i < 256; ++i)
        h.setBin(i, float(i) + 0.75f);
    QCOMPARE(h.valueAt(pos), value);
}

void TestImaging::histogramOf_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("occupied");
    QTest::addColumn<float>("lowPos");
    QTest::addColumn<float>("highPos");
    // Two pixels at the ends of the scale, which give the widest range there is: low position 0
    // and high position 1.
    const QImage blackWhite = wordsImage(2, {0xFF000000, 0xFFFFFFFF});
    QTest::newRow("black and white, Value")
        << blackWhite << int(LevelValue) << QVector<int>({0, 255}) << 0.0f << 1.0f;
    // With no bin occupied, the positions are those of index 256 and index -1, one step beyond
    // either end. Code that uses them has to expect values outside 0 to 1 and low above high.
    QTest::newRow("empty image") << QImage() << int(LevelValue) << QVector<int>() << 256.0f / 255.0f
                                 << -1.0f / 255.0f;
    // Grey has hue -1, which is no bin of its own. It is counted in bin 0, together with red.
    QTest::newRow("grey hue lands in bin 0")
        << wordsImage(1, {0xFF808080}) << int(LevelHue) << QVector<int>({0}) << 0.0f << 0.0f;
    // Blue has hue 240, and 240 / 360 x 255 = 170, so the circle is spread over the 256 bins.
    QTest::newRow("blue hue") << wordsImage(1, {0xFF0000FF}) << int(LevelHue) << QVector<int>({170})
                              << 170.0f / 255.0f << 170.0f / 255.0f;
    // The float sum of the weighted channels can come out slightly above 1 for white, and the bin
    // must still be the last one.
    QTest::newRow("white luminance above 1") << wordsImage(1, {0xFFFFFFFF}) << int(LevelLuminance)
                                             << QVector<int>({255}) << 1.0f << 1.0f;
    // An unknown id counts luminance. Blue weighs 0.114, and 0.114 x 255 = 29.07 falls in bin 29.
    QTest::newRow("unknown id is luminance")
        << wordsImage(1, {0xFF0000FF}) << -3 << QVector<int>({29}) << 29.0f / 255.0f
        << 29.0f / 255.0f;
    QTest::newRow("RGB Low") << wordsImage(1, {0xFF804020}) << int(LevelRgbLow)
                             << QVector<int>({32}) << 32.0f / 255.0f << 32.0f / 255.0f;
    QTest::newRow("RGB High") << wordsImage(1, {0xFF804020}) << int(LevelRgbHigh)
                              << QVector<int>({128}) << 128.0f / 255.0f << 128.0f / 255.0f;
    // (128 + 64 + 32) / 3 is 74.67, cut to bin 74.
    QTest::newRow("average") << wordsImage(1, {0xFF804020}) << int(LevelRgbAverage)
                             << QVector<int>({74}) << 74.0f / 255.0f << 74.0f / 255.0f;
    // The saturation is (128 - 32) / 128 = 0.75, and 0.75 x 255 = 191.25 gives bin 191.
    QTest::newRow("saturation") << wordsImage(1, {0xFF804020}) << int(LevelSaturation)
                                << QVector<int>({191}) << 191.0f / 255.0f << 191.0f / 255.0f;
    QTest::newRow("green") << wordsImage(1, {0xFF804020}) << int(LevelGreen) << QVector<int>({64})
                           << 64.0f / 255.0f << 64.0f / 255.0f;
}

void TestImaging::histogramOf()
{
    QFETCH(QImage, image);
    QFETCH(int, type);
    QFETCH(QVector<int>, occupied);
    QFETCH(float, lowPos);
    QFETCH(float, highPos);
    // Starts with 5 in each bin, so histogramOf() must clear the old counts and not add to them.
    KvHistogramData h(256, 5.0f);
    ::histogramOf(image, type, h);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(h.bin(i), occupied.contains(i) ? 1.0f : 0.0f);
    QCOMPARE(h.lowPos(), lowPos);
    QCOMPARE(h.highPos(), highPos);
    QCOMPARE(h.minCount(), 0.0f);
    QCOMPARE(h.maxCount(), occupied.isEmpty() ? 0.0f : 1.0f);
    // The middle position is 0.5 whatever the image holds, also where low and high coincide, so it
    // is not the centre of the occupied range.
    QCOMPARE(h.midPos(), 0.5f);
}

void TestImaging::levelsCurve_data()
{
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("mid");
    QTest::addColumn<float>("max");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("expected");
    // Below the minimum the result is 0 and above the maximum it is 1. These two ends do not
    // depend on the span of the histogram.
    QTest::newRow("below min") << 0.2f << 0.5f << 0.8f << 0 << 255 << 0.1f << 0.0f;
    QTest::newRow("above max") << 0.2f << 0.5f << 0.8f << 0 << 255 << 0.9f << 1.0f;
    // Bins 51 and 204 give L = 51 / 255 = 0.2 and H = 204 / 255 = 0.8. The minimum, middle and
    // maximum of the curve land on L, 0.5 and H.
    QTest::newRow("min goes to L") << 0.2f << 0.5f << 0.8f << 51 << 204 << 0.2f << 0.2f;
    QTest::newRow("mid goes to M") << 0.2f << 0.5f << 0.8f << 51 << 204 << 0.5f << 0.5f;
    QTest::newRow("max goes to H") << 0.2f << 0.5f << 0.8f << 51 << 204 << 0.8f << 0.8f;
    QTest::newRow("lower branch") << 0.0f << 0.5f << 1.0f << 0 << 255 << 0.25f << 0.25f;
    // 0.75 lies halfway between the middle 0.5 and the maximum 1, so the result lies halfway
    // between 0.5 and H = 0.8, which is 0.65.
    QTest::newRow("upper branch") << 0.0f << 0.5f << 1.0f << 51 << 204 << 0.75f << 0.65f;
    // The section from middle to maximum has no width here. At that point the result must be H,
    // not the NaN of 0 / 0.
    QTest::newRow("mid equals max gives H") << 0.0f << 0.8f << 0.8f << 0 << 204 << 0.8f << 0.8f;
    // With the minimum above the maximum, 0.5 is both below the one and above the other. The
    // result 0 shows that the test against the minimum comes first; at 0.8 that test fails and the
    // maximum gives 1.
    QTest::newRow("min above max, below min") << 0.8f << 0.5f << 0.2f << 0 << 255 << 0.5f << 0.0f;
    QTest::newRow("min above max, at min") << 0.8f << 0.5f << 0.2f << 0 << 255 << 0.8f << 1.0f;
    // NaN is neither below the minimum nor above the maximum, so it goes on through the arithmetic
    // and comes out as NaN.
    QTest::newRow("NaN") << 0.0f << 0.5f << 1.0f << 0 << 255 << kNaN << kNaN;
}

void TestImaging::levelsCurve()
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
    // NaN does not compare equal to itself, so it needs isnan() and cannot go through an ordinary
    // comparison.
    if (std::isnan(expected))
        QVERIFY(std::isnan(t));
    else
        QCOMPARE(t, expected);
}

void TestImaging::levelsAdjust_data()
{
    QTest::addColumn<Words>("pixels");
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("mid");
    QTest::addColumn<float>("max");
    QTest::addColumn<Words>("expected");
    // Black and white stand in most rows to stretch the source histogram over the full range. L is
    // then 0 and H is 1, and the third pixel can be worked out from the three points alone.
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
    // White's red of 1 is above the maximum and stays at the top. The last pixel has no red to
    // scale, so its green and blue must come through unchanged.
    QTest::newRow("Red, zero red keeps pixel")
        << Words({black, white, 0xFF0040C0}) << int(LevelRed) << 0.0f << 0.5f << 0.5f
        << Words({black, white, 0xFF0040C0});
    // Mid point equal to maximum: the pixel at that value goes to the top.
    QTest::newRow("mid = max = 0.8") << Words({black, white, 0xFFCCCCCC}) << int(LevelValue) << 0.0f
                                     << 0.8f << 0.8f << Words({black, white, white});
    // There is no white here, so H is 200 / 255 = 0.784. The pixel maps to 0.5 + (0.784 - 0.5) /
    // 0.5 x (0.784 - 0.5) = 0.662, and 0.662 x 255 is cut to 168 = 0xA8.
    QTest::newRow("brightest 200 compressed to 168")
        << Words({black, 0xFFC8C8C8}) << int(LevelValue) << 0.0f << 0.5f << 1.0f
        << Words({black, 0xFFA8A8A8});
    // 224 x (1 / (224 / 255)) truncates to 254.
    QTest::newRow("min above max")
        << Words({black, white, 0xFF404040, 0xFFE0E0E0}) << int(LevelValue) << 0.8f << 0.5f << 0.2f
        << Words({black, white, black, 0xFFFEFEFE});
    // Red is 128 / 255 = 0.502, just above the maximum of 0.5, and goes to 255. Green, blue and
    // the alpha of 0x80 are not touched by this type.
    QTest::newRow("Red above max, keeps alpha")
        << Words({black, white, 0x80804020}) << int(LevelRed) << 0.0f << 0.25f << 0.5f
        << Words({black, white, 0x80FF4020});
    // The average 37.33 is 0.146 of the range. Below a middle of 0.25 the curve has slope 0.5 /
    // 0.25 = 2, so each channel doubles and the alpha stays.
    QTest::newRow("average scales all channels")
        << Words({black, white, 0xC0402010}) << int(LevelRgbAverage) << 0.0f << 0.25f << 1.0f
        << Words({black, white, 0xC0804020});
    // A maximum of 2 puts full saturation a third of the way from 0.5 to 2, so it becomes 0.5 +
    // 0.5 / 3 = 0.667, or 170. At value 255 that leaves 255 - 170 = 85 = 0x55 in green and blue.
    QTest::newRow("saturation 255 to 170")
        << Words({black, white, 0xFFFF0000}) << int(LevelSaturation) << 0.0f << 0.5f << 2.0f
        << Words({black, white, 0xFFFF5555});
    // Red, green and blue rise by 25, 49 and 9, in the proportions of the luminance weights 0.299,
    // 0.587 and 0.114. Grey does not stay grey under this type.
    QTest::newRow("luminance adds weighted offset")
        << Words({black, white, 0xFF808080}) << int(LevelLuminance) << 0.0f << 0.25f << 1.0f
        << Words({black, white, 0xFF99B189});
    // Red lands on 190.0 exactly only with e x 0.299 formed in double.
    QTest::newRow("luminance sums in double")
        << Words({black, white, 0xFF8B6963}) << int(LevelLuminance) << 0.0f << 0.1f << 0.8f
        << Words({black, white, 0xFFBECD76});
    // An image of no pixels still goes through both the histogram and the levels, whose positions
    // are then outside 0 to 1.
    QTest::newRow("empty image") << Words() << int(LevelValue) << 0.0f << 0.5f << 1.0f << Words();
}

void TestImaging::levelsAdjust()
{
    QFETCH(Words, pixels);
    QFETCH(int, type);
    QFETCH(float, min);
    QFETCH(float, mid);
    QFETCH(float, max);
    QFETCH(Words, expected);
    WarningCounter warnings;
    // The words become a single row, as wide as the list is long.
    QImage image = wordsImage(pixels.size(), pixels);
    // The source is counted from the same pixels and for the same type before the levels change
    // them. It supplies the L and H that the rows of the table rely on.
    KvHistogramData source, levels, display;
    ::histogramOf(image, type, source);
    ::levelsAdjust(image, type, min, mid, max, source, levels, display);
    COMPARE_WORDS(pixelWords<Words>(image), expected);
    QCOMPARE(warnings.count(), 0);
}

void TestImaging::levelsHistograms()
{
    KvHistogramData source;
    source.setBin(0, 2.0f);
    source.setBin(128, 5.0f);
    source.setBin(255, 1.0f);
    source.updateStats();
    // Both outputs start with wrong contents, and one with the wrong number of bins. They have to
    // be resized and rewritten, or the comparisons with source below fail.
    KvHistogramData levels(256, 9.0f), display(16, 3.0f);
    // A null image is enough here, because the two histograms are remapped from the source and do
    // not come from the pixels.
    QImage none;
    // At the defaults with L = 0 and H = 1 the remap is the identity.
    ::levelsAdjust(none, LevelValue, 0.0f, 0.5f, 1.0f, source, levels, display);
    QVERIFY(levels == source);
    QVERIFY(display == levels);

    // Minimum above maximum: everything below 0.8 reads bin 0, the rest bin 255.
    ::levelsAdjust(none, LevelValue, 0.8f, 0.5f, 0.2f, source, levels, display);
    // Bin 204 stands at 0.8, right at the minimum, where float rounding decides the side. It is
    // left out of both loops.
    for (int i = 0; i <= 203; ++i)
        QCOMPARE(levels.bin(i), 2.0f);
    for (int i = 205; i < 256; ++i)
        QCOMPARE(levels.bin(i), 1.0f);
    // The peak of 5 in bin 128 is no longer read by any bin checked here, so the largest count
    // drops to the 2 of bin 0. The statistics must be those of the remapped bins.
    QCOMPARE(levels.maxCount(), 2.0f);
    QCOMPARE(levels.lowPos(), 0.0f);
    QCOMPARE(levels.highPos(), 1.0f);
    QVERIFY(display == levels);
    // The source is read only. If the remap wrote into it, the next movement of a slider would
    // start from bins already moved.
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
void TestImaging::levelsAtDefaultsKeepPrimaries()
{
    // Each HSV type needs its range stretched as well. 0xFFFF0004 has hue 359 and takes the hue
    // histogram up to position 1, and 0x40FFFF00 shows that the alpha is kept.
    const Words primaries = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00,
                             0xFF0000FF, 0xFF808080, 0x40FFFF00, 0xFFFF0004};
    const Words mixed = {0xFF000000, 0xFFFFFFFF, 0xFF804020, 0xFF123456, 0x80C0A0E0, 0xFF010203};
    for (int type = 0; type <= 8; ++type) {
        // Types from LevelHue on go through whole-number HSV, where an ordinary colour may come
        // back one step off. They get colours that survive the trip, while the RGB types can take
        // mixed ones.
        const Words& pixels = type >= LevelHue ? primaries : mixed;
        QImage image = wordsImage(pixels.size(), pixels);
        KvHistogramData source, levels, display;
        ::histogramOf(image, type, source);
        ::levelsAdjust(image, type, 0.0f, 0.5f, 1.0f, source, levels, display);
        COMPARE_WORDS(pixelWords<Words>(image), pixels);
    }
}

// ----------------------------------------------------------- orientation

void TestImaging::orient_data()
{
    QTest::addColumn<int>("flip");
    QTest::addColumn<int>("rot");
    QTest::addColumn<int>("width");
    QTest::addColumn<Words>("expected");
    // The source, 3 x 2:  1 2 3 / 4 5 6
    QTest::newRow("flip horizontal") << 1 << 0 << 3 << Words({3, 2, 1, 6, 5, 4});
    QTest::newRow("flip vertical") << 2 << 0 << 3 << Words({4, 5, 6, 1, 2, 3});
    // A quarter turn makes the image 2 wide and 3 high. The left column, read from the bottom up,
    // becomes the first row: 4 1.
    QTest::newRow("rotate 90 clockwise") << 0 << 1 << 2 << Words({4, 1, 5, 2, 6, 3});
    QTest::newRow("rotate 180") << 0 << 2 << 3 << Words({6, 5, 4, 3, 2, 1});
    QTest::newRow("rotate 270") << 0 << 3 << 2 << Words({3, 6, 2, 5, 1, 4});
    // Only 1, 2 and 3 turn the image. 4 is not reduced to a full circle in any visible way, and it
    // leaves the words in place just as 7 does.
    QTest::newRow("rotation 4 is identity") << 0 << 4 << 3 << Words({1, 2, 3, 4, 5, 6});
    QTest::newRow("unknown rotation is 0") << 0 << 7 << 3 << Words({1, 2, 3, 4, 5, 6});
    // The order matters: mirrored first, the rows are 3 2 1 and 6 5 4, and the turn then gives 6
    // 3, 5 2 and 4 1. Turning first would give 1 4, 2 5 and 3 6.
    QTest::newRow("mirror, then turn") << 1 << 1 << 2 << Words({6, 3, 5, 2, 4, 1});
}

void TestImaging::orient()
{
    QFETCH(int, flip);
    QFETCH(int, rot);
    QFETCH(int, width);
    QFETCH(Words, expected);
    Words src;
    // The added alpha of 0x80 must travel with its pixel unchanged. Moving pixels is no reason to
    // make them opaque.
    for (quint32 i = 1; i <= 6; ++i)
        src << (0x80000000u | i);
    Words want;
    for (quint32 w : expected)
        want << (0x80000000u | w);
    // Source and destination are the same image although a quarter turn changes its shape, so the
    // source words must stay readable until the result is complete.
    QImage image = wordsImage(3, src);
    ::orient(image, image, flip, rot);
    QCOMPARE(image.width(), width);
    COMPARE_WORDS(pixelWords<Words>(image), want);
}

void TestImaging::orientKeepsDstForUnknownFlip()
{
    const QImage src = wordsImage(2, {1, 2});
    // One pixel wide and two high, and different from src. The unknown flip leaves these words as
    // the starting point, and the rotation still applies, turning the column 1, 2 into the row 2,
    // 1.
    QImage dst = wordsImage(1, {0xFF000001, 0xFF000002});
    ::orient(src, dst, 5, 1);
    COMPARE_WORDS(pixelWords<Words>(dst), Words({0xFF000002, 0xFF000001}));
}

// The one-pass flip and turn give the words and the metadata of QImage's
// mirrored() and transformed(), for every flip, turn and word format.
void TestImaging::orientEqualsToolkit()
{
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32}) {
        // One size is small, one is large, and one is a single column, where a turn gives a single
        // row and a horizontal mirror changes nothing.
        for (const QSize size : {QSize(37, 23), QSize(301, 211), QSize(1, 5)}) {
            QImage src = seededNoise(size.width(), size.height(), 5).convertToFormat(format);
            // Different values for the two axes, so that metadata swapped or dropped in a turn
            // would be noticed. The offset, text and colour space are compared below as well.
            src.setDotsPerMeterX(1000);
            src.setDotsPerMeterY(2000);
            src.setOffset(QPoint(3, 4));
            src.setText(QStringLiteral("Software"), QStringLiteral("render"));
            src.setColorSpace(QColorSpace::SRgb);
            // Flip 3 is unknown and keeps the destination. The destination is set to src for it
            // further down, so src is the expected starting point in both.
            for (int flip = 0; flip <= 3; ++flip) {
                for (int rot : {0, 1, 2, 3, 4, 7}) {
                    QImage expected = flip == 1 ? src.mirrored(true, false)
                        : flip == 2             ? src.mirrored(false, true)
                        : flip == 0             ? src.copy()
                                                : src;
                    QTransform matrix;
                    // For 0, 4 and 7 the matrix stays the identity, and the transformation gives
                    // the image back unturned.
                    if (rot >= 1 && rot <= 3)
                        matrix.rotate(90.0 * rot);
                    expected = expected.transformed(matrix, Qt::FastTransformation);
                    // Into nothing, or into an image of the result's size whose
                    // buffer is reused while a copy of it that someone holds is not.
                    QImage actual = flip == 3 ? src : QImage();
                    QImage held;
                    if (flip != 3 && (rot == 1 || rot == 3)) {
                        // Width and height are swapped, so this is exactly the size that the turn
                        // produces and the buffer may be reused. The fill value must then be
                        // overwritten in full.
                        actual = QImage(src.height(), src.width(), format);
                        actual.fill(0x12345678u);
                        if (size.width() > 100)
                            held = actual;
                    }
                    // Taken before the call and compared after it. With no holder, held is null
                    // and the check passes trivially; with one, writing into the shared buffer
                    // would change its bytes.
                    const QByteArray heldBytes = imageBytes(held);
                    ::orient(src, actual, flip, rot);
                    QCOMPARE(imageBytes(held), heldBytes);
                    const QString row = QStringLiteral("flip %1 rot %2 %3x%4 format %5")
                                            .arg(flip)
                                            .arg(rot)
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(int(format));
                    QVERIFY2(imageBytes(actual) == imageBytes(expected), qPrintable(row));
                    QVERIFY2(actual.dotsPerMeterX() == expected.dotsPerMeterX()
                                 && actual.dotsPerMeterY() == expected.dotsPerMeterY()
                                 && actual.offset() == expected.offset()
                                 && actual.textKeys() == expected.textKeys()
                                 && actual.colorSpace() == expected.colorSpace(),
                             qPrintable(row));
                }
            }
        }
    }
}

void TestImaging::stepZoom_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<float>("expected");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Without modifiers the zoom moves to the next multiple of 0.25 in its direction. It does not
    // add 0.25: 1.1 goes to 1.25 when zooming in and to 1.0 when zooming out.
    QTest::newRow("in 1.0") << true << 1.0f << none << 1.25f;
    QTest::newRow("in 1.1") << true << 1.1f << none << 1.25f;
    QTest::newRow("in 5.9") << true << 5.9f << none << 6.0f;
    QTest::newRow("in 6.0 stays") << true << 6.0f << none << 6.0f;
    // Ctrl steps by 0.01 and Alt by 0.1. With both held, Ctrl decides, so Ctrl has to be tested
    // first.
    QTest::newRow("in Ctrl") << true << 1.0f << Qt::KeyboardModifiers(Qt::ControlModifier) << 1.01f;
    QTest::newRow("in Ctrl+Alt") << true << 1.0f
                                 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
                                 << 1.01f;
    QTest::newRow("in Alt") << true << 1.0f << Qt::KeyboardModifiers(Qt::AltModifier) << 1.1f;
    // The upper limit of 6 holds for the finer steps as well: 5.95 + 0.1 would be 6.05.
    QTest::newRow("in Alt at 5.95")
        << true << 5.95f << Qt::KeyboardModifiers(Qt::AltModifier) << 6.0f;
    QTest::newRow("out 1.0") << false << 1.0f << none << 0.75f;
    QTest::newRow("out 1.1") << false << 1.1f << none << 1.0f;
    QTest::newRow("out 0.8") << false << 0.8f << none << 0.75f;
    QTest::newRow("out 6.0") << false << 6.0f << none << 5.75f;
    // The next multiple of 0.25 down would be 0, at which nothing is shown, so the lower limit of
    // 0.1 takes over.
    QTest::newRow("out 0.25 to limit") << false << 0.25f << none << 0.1f;
    QTest::newRow("out Alt 0.15") << false << 0.15f << Qt::KeyboardModifiers(Qt::AltModifier)
                                  << 0.1f;
    QTest::newRow("out Ctrl") << false << 1.0f << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << 0.99f;
}

void TestImaging::stepZoom()
{
    QFETCH(bool, in);
    QFETCH(float, zoom);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(float, expected);
    QCOMPARE(in ? stepZoomIn(zoom, modifiers) : stepZoomOut(zoom, modifiers), expected);
}

void TestImaging::fitScale_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<float>("zoom");
    // The smaller of 500 / 2000 and 500 / 1000 wins, so the width fills the box and the height
    // follows with 1000 x 0.25 = 250.
    QTest::newRow("shrinks keeping aspect")
        << QSize(2000, 1000) << QSize(500, 500) << QSize(500, 250) << 0.25f;
    QTest::newRow("never enlarges")
        << QSize(100, 100) << QSize(500, 500) << QSize(100, 100) << 1.0f;
    QTest::newRow("tall") << QSize(100, 400) << QSize(500, 200) << QSize(50, 200) << 0.5f;
    // An empty image has no ratio to work out. The zoom must be 1 and not the result of a division
    // by zero.
    QTest::newRow("empty") << QSize(0, 0) << QSize(500, 500) << QSize(0, 0) << 1.0f;
}

void TestImaging::fitScale()
{
    QFETCH(QSize, image);
    QFETCH(QSize, box);
    QFETCH(QSize, shown);
    QFETCH(float, zoom);
    QImage source;
    // For the empty row the source stays a null image, which is what the kernel gets when nothing
    // is loaded.
    if (!image.isEmpty()) {
        source = QImage(image, QImage::Format_ARGB32);
        source.fill(0xFF336699);
    }
    const KvScaledImage scaled = ::fitScale(source, box.width(), box.height());
    QCOMPARE(scaled.image.size(), shown);
    QCOMPARE(scaled.zoom, zoom);
}

void TestImaging::zoomScale_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("refused");
    // 3 x 0.5 = 1.5 is cut to 1 in both directions. At 0.3 the product is 0.9, which leaves no
    // pixel at all.
    QTest::newRow("half of 3 x 3") << 3 << 0.5f << QSize(1, 1) << false;
    QTest::newRow("exactly 1") << 3 << 1.0f << QSize(3, 3) << false;
    QTest::newRow("double") << 3 << 2.0f << QSize(6, 6) << false;
    QTest::newRow("truncates to nothing") << 3 << 0.3f << QSize(0, 0) << false;
    // 3 x 1 at 0.5 is 1 x 0: an empty result, but no refused allocation.
    QTest::newRow("height truncates to nothing") << 1 << 0.5f << QSize(0, 0) << false;
}

void TestImaging::zoomScale()
{
    QFETCH(int, height);
    QFETCH(float, zoom);
    QFETCH(QSize, size);
    QFETCH(bool, refused);
    // One list of nine words serves both heights, since the first 3 x height words make the image.
    const QImage image = wordsImage(3, Words({1, 2, 3, 4, 5, 6, 7, 8, 9}).mid(0, 3 * height));
    const QImage shown = ::zoomScale(image, zoom);
    QCOMPARE(shown.width(), size.width());
    QCOMPARE(shown.height(), size.height());
    // A null result can mean that the size was cut to nothing or that the allocation was refused.
    // This function tells the two apart, and none of the rows here may count as refused.
    QCOMPARE(zoomAllocationRefused(image, zoom, shown), refused);
    if (zoom == 1.0f)
        COMPARE_WORDS(pixelWords<Words>(shown), pixelWords<Words>(image));
}

void TestImaging::zoomPixelLimitRefuses()
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(0xFF000000);
    // At 4 the result would have 400 x 400 = 160000 pixels, above the limit, and at 3.5 it has 350
    // x 350 = 122500, below it. The limit applies to the scaled image, not to the source.
    setZoomPixelLimit(150000);
    const QImage atFour = ::zoomScale(image, 4.0f);
    const QImage atThreeHalf = ::zoomScale(image, 3.5f);
    // The limit is global, so it is lifted before the first check that could end the test. The
    // last line depends on it too: 4.0 must now work.
    setZoomPixelLimit(0);
    QVERIFY(atFour.isNull());
    QVERIFY(zoomAllocationRefused(image, 4.0f, atFour));
    QCOMPARE(atThreeHalf.size(), QSize(350, 350));
    QVERIFY(!zoomAllocationRefused(image, 3.5f, atThreeHalf));
    QCOMPARE(::zoomScale(image, 4.0f).size(), QSize(400, 400));
}

// -------------------------------------------------------------- blending

namespace {

// Sets the type and strength and leaves the rest of the settings at their defaults, which the ramp
// rows below depend on.
KvBlendSettings blendOf(int type, float strength = 1.0f)
{
    KvBlendSettings s;
    s.type = type;
    s.strength = strength;
    return s;
}

} // namespace

void TestImaging::blendPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Words>("primary");
    QTest::addColumn<Words>("secondary");
    QTest::addColumn<KvBlendSettings>("settings");
    QTest::addColumn<Words>("expected");
    const quint32 k = 0xFF000000, w = 0xFFFFFFFF, half = 0xFF7F7F7F;
    const Words blacks5(5, k), whites5(5, w);
    // The five columns stand at 0, 0.25, 0.5, 0.75 and 1. The result fits a default ramp from 0.25
    // to 0.75: nothing up to the second, half at the third, and full from the fourth. Half of 255
    // is cut to 127.
    QTest::newRow("Horizontal ramp over width 5")
        << 5 << blacks5 << whites5 << blendOf(BlendHorizontal) << Words({k, k, half, w, w});
    // The strength scales the ramp: 0.5 x 0.5 x 255 = 63.75 gives 0x3F in the middle, and the full
    // end reaches only 127.
    QTest::newRow("Horizontal at strength 0.5")
        << 5 << blacks5 << whites5 << blendOf(BlendHorizontal, 0.5f)
        << Words({k, k, 0xFF3F3F3F, half, half});
    KvBlendSettings edge = blendOf(BlendHorizontal);
    // A ramp of no width has no slope to divide by. The column exactly at 0.5 still shows the
    // Primary, and the next one is fully Secondary.
    edge.start = edge.end = 0.5f;
    QTest::newRow("Start = End is a hard edge after Start")
        << 5 << blacks5 << whites5 << edge << Words({k, k, k, w, w});
    KvBlendSettings backwards = blendOf(BlendHorizontal);
    // With Start above End the ramp runs the other way, so the Secondary is full on the left and
    // gone on the right, instead of the range being taken as empty.
    backwards.start = 0.75f;
    backwards.end = 0.25f;
    QTest::newRow("Start above End runs backwards")
        << 5 << blacks5 << whites5 << backwards << Words({w, w, half, k, k});
    // A single column has no span to place it in, so width - 1 would be zero as a divisor. It
    // shows the Primary.
    QTest::newRow("Horizontal, width 1")
        << 1 << Words({k}) << Words({w}) << blendOf(BlendHorizontal) << Words({k});
    QTest::newRow("Vertical at strength 0.5")
        << 1 << blacks5 << whites5 << blendOf(BlendVertical, 0.5f)
        << Words({k, k, 0xFF3F3F3F, half, half});
    // Multiply here adds the product to the Primary: 128 + 128 x 128 / 255 = 192.25 gives 0xC0. It
    // can therefore only brighten or leave a channel alone.
    QTest::newRow("Multiply greys 128 brightens") << 1 << Words({0xFF808080}) << Words({0xFF808080})
                                                  << blendOf(BlendMultiply) << Words({0xFFC0C0C0});
    // Green is 64 + 64 x (128 / 255) x 0.5 = 80.06, which gives 0x50. Blue meets a Secondary of 0
    // and stays at 0x20.
    QTest::newRow("Multiply at 0.5") << 1 << Words({0xFF804020}) << Words({0xFFFF8000})
                                     << blendOf(BlendMultiply, 0.5f) << Words({0xFFC05020});
    QTest::newRow("Subtract white")
        << 1 << Words({0xFFC86432}) << Words({w}) << blendOf(BlendSubtract) << Words({k});
    // Half of white takes 127.5 away, and 200 - 127.5 = 72.5 gives 0x48. 128 leaves 0.5, cut to 0,
    // and 127 goes below zero, where the result stops at 0.
    QTest::newRow("Subtract white at 0.5")
        << 2 << Words({0xFFC88064, 0xFF7F0000}) << Words({w, w}) << blendOf(BlendSubtract, 0.5f)
        << Words({0xFF480000, k});
    // Add is a mix and not a sum: red is 128 x 0.75 + 32 x 0.25 = 104 = 0x68, and blue is 32 x
    // 0.75 + 255 x 0.25 = 87.75, cut to 0x57.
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
    QTest::newRow("Alpha, transparent Secondary") << 1 << Words({0xFF804020}) << Words({0x0020C0FF})
                                                  << blendOf(BlendAlpha) << Words({0xFF804020});
    // The Secondary's alpha acts as a further strength for this type: 255 x 128 / 255 = 128 = 0x80
    // over black. At alpha 0, in the row above, nothing of it shows.
    QTest::newRow("Alpha, half transparent")
        << 1 << Words({k}) << Words({0x80FFFFFF}) << blendOf(BlendAlpha) << Words({0xFF808080});
    // Neither alpha reaches the output, even at strength 0 where the colours are the Primary's
    // own.
    QTest::newRow("result opaque") << 1 << Words({0x40804020}) << Words({0x2020C0FF})
                                   << blendOf(BlendAdd, 0.0f) << Words({0xFF804020});
    QTest::newRow("unknown type shows Primary")
        << 1 << Words({0x40804020}) << Words({w}) << blendOf(42) << Words({0xFF804020});
    QTest::newRow("None shows Primary")
        << 1 << Words({0xFF804020}) << Words({w}) << blendOf(BlendNone) << Words({0xFF804020});
}

void TestImaging::blendPixels()
{
    QFETCH(int, width);
    QFETCH(Words, primary);
    QFETCH(Words, secondary);
    QFETCH(KvBlendSettings, settings);
    QFETCH(Words, expected);
    // Vertical rows are laid out as a column.
    const bool column = settings.type == BlendVertical;
    const int w = column ? 1 : width;
    const QImage a = wordsImage(w, primary);
    const QImage b = wordsImage(w, secondary);
    // The output begins as a copy of the Primary, so it already has the size and format the blend
    // writes to.
    QImage out = a.copy();
    blendImages(a, b, out, settings);
    COMPARE_WORDS(pixelWords<Words>(out), expected);
}

void TestImaging::blendPlacement_data()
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
    // (4 - 1) / 2 = 1.5 is cut to 1, so the pixel lands in the second column and second row.
    QTest::newRow("1x1 centred") << QSize(1, 1) << int(BlendAlignHCenter) << int(BlendAlignVCenter)
                                 << "..../.0../..../....";
    // The Secondary is larger than the Primary, and centring it would need an offset of -1. The
    // digits start at 0, so the offset stops at 0 and the right and lower parts are cut off.
    QTest::newRow("6x6 centred uses columns 0-3")
        << QSize(6, 6) << int(BlendAlignHCenter) << int(BlendAlignVCenter) << "0123/0123/0123/0123";
    // Right alignment of something too wide likewise starts at its first column, while the two
    // rows still go to the bottom.
    QTest::newRow("6x2 right cut off")
        << QSize(6, 2) << int(BlendAlignRight) << int(BlendAlignBottom) << "..../..../0123/0123";
    QTest::newRow("unknown alignment is left top")
        << QSize(2, 1) << 0 << 0 << "01../..../..../....";
}

void TestImaging::blendPlacement()
{
    QFETCH(QSize, secondarySize);
    QFETCH(int, alignH);
    QFETCH(int, alignV);
    QFETCH(QString, expected);
    QImage a(4, 4, QImage::Format_ARGB32);
    a.fill(0xFF000000);
    QImage b(secondarySize, QImage::Format_ARGB32);
    // Red is 0x10 plus the column, so it is never zero and cannot be taken for the black Primary.
    // The low four bits give the column back, which works for widths up to 16.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y, 0xFF10FFFF | uint(x) << 16);
    KvBlendSettings settings = blendOf(BlendAdd);
    settings.alignH = alignH;
    settings.alignV = alignV;
    QImage out = a.copy();
    blendImages(a, b, out, settings);
    QStringList rows;
    // The picture is turned into text, one character for a pixel and a slash between rows, so a
    // failed row of the table shows at a glance where the Secondary went.
    for (int y = 0; y < 4; ++y) {
        QString row;
        for (int x = 0; x < 4; ++x) {
            const QRgb p = out.pixel(x, y);
            row += p == 0xFF000000 ? QChar('.') : QChar('0' + (qRed(p) & 0x0F));
        }
        rows << row;
    }
    QCOMPARE(rows.join('/'), expected);
}

void TestImaging::fitSecondary_data()
{
    QTest::addColumn<int>("alignH");
    QTest::addColumn<int>("alignV");
    QTest::addColumn<QSize>("fitted");
    // Fitting applies to each direction on its own. Only the width becomes 4 here; the height
    // stays 8 although the Primary is 4 high, so the proportions are not kept.
    QTest::newRow("fit horizontal") << int(BlendFitHorizontal) << int(BlendAlignTop) << QSize(4, 8);
    QTest::newRow("fit vertical") << int(BlendAlignRight) << int(BlendFitVertical) << QSize(2, 4);
    QTest::newRow("fit both") << int(BlendFitHorizontal) << int(BlendFitVertical) << QSize(4, 4);
    QTest::newRow("no fit") << int(BlendAlignLeft) << int(BlendAlignTop) << QSize(2, 8);
}

void TestImaging::fitSecondary()
{
    QFETCH(int, alignH);
    QFETCH(int, alignV);
    QFETCH(QSize, fitted);
    // 2 x 8, row y grey 30 * y.
    QImage secondary(2, 8, QImage::Format_ARGB32);
    // Each row has one grey, from 0 to 210, so stretching sideways cannot change it, and any
    // mixing between rows would show.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 2; ++x)
            secondary.setPixel(x, y, qRgb(30 * y, 30 * y, 30 * y));
    KvBlendSettings settings = blendOf(BlendAdd);
    settings.alignH = alignH;
    settings.alignV = alignV;
    const QImage s = ::fitSecondary(secondary, 4, 4, settings);
    QCOMPARE(s.size(), fitted);
    // Smooth scaling in Qt can return a premultiplied image, and the blend needs plain words, so
    // the format has to be converted back.
    QCOMPARE(s.format(), QImage::Format_ARGB32);
    if (fitted == QSize(4, 8)) {
        // Stretched across only: every row keeps its grey, and the blend
        // uses the top four rows.
        for (int y = 0; y < 8; ++y)
            QCOMPARE(s.pixel(3, y), qRgb(30 * y, 30 * y, 30 * y));
        // Carries the fitted image through a blend of the two steps in sequence. With top
        // alignment, rows 0 to 3 must arrive with greys 0, 30, 60 and 90.
        QImage a(4, 4, QImage::Format_ARGB32);
        a.fill(0xFF000000);
        QImage out = a.copy();
        blendImages(a, s, out, settings);
        for (int y = 0; y < 4; ++y)
            QCOMPARE(out.pixel(0, y), qRgb(30 * y, 30 * y, 30 * y));
    }
}

// ------------------------------------------------------ rows over threads

using ImageKernel = std::function<QByteArray(const QImage&)>;
using KernelRun = std::function<QByteArray()>;
Q_DECLARE_METATYPE(KernelRun)

namespace {

// A kernel run in place on a copy of the image.
ImageKernel inPlace(const std::function<void(QImage&)>& stage)
{
    // The stage is captured by value, since the argument may be gone when the kernel runs. Each
    // run copies the source first, so repeated runs start from the same pixels.
    return [stage](const QImage& src) {
        QImage image = src.copy();
        stage(image);
        return imageBytes(image);
    };
}

} // namespace

void TestImaging::sameResultOnAnyThreadCount_data()
{
    QTest::addColumn<KernelRun>("run");
    QList<QPair<QByteArray, ImageKernel>> kernels = {
        {"colour rgb", inPlace([](QImage& im) { ::colorAdjust(im, im, 0, 1.3f, 0.7f, 2.0f); })},
        {"colour hsv", inPlace([](QImage& im) { ::colorAdjust(im, im, 1, 1.3f, 0.7f, 2.0f); })},
        {"brightness", inPlace([](QImage& im) { ::brightAdjust(im, im, 1.7f, 1.1f, 0.2f); })},
        {"restore alpha", inPlace([](QImage& im) {
             ::restoreAlpha(seededNoise(im.width(), im.height(), 9, true), im);
         })},
        {"orientation", inPlace([](QImage& im) { ::orient(im, im, 1, 1); })},
        {"zoom", [](const QImage& im) { return imageBytes(::zoomScale(im, 1.37f)); }},
    };
    for (int type = -1; type <= 9; ++type) {
        // Position statistics are appended to the raw bins, so the result covers what is worked
        // out after the counts of the bands have been added up.
        kernels.append({"histogram " + QByteArray::number(type), [type](const QImage& im) {
                            KvHistogramData h;
                            ::histogramOf(im, type, h);
                            return QByteArray(reinterpret_cast<const char*>(h.bins()),
                                              int(sizeof(float)) * h.binCount())
                                + QByteArray::number(h.lowPos()) + QByteArray::number(h.highPos());
                        }});
        // The histogram is counted inside the run and feeds the levels, so a difference in either
        // step shows in the final bytes.
        kernels.append({"levels " + QByteArray::number(type), inPlace([type](QImage& im) {
                            KvHistogramData source, levels, display;
                            ::histogramOf(im, type, source);
                            ::levelsAdjust(im, type, 0.1f, 0.4f, 0.9f, source, levels, display);
                        })});
    }
    for (int type = BlendHorizontal; type <= BlendOverlay; ++type) {
        kernels.append({"blend " + QByteArray::number(type), [type](const QImage& im) {
                            KvBlendSettings settings;
                            settings.type = type;
                            settings.strength = 0.6f;
                            settings.alignH = BlendAlignHCenter;
                            // The Secondary is half as wide and centred, so rows contain both
                            // covered and uncovered pixels. Its fixed seed makes it the same in
                            // each run.
                            const QImage b = seededNoise(im.width() / 2, im.height(), 5, true);
                            QImage out = im.copy();
                            ::blendImages(im, b, out, settings);
                            return imageBytes(out);
                        }});
    }
    // Each image has about 52000 pixels, and their heights of 203, 257 and 199 are odd, so
    // splitting into an even number of bands gives bands of unequal height.
    const QImage images[] = {seededNoise(257, 203, 1), seededNoise(203, 257, 2, true),
                             renderLike(261, 199)};
    const char* names[] = {"noise", "noise with alpha", "render-like"};
    // The kernel and the image are captured by value, because the rows are run after this function
    // has returned and its local arrays are gone.
    for (const auto& kernel : kernels)
        for (int i = 0; i < 3; ++i)
            QTest::newRow(kernel.first + " on " + names[i])
                << KernelRun([kernel, image = images[i]] { return kernel.second(image); });
}

void TestImaging::sameResultOnAnyThreadCount()
{
    QFETCH(KernelRun, run);
    // The helper returns a description of the first disagreement it finds and an empty text if
    // there is none, so the text itself is the failure message.
    const QString differs = threadCountThatDiffers(run);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

void TestImaging::bandsCoverEveryRowOnce()
{
    struct Restore
    {
        // Runs however the test ends, so a failed comparison in the middle does not leave later
        // tests with an odd thread count.
        ~Restore() { setThreadCount(0); }
    } restore;
    for (int threads : {1, 2, 3, 7, 64}) {
        setThreadCount(threads);
        for (int height : {1, 2, 5, 203, 4096}) {
            // Keeps the area just above 40000 pixels for each height, for example 198 x 203 =
            // 40194, so the heights differ in how they split and not in how much work there is.
            const int width = 40000 / height + 1;
            QVector<int> seen(height, 0);
            // Atomic because bands may run at the same time and all of them add to it. The row
            // counters need no such care as long as the bands do not share rows, which is the very
            // thing checked.
            std::atomic<int> bands{0};
            parallelRows(width, height, [&](const KvRowBand& band) {
                ++bands;
                for (int y = band.first; y < band.end; ++y)
                    ++seen[y];
            });
            QCOMPARE(seen, QVector<int>(height, 1));
            // rowBandCount() must foretell how many bands parallelRows() really runs, since a
            // caller can use it to set up storage for each band beforehand.
            QCOMPARE(bands.load(), rowBandCount(width, height));
            QVERIFY(rowBandCount(width, height) <= height);
        }
    }
    // Small images stay on one band; empty ones run nothing.
    QCOMPARE(rowBandCount(100, 100), 1);
    QCOMPARE(rowBandCount(0, 100), 0);
    // An exception in a band reaches the caller.
    setThreadCount(4);
    bool caught = false;
    try {
        parallelRows(1000, 1000, [](const KvRowBand& band) {
            // Throws in the fourth band, so it relies on a million pixels being split into at
            // least four with four threads. With fewer bands nothing is thrown, and the check at
            // the end fails.
            if (band.index == 3)
                throw std::runtime_error("band failed");
        });
    } catch (const std::runtime_error&) {
        caught = true;
    }
    QVERIFY(caught);
}

// Needs no display, since QImage and the kernels work without a window system. The include that
// follows brings in the meta-object code for the class defined in this source file.
QTEST_GUILESS_MAIN(TestImaging)
#include "tst_imaging.moc"
