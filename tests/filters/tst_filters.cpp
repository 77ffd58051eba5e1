// Image filters: convolution results, colour filters, options panels and the
// standard filter lists.
#include "editing/choicetables.h"
#include "editing/filtertable.h"
#include "filters/convolution.h"
#include "filters/convolutionsteps.h"
#include "filters/convolvematrix.h"
#include "filters/filtermessagereporter.h"
#include "filters/filterwidgets.h"
#include "filters/graylevel.h"
#include "filters/imagefiltercolor.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefiltercolornegate.h"
#include "filters/imagefilterconvolveranged.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvmainwindow.h"
#include "tests/common/imagewords.h"
#include "tests/common/kvtestfixture.h"
#include "tests/common/simdtargets.h"
#include "tests/common/threadcounts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <climits>
#include <random>

namespace {

// Every pixel equal to word?
bool allPixels(const QImage& image, QRgb word)
{
    // An image without pixels passes, as the loops do not run; tests where the size matters
    // compare it separately.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != word)
                return false;
    return true;
}

// A fixed-seed image with every channel, alpha included, spread over 0..255.
QImage noiseImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // The state restarts on each call, so equal sizes give equal images. It wraps at 32 bits, and
    // each state is used whole as one pixel word. The format is not premultiplied, so pixel()
    // gives back exactly the word that was set.
    quint32 state = 12345u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state);
        }
    return image;
}

// Converts to int by dropping the fraction. C++ leaves the conversion undefined for values outside
// int's range and for NaN, so those give INT_MIN here. The negated test is deliberate: comparisons
// with NaN are false, so NaN takes this branch too.
int truncLiteral(float v)
{
    if (!(v > -2147483649.0f && v < 2147483648.0f))
        return INT_MIN;
    return int(v);
}

// The convolution written out pixel by pixel from its formula, the oracle for
// the scan-line version.
QImage referenceConvolve(const QImage& src, const KvConvolveMatrix& m, float s)
{
    // The copy only supplies size and format; every pixel is overwritten below. Reads go to src,
    // so pixels already written cannot affect their neighbours.
    QImage dst = src.copy();
    const int w = src.width(), h = src.height();
    const float k = 1.0f / float(m.divisor);
    const float bias = float(m.bias);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            KvFloatColor sum(0, 0, 0, 0);
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    // Coordinates beyond an edge are clamped to it, which repeats the border
                    // pixels. At x = 0 the offsets -2, -1 and 0 all read column 0.
                    const int xs = std::max(std::min(x + dx, w - 1), 0);
                    const int ys = std::max(std::min(y + dy, h - 1), 0);
                    // The weights are stored column by column: dx picks a group of five and dy the
                    // place inside it. The centre is index 12, and (dx, dy) = (1, 1) is 3 * 5 + 3
                    // = 18.
                    sum += KvFloatColor(src.pixel(xs, ys)) * m.weights[(dx + 2) * 5 + (dy + 2)];
                }
            const KvFloatColor f = sum * k;
            const KvFloatColor o(src.pixel(x, y));
            // Strength blends from the original pixel (0) to the full result (1). The bias comes
            // after the blend and in 0..255 units, so strength does not scale it. Keep the order
            // of these float steps: the result is truncated and compared exactly, so a difference
            // in the last bit can change a byte.
            KvFloatColor r = (f - o) * s + o;
            r = r * 255.0f;
            r += bias;
            // The conversion comes before the clamp, so values out of int's range, even huge
            // positive ones, arrive as INT_MIN and end at 0, while 256 up to that range gives 255.
            auto byte = [](float c) {
                int v = truncLiteral(c);
                return v > 255 ? 255 : (v <= 0 ? 0 : v);
            };
            // qRgb sets alpha to 255, so the result is opaque whatever the source alpha was.
            dst.setPixel(x, y, qRgb(byte(r.red()), byte(r.green()), byte(r.blue())));
        }
    return dst;
}

// Gives null when there is no filter at pos or it is of another class.
KvImageFilterConvolveRanged* convolveFilter(const KvImageFilterList& list, int pos)
{
    return qobject_cast<KvImageFilterConvolveRanged*>(filterAtPosition(list, pos));
}

// Closes the next modal message box from the event loop and records it.
class BoxCloser : public QObject
{
public:
    // The fields below describe the last box closed; they are copied because the box may be gone
    // once it has been clicked.
    int seen = 0;
    QString title;
    QString text;
    int buttonCount = 0;
    QWidget* parent = nullptr;

    // Must be called before the code that opens the box. That code blocks in the box's own event
    // loop, and the timer fires there.
    void arm()
    {
        // Passing this as context drops the pending timer when the closer is destroyed, so a test
        // where no box appears leaves nothing behind.
        QTimer::singleShot(0, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                // No message box is up yet, so try again on the next turn of the event loop.
                arm();
                return;
            }
            ++seen;
            title = box->windowTitle();
            text = box->text();
            buttonCount = box->buttons().size();
            parent = box->parentWidget();
            // The click ends the box's event loop and lets the blocked call return. The box must
            // have an OK button.
            box->button(QMessageBox::Ok)->click();
        });
    }
};

// Counts signals through a real slot, because createStandardFilters takes its receiver and slot in
// the string form, which needs the meta-object.
class ParmsReceiver : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
public slots:
    void filterParmsChanged() { ++calls; }
};

// The panel tests index this list, so they depend on the order in which a panel creates its
// buttons.
QList<QRadioButton*> radioButtons(QWidget* panel)
{
    return panel->findChildren<QRadioButton*>();
}

} // namespace

class TestFilters : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests and refilled by init().
    KvImageFilterList list;

private slots:
    // As in the editor: panels for every filter, messages in a box.
    void initTestCase() { kvInstallFilterWidgets({kStrengthChoices, kGrayModeChoices}); }

    // Runs before every test row, so a strength or mode set by one row does not carry over into
    // the next. No receiver is connected; tests that care about signals attach their own spy.
    void init()
    {
        list.clear();
        createStandardFilters(list, nullptr, nullptr);
    }

    void baseFilterLeavesOutputUntouched()
    {
        KvImageFilter filter(QStringLiteral("Plain"));
        const QImage src = filled(3, 2, 0xFF112233);
        // The output differs from the input in size as well as colour, so either a resize or a
        // copy would show.
        QImage dst = filled(2, 2, 0x80445566);
        filter.applyFilter(&src, &dst, 0);
        QCOMPARE(dst.size(), QSize(2, 2));
        QVERIFY(allPixels(dst, 0x80445566));
        QCOMPARE(filter.getName(), QStringLiteral("Plain"));
        QVERIFY(filter.objectName().isEmpty());
        QVERIFY(!filter.parent());
    }

    void convolveUniform_data()
    {
        QTest::addColumn<int>("pos");
        // Presets 0, 1 and 2 give strengths of 25, 50 and 75 percent and ignore the custom column;
        // preset 3 uses it.
        QTest::addColumn<int>("preset");
        QTest::addColumn<float>("custom");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<uint>("input");
        QTest::addColumn<uint>("expected");
        const QSize big(6, 5), one(1, 1);
        // The edge weights cancel on a flat image, so at full strength nothing but opaque black is
        // left.
        QTest::newRow("edge full uniform") << 3 << 3 << 1.0f << big << 0xFF336699u << 0xFF000000u;
        QTest::newRow("edge full 1x1") << 3 << 3 << 1.0f << one << 0xFFFFFFFFu << 0xFF000000u;
        // Emboss weights cancel as well, leaving only the bias of 128, which is 0x80. At strength
        // 0 the bias is added to the input instead: 0x10 becomes 0x90, while 0xF0 and 0x80 pass
        // 255 and are clamped.
        QTest::newRow("emboss full uniform") << 4 << 3 << 1.0f << big << 0xFF10F080u << 0xFF808080u;
        QTest::newRow("emboss full 1x1") << 4 << 3 << 1.0f << one << 0x00000000u << 0xFF808080u;
        // The bias is added whatever the strength.
        QTest::newRow("emboss custom 0%") << 4 << 3 << 0.0f << big << 0xFF10F080u << 0xFF90FFFFu;
        QTest::newRow("blur custom 0% opaque")
            << 0 << 3 << 0.0f << big << 0x40336699u << 0xFF336699u;
        QTest::newRow("soften custom 0%") << 1 << 3 << 0.0f << big << 0xFF336699u << 0xFF336699u;
        QTest::newRow("sharpen custom 0%") << 2 << 3 << 0.0f << big << 0xFF336699u << 0xFF336699u;
        QTest::newRow("edge custom 0%") << 3 << 3 << 0.0f << big << 0xFF336699u << 0xFF336699u;
        // Truncation, not rounding: a uniform channel may drop by one.
        QTest::newRow("blur full 128") << 0 << 3 << 1.0f << big << 0xFF808080u << 0xFF7F7F7Fu;
        // On a flat image edge detection gives 0, so the blend leaves (1 - strength) * 200: 150,
        // 100 and 50 for the three presets, and 120 at a custom 40 percent.
        QTest::newRow("edge low 200") << 3 << 0 << 1.0f << big << 0xFFC8C8C8u << 0xFF969696u;
        QTest::newRow("edge medium 200") << 3 << 1 << 1.0f << big << 0xFFC8C8C8u << 0xFF646464u;
        QTest::newRow("edge high 200") << 3 << 2 << 1.0f << big << 0xFFC8C8C8u << 0xFF323232u;
        QTest::newRow("edge custom 40% 200") << 3 << 3 << 0.4f << big << 0xFFC8C8C8u << 0xFF787878u;
        // Outside 0..3 means full strength.
        QTest::newRow("edge preset -1") << 3 << -1 << 0.0f << big << 0xFFC8C8C8u << 0xFF000000u;
        // 0.75 of 40 plus the bias.
        QTest::newRow("emboss low 1x1") << 4 << 0 << 1.0f << one << 0xFF282828u << 0xFF9E9E9Eu;
    }

    void convolveUniform()
    {
        QFETCH(int, pos);
        QFETCH(int, preset);
        QFETCH(float, custom);
        QFETCH(QSize, size);
        QFETCH(uint, input);
        QFETCH(uint, expected);
        KvImageFilterConvolveRanged* filter = convolveFilter(list, pos);
        QVERIFY(filter);
        filter->setStrengthPreset(preset);
        filter->setCustomStrength(custom);
        const QImage src = filled(size.width(), size.height(), input);
        // Starts as a null image, so the filter has to create the output in the right size itself.
        QImage dst;
        filter->applyFilter(&src, &dst, 0);
        QCOMPARE(dst.size(), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                QCOMPARE(dst.pixel(x, y), QRgb(expected));
    }

    void blurRepeatsBorderPixels()
    {
        // White left column on black: the border column is read three times
        // by the first column, twice by the second, once by the third.
        QImage src = filled(8, 5, 0xFF000000);
        for (int y = 0; y < src.height(); ++y)
            src.setPixel(0, y, 0xFFFFFFFF);
        QImage dst;
        filterAtPosition(list, KvFilterBlur)->applyFilter(&src, &dst, 0);
        // Each source column holds 5 of the 25 equal weights. Three white reads give 15 / 25 * 255
        // = 153, two give 102 and one gives 51; the float results land just below these and
        // truncation makes them 152, 101 and 50.
        const int expected[8] = {152, 101, 50, 0, 0, 0, 0, 0};
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x) {
                const int c = expected[x];
                QCOMPARE(dst.pixel(x, y), qRgb(c, c, c));
            }
    }

    void embossWeighsLeftAndBelowRight()
    {
        // Emboss is +1 at (x+1, y+1) and -1 at (x-1, y): a single white pixel
        // at (2, 2) lifts (1, 1) and darkens (3, 2).
        QImage src = filled(5, 5, 0xFF000000);
        src.setPixel(2, 2, 0xFFFFFFFF);
        QImage dst;
        filterAtPosition(list, KvFilterEmboss)->applyFilter(&src, &dst, 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // Where the white pixel is not read, only the bias of 128 remains. (1, 1) gets 255
                // + 128, clamped to 255, and (3, 2) gets -255 + 128, clamped to 0.
                QRgb expected = 0xFF808080;
                if (x == 1 && y == 1)
                    expected = 0xFFFFFFFF;
                else if (x == 3 && y == 2)
                    expected = 0xFF000000;
                QCOMPARE(dst.pixel(x, y), expected);
            }
    }

    void convolveMatchesFormula_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("preset");
        QTest::addColumn<float>("custom");
        for (int pos = KvFilterBlur; pos <= KvFilterEmboss; ++pos) {
            const QByteArray name = filterAtPosition(list, pos)->getName().toLatin1();
            QTest::newRow(name + " full") << pos << 3 << 1.0f;
            QTest::newRow(name + " low") << pos << 0 << 1.0f;
            QTest::newRow(name + " custom 37%") << pos << 3 << 0.37f;
        }
    }

    void convolveMatchesFormula()
    {
        QFETCH(int, pos);
        QFETCH(int, preset);
        QFETCH(float, custom);
        KvImageFilterConvolveRanged* filter = convolveFilter(list, pos);
        filter->setStrengthPreset(preset);
        filter->setCustomStrength(custom);
        // Sizes below and above the 5 x 5 block, and a single row and column.
        for (const QSize& size : {QSize(9, 7), QSize(3, 2), QSize(1, 6), QSize(7, 1)}) {
            const QImage src = noiseImage(size.width(), size.height());
            QImage dst;
            filter->applyFilter(&src, &dst, 0);
            // The matrix and strength come from the filter under test, so this checks the
            // arithmetic and the border handling, not the matrix values; the standard list test
            // looks at divisors and biases.
            const QImage expected = referenceConvolve(src, *filter->getMatrix(),
                                                      filter->getStrength());
            QCOMPARE(dst.size(), size);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    QCOMPARE(dst.pixel(x, y), expected.pixel(x, y));
        }
    }

    void convolveInputFormats()
    {
        // Reads the same colours from RGB32 rows (any alpha byte) and premultiplied images.
        KvImageFilter* blur = filterAtPosition(list, KvFilterBlur);
        const QImage argb = noiseImage(6, 6);
        // The conversion drops the noise's alpha, so equal results show that source alpha has no
        // influence on the colours.
        QImage rgb = argb.convertToFormat(QImage::Format_RGB32);
        QImage fromArgb, fromRgb;
        blur->applyFilter(&argb, &fromArgb, 0);
        blur->applyFilter(&rgb, &fromRgb, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(fromRgb.pixel(x, y), fromArgb.pixel(x, y));

        // The same image as input and output reads only the input.
        QImage inPlace = argb;
        blur->applyFilter(&inPlace, &inPlace, 0);
        QCOMPARE(inPlace, fromArgb);

        // The colour is opaque, so its premultiplied word is the same and the flat image must
        // still give black edges.
        const QImage premul = filled(4, 4, 0xFF336699, QImage::Format_ARGB32_Premultiplied);
        QImage out;
        filterAtPosition(list, KvFilterEdgeDetect)->applyFilter(&premul, &out, 0);
        QVERIFY(allPixels(out, 0xFF000000));
    }

    void convolveEmptyImage()
    {
        BoxCloser closer;
        const QImage empty;
        QImage dst = filled(2, 2, 0xFF123456);
        filterAtPosition(list, KvFilterSharpen)->applyFilter(&empty, &dst, 0);
        // An empty input clears the output, unlike the grey filter, which leaves its output as it
        // was.
        QVERIFY(dst.isNull());
        QCOMPARE(closer.seen, 0);
    }

    // Without the editor's reporter (kvedit) the message goes to stderr.
    void missingMatrixWithoutReporterWritesStderr()
    {
        // The reporter is global to the process. It is put back before the first check, since a
        // failing check returns at once and would leave the later tests without it.
        KvFilterMessageReporter* editorReporter = KvFilterMessageReporter::installed();
        KvFilterMessageReporter::install(nullptr);
        // A filter made on its own, not by createStandardFilters, has no matrix.
        KvImageFilterConvolveRanged filter(QStringLiteral("Blur"));
        const QImage src = noiseImage(4, 3);
        QImage dst;
        BoxCloser closer;
        closer.arm();
        // Has to come before the call. It also makes the test fail if the message does not appear.
        QTest::ignoreMessage(QtWarningMsg, "Image Filters: Filter convolution matrix not found...");
        filter.applyFilter(&src, &dst, 0);
        // Gives the closer's timer a turn, so that a box shown without blocking would be noticed.
        QCoreApplication::processEvents();
        KvFilterMessageReporter::install(editorReporter);
        QCOMPARE(closer.seen, 0);
        QCOMPARE(dst, src);
    }

    void missingMatrixTellsAndPassesThrough()
    {
        KvImageFilterConvolveRanged filter(QStringLiteral("Blur"));
        const QImage src = noiseImage(4, 3);
        // Uses a new closer for each call so that the count starts at zero; a count of 1 also
        // shows that the call really opened a box. The output must still be a copy of the input.
        auto applyOnce = [&](QWidget* expectedParent) {
            BoxCloser closer;
            closer.arm();
            QImage dst;
            filter.applyFilter(&src, &dst, 0);
            QCOMPARE(closer.seen, 1);
            QCOMPARE(closer.title, QStringLiteral("Image Filters"));
            QCOMPARE(closer.text, QStringLiteral("Filter convolution matrix not found..."));
            QCOMPARE(closer.buttonCount, 1);
            QCOMPARE(closer.parent, expectedParent);
            QCOMPARE(dst, src);
        };
        // Without a host application the box has no parent; every application shows it again.
        applyOnce(nullptr);
        applyOnce(nullptr);
        // From here on a host application exists, and the box must belong to its main window.
        KvTestApp app;
        applyOnce(app.mainWindow());
    }

    void grayModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<uint>("input");
        QTest::addColumn<uint>("expected");
        const uint mixed = 0xFF0AC81E; // red 10, green 200, blue 30
        // The mode numbers are 0 average, 1 highest channel, 2 lowest channel, 3 hue, 4
        // saturation, 5 value and 6 gamma. Other numbers act as 6.
        QTest::newRow("gamma red") << 6 << 0xFFFF0000u << 0xFF4C4C4Cu;
        QTest::newRow("gamma ignores alpha") << 6 << 0x20FF0000u << 0xFF4C4C4Cu;
        QTest::newRow("out of range is gamma") << 42 << 0xFFFF0000u << 0xFF4C4C4Cu;
        QTest::newRow("negative is gamma") << -1 << 0xFFFF0000u << 0xFF4C4C4Cu;
        // 255 / 3 = 85, which is 0x55.
        QTest::newRow("average blue") << 0 << 0xFF0000FFu << 0xFF555555u;
        QTest::newRow("high mixed") << 1 << mixed << 0xFFC8C8C8u;
        QTest::newRow("low mixed") << 2 << mixed << 0xFF0A0A0Au;
        // Hue is spread over the byte range: 120 degrees gives 85 and 359 degrees gives 255.
        QTest::newRow("hue green") << 3 << 0xFF00FF00u << 0xFF555555u;
        QTest::newRow("hue 359") << 3 << uint(QColor::fromHsv(359, 255, 255).rgb()) << 0xFFFFFFFFu;
        // Greys have no hue; black stands for that, the same output as for hue 0.
        QTest::newRow("hue grey") << 3 << 0xFF808080u << 0xFF000000u;
        QTest::newRow("hue white") << 3 << 0xFFFFFFFFu << 0xFF000000u;
        QTest::newRow("hue black") << 3 << 0xFF000000u << 0xFF000000u;
        QTest::newRow("saturation grey") << 4 << 0xFF808080u << 0xFF000000u;
        QTest::newRow("saturation red") << 4 << 0xFFFF0000u << 0xFFFFFFFFu;
        QTest::newRow("value mixed") << 5 << mixed << 0xFFC8C8C8u;
    }

    void grayModes()
    {
        QFETCH(int, mode);
        QFETCH(uint, input);
        QFETCH(uint, expected);
        auto* gray = qobject_cast<KvImageFilterColorGray*>(
            filterAtPosition(list, KvFilterConvertToGray));
        QVERIFY(gray);
        // A newly made filter starts in gamma mode.
        QCOMPARE(gray->getGrayMode(), 6);
        gray->setGrayMode(mode);
        for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32}) {
            const QImage src = filled(3, 2, input, format);
            QImage dst;
            gray->applyFilter(&src, &dst, 0);
            // Checked first because allPixels would accept an empty image.
            QCOMPARE(dst.size(), QSize(3, 2));
            QVERIFY2(allPixels(dst, expected), qPrintable(QString::number(dst.pixel(0, 0), 16)));
        }
    }

    // Each output pixel is the grey of its own input pixel, also along runs
    // of one word and back.
    void grayFollowsEveryPixel()
    {
        auto* gray = qobject_cast<KvImageFilterColorGray*>(
            filterAtPosition(list, KvFilterConvertToGray));
        QImage src = noiseImage(6, 3);
        // Sets up three cases: a word repeated at once, the same word again after a different one,
        // and the word 0 at the start of a row. A grey value wrongly carried over from an earlier
        // pixel would show here.
        src.setPixel(1, 0, src.pixel(0, 0));
        src.setPixel(3, 0, src.pixel(0, 0));
        src.setPixel(0, 1, 0);
        for (int mode = 0; mode <= 6; ++mode) {
            gray->setGrayMode(mode);
            QImage dst;
            gray->applyFilter(&src, &dst, 0);
            for (int y = 0; y < src.height(); ++y)
                for (int x = 0; x < src.width(); ++x) {
                    // A one-pixel image has no neighbours, so its result is the reference for that
                    // word alone.
                    const QImage one = filled(1, 1, src.pixel(x, y));
                    QImage oneOut;
                    gray->applyFilter(&one, &oneOut, 0);
                    QCOMPARE(dst.pixel(x, y), oneOut.pixel(0, 0));
                }
        }
    }

    void grayLeavesOutputForMissingInput()
    {
        KvImageFilter* gray = filterAtPosition(list, KvFilterConvertToGray);
        const QImage empty;
        QImage dst = filled(2, 2, 0x80445566);
        // An empty image and a null pointer are treated alike: the filter returns without touching
        // the output.
        gray->applyFilter(&empty, &dst, 0);
        gray->applyFilter(nullptr, &dst, 0);
        QVERIFY(allPixels(dst, 0x80445566));
    }

    void invertColors()
    {
        KvImageFilter* negate = filterAtPosition(list, KvFilterInvertColors);
        // Each colour byte becomes 255 minus itself (FF to 00, 40 to BF, 00 to FF), while the
        // alpha of 80 stays.
        const QImage src = filled(2, 2, 0x80FF4000);
        QImage once, twice;
        negate->applyFilter(&src, &once, 0);
        QVERIFY(allPixels(once, 0x8000BFFF));

        const QImage noise = noiseImage(5, 4);
        // The output still holds the earlier 2 x 2 image, so the filter must also replace an
        // output of the wrong size. Inverting twice has to restore every word, alpha included.
        negate->applyFilter(&noise, &once, 0);
        negate->applyFilter(&once, &twice, 0);
        QCOMPARE(twice, noise);

        const QImage empty;
        negate->applyFilter(&empty, &once, 0);
        QVERIFY(once.isNull());
    }

    // Inverting 32-bit words by hand gives what the toolkit's inversion gives.
    void invertColorsEqualsToolkit()
    {
        KvImageFilter* negate = filterAtPosition(list, KvFilterInvertColors);
        for (const QImage& src : {seededNoise(300, 200, 3), seededNoise(7, 5, 4, true)}) {
            QImage expected = src.copy();
            // InvertRgb leaves alpha alone, as the filter does.
            expected.invertPixels(QImage::InvertRgb);
            QImage dst;
            negate->applyFilter(&src, &dst, 0);
            QCOMPARE(imageBytes(dst), imageBytes(expected));
        }
    }

    // A convolution given one image as input and output overwrites it in
    // place, band by band, with the words it gives into another image: on
    // 1, 2, 3 and 7 threads, with bands of many rows and of one row each, and
    // a shared image is left alone.
    void convolutionInPlaceEqualsCopy()
    {
        // Resets the thread count when the test ends, also when a failed check returns early, so
        // that later tests are not run on a leftover count.
        struct Restore
        {
            ~Restore() { setThreadCount(0); }
        } restore;
        const int positions[] = {KvFilterBlur, KvFilterSharpen, KvFilterEmboss};
        for (const QImage& image :
             {seededNoise(300, 200, 5), seededNoise(4001, 9, 6, true), renderLike(260, 140)}) {
            for (int pos : positions) {
                KvImageFilter* filter = filterAtPosition(list, pos);
                // The reference is made into a separate image before the thread count is changed.
                QImage expected;
                filter->applyFilter(&image, &expected, 0);
                for (int threads : {1, 2, 3, 7}) {
                    setThreadCount(threads);
                    // copy() gives the image its own pixels, so the filter may overwrite them. The
                    // 5 x 5 block also reads two rows above and below, so rows must be kept until
                    // their neighbours, including those in the next band, are done with them.
                    QImage inPlace = image.copy();
                    filter->applyFilter(&inPlace, &inPlace, 0);
                    QVERIFY2(imageBytes(inPlace) == imageBytes(expected),
                             qPrintable(QStringLiteral("filter %1, %2 threads, %3 x %4")
                                            .arg(pos)
                                            .arg(threads)
                                            .arg(image.width())
                                            .arg(image.height())));
                }
                QImage shared = image.copy();
                // Holds a second reference to the same pixels. Writing without detaching first
                // would change the holder too, which the last check would catch.
                const QImage holder = shared;
                filter->applyFilter(&shared, &shared, 0);
                QCOMPARE(imageBytes(shared), imageBytes(expected));
                QCOMPARE(imageBytes(holder), imageBytes(image));
            }
        }
    }

    // Convert To Gray in every mode and Invert Colors, given one unshared
    // image as input and output, overwrite it in place with the words they
    // give into another image; a shared image is left alone.
    void colorFiltersInPlaceEqualCopy()
    {
        auto* gray = qobject_cast<KvImageFilterColorGray*>(
            filterAtPosition(list, KvFilterConvertToGray));
        KvImageFilter* negate = filterAtPosition(list, KvFilterInvertColors);
        const QImage images[] = {seededNoise(300, 200, 7), seededNoise(97, 5, 8, true)};
        // -1 stands for Invert Colors in this loop; 0 to 6 are the grey modes and 9 is an
        // out-of-range mode.
        for (int mode : {-1, 0, 1, 2, 3, 4, 5, 6, 9}) {
            KvImageFilter* filter = mode < 0 ? negate : gray;
            if (mode >= 0)
                gray->setGrayMode(mode);
            for (const QImage& image : images) {
                QImage expected;
                filter->applyFilter(&image, &expected, 0);
                QImage inPlace = image.copy();
                filter->applyFilter(&inPlace, &inPlace, 0);
                QVERIFY2(imageBytes(inPlace) == imageBytes(expected),
                         qPrintable(QStringLiteral("mode %1").arg(mode)));
                // Two images now share their pixels, so the filter has to write to its own copy
                // and leave the holder's words as they were.
                QImage shared = image.copy();
                const QImage holder = shared;
                filter->applyFilter(&shared, &shared, 0);
                QCOMPARE(imageBytes(shared), imageBytes(expected));
                QCOMPARE(imageBytes(holder), imageBytes(image));
            }
        }
    }

    void convolutionLanesEqualScalar_data() { addSimdTargetRows(); }

    // Every target's row steps give the scalar steps' words, on widths that
    // leave every kind of remainder, with weights that overflow (a zero
    // divisor) and a bias that pushes past 255.
    void convolutionLanesEqualScalar()
    {
        QFETCH(KvSimdTarget, target);
        KV_RUN_TARGET(kConvolutionSteps, target);
        // The fixed seed gives every target the same weights, from -10/3 to 10/3 in steps of a
        // third. The cast to int comes before the subtraction because the generator's values are
        // unsigned and would wrap below zero.
        std::mt19937 random(77u);
        float weights[25];
        for (float& w : weights)
            w = float(int(random() % 21) - 10) / 3.0f;
        struct Settings
        {
            float divisor, bias, strength;
        };
        // In turn: an ordinary case, a bias that overflows the byte range, a zero divisor whose
        // sums become infinite or NaN, and negative values with a partial strength. The extreme
        // results must convert to bytes alike in every target.
        const Settings settings[] = {
            {7.0f, 0.0f, 1.0f}, {1.0f, 300.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, {-3.0f, -20.0f, 0.3f}};
        // 64 divides evenly into lanes of 4, 8 or 16 pixels, while 17 and 131 leave 1 and 3 over;
        // 1 and 3 are narrower than any of these. The odd widths also carry noise in their alpha.
        for (int width : {1, 3, 17, 64, 131}) {
            const QImage image = seededNoise(width, 9, uint32_t(width), width % 2 == 1);
            for (const Settings& st : settings) {
                QImage expected, actual;
                // Entry 0 holds the scalar steps, the reference for the chosen target. Both calls
                // get the same input and settings, so a difference can only come from the row
                // steps.
                convolveImage5x5(kConvolutionSteps.entries[0], image, expected, weights, st.divisor,
                                 st.bias, st.strength);
                convolveImage5x5(kConvolutionSteps.at(target), image, actual, weights, st.divisor,
                                 st.bias, st.strength);
                QVERIFY2(
                    imageBytes(actual) == imageBytes(expected),
                    qPrintable(QStringLiteral("width %1, divisor %2").arg(width).arg(st.divisor)));
            }
        }
    }

    // Every grey mode gives each pixel's grey as the formula gives it one
    // pixel at a time, alpha and runs included.
    void grayModesEqualPixelFormula()
    {
        auto* gray = qobject_cast<KvImageFilterColorGray*>(
            filterAtPosition(list, KvFilterConvertToGray));
        const QImage images[] = {seededNoise(131, 300, 21), seededNoise(97, 5, 22, true),
                                 renderLike(130, 300)};
        // Mode 9 is out of range; the filter and the formula must agree on it too.
        for (int mode : {0, 1, 2, 3, 4, 5, 6, 9}) {
            gray->setGrayMode(mode);
            for (const QImage& image : images) {
                QImage actual;
                gray->applyFilter(&image, &actual, 0);
                // The sizes must match before the loops below read both images at the same
                // coordinates.
                QCOMPARE(actual.size(), image.size());
                // A plain comparison with QFAIL on a mismatch builds the message only when it is
                // needed, which matters over this many pixels.
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (actual.pixel(x, y) != grayWord(image.pixel(x, y), mode))
                            QFAIL(qPrintable(
                                QStringLiteral("mode %1, pixel %2, %3").arg(mode).arg(x).arg(y)));
            }
        }
    }

    void grayLanesEqualScalar_data() { addSimdTargetRows(); }

    // The grey rows of the RGB Average and Gamma modes through each target's
    // lanes and one pixel at a time.
    void grayLanesEqualScalar()
    {
        QFETCH(KvSimdTarget, target);
        KV_RUN_TARGET(kGrayRows, target);
        for (const QImage& image :
             {seededNoise(131, 300, 21), seededNoise(97, 5, 22, true), renderLike(130, 300)}) {
            // One pair of buffers serves all rows of an image. actual takes its length from
            // expected, so expected has to be declared first.
            std::vector<QRgb> expected(size_t(image.width())), actual(expected.size());
            for (int y = 0; y < image.height(); ++y) {
                // constScanLine reads the row without detaching the image, and both calls get the
                // same source words.
                const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (bool average : {false, true}) {
                    // The last argument picks the average or the gamma formula, and entry 0 is
                    // again the one-pixel-at-a-time reference.
                    kGrayRows.entries[0](row, expected.data(), image.width(), average);
                    kGrayRows.at(target)(row, actual.data(), image.width(), average);
                    QVERIFY2(actual == expected, average ? "average" : "gamma");
                }
            }
        }
    }

    void sameResultOnAnyThreadCount_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("option"); // strength preset or grey mode
        QTest::addColumn<QImage>("image");
        const QImage images[] = {seededNoise(257, 203, 1), seededNoise(203, 257, 2, true),
                                 renderLike(261, 199)};
        const char* names[] = {"noise", "noise with alpha", "render-like"};
        for (int i = 0; i < 3; ++i) {
            // Custom runs at full strength, since init() builds new filters for each row and their
            // custom strength starts at 1; Low covers the blend with the original.
            for (int pos = KvFilterBlur; pos <= KvFilterEmboss; ++pos)
                for (int preset :
                     {int(KvImageFilterConvolveBase::Low), int(KvImageFilterConvolveBase::Custom)})
                    QTest::addRow("filter %d preset %d on %s", pos, preset, names[i])
                        << pos << preset << images[i];
            for (int mode = 0; mode <= KvImageFilterColorGray::Gamma; ++mode)
                QTest::addRow("gray mode %d on %s", mode, names[i])
                    << int(KvFilterConvertToGray) << mode << images[i];
            // Invert Colors has no option, so its 0 is not used.
            QTest::addRow("invert on %s", names[i]) << int(KvFilterInvertColors) << 0 << images[i];
        }
    }

    void sameResultOnAnyThreadCount()
    {
        QFETCH(int, pos);
        QFETCH(int, option);
        QFETCH(QImage, image);
        KvImageFilter* filter = filterAtPosition(list, pos);
        // The casts decide what the option means for this filter; for Invert Colors neither
        // applies.
        if (auto* convolve = qobject_cast<KvImageFilterConvolveBase*>(filter))
            convolve->setStrengthPreset(option);
        if (auto* gray = qobject_cast<KvImageFilterColorGray*>(filter))
            gray->setGrayMode(option);
        // The work is passed as a function so that it can be repeated on different thread counts.
        // Each run writes to a new output, and the bytes are compared. An empty text means that no
        // count differed.
        const QString differs = threadCountThatDiffers([&] {
            QImage dst;
            filter->applyFilter(&image, &dst, 0);
            return imageBytes(dst);
        });
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    void colorDefaultPassCopiesOpaque()
    {
        // The base colour filter keeps the colours but sets alpha to 255, so 0x80FF4000 becomes
        // 0xFFFF4000.
        KvImageFilterColor color(QStringLiteral("Copy"));
        const QImage src = filled(2, 3, 0x80FF4000);
        QImage dst;
        color.applyFilter(&src, &dst, 0);
        QCOMPARE(dst.size(), QSize(2, 3));
        QVERIFY(allPixels(dst, 0xFFFF4000));
    }

    void defaultPanel()
    {
        QWidget parent;
        KvImageFilter* negate = filterAtPosition(list, KvFilterInvertColors);
        QSignalSpy spy(negate, &KvImageFilter::parmsChanged);
        QWidget* panel = negate->getOptionsWidget(&parent);
        QCOMPARE(panel->parent(), &parent);
        // Object names are the filter's name, spaces included, followed by OptsWgt.
        QCOMPARE(panel->objectName(), QStringLiteral("Invert ColorsOptsWgt"));
        auto* group = panel->findChild<QGroupBox*>();
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Invert Colors Options"));
        const QList<QLabel*> labels = group->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->text(), QStringLiteral("(no options)"));
        QCOMPARE(labels.first()->alignment(), Qt::Alignment(Qt::AlignCenter));
        QVERIFY(radioButtons(panel).isEmpty());
        // Building this panel must not announce a parameter change; the panel with the strength
        // slider does announce one.
        QCOMPARE(spy.count(), 0);
        // Each call builds a new panel.
        QWidget* second = negate->getOptionsWidget(&parent);
        // Both panels exist at once and belong to the parent, which deletes them.
        QVERIFY(second != panel);
    }

    void grayPanel()
    {
        QWidget parent;
        auto* gray = qobject_cast<KvImageFilterColorGray*>(
            filterAtPosition(list, KvFilterConvertToGray));
        QSignalSpy spy(gray, &KvImageFilter::parmsChanged);
        QWidget* panel = gray->getOptionsWidget(&parent);
        QCOMPARE(panel->objectName(), QStringLiteral("Convert To GrayOptsWgt"));
        QCOMPARE(panel->findChild<QGroupBox*>()->title(),
                 QStringLiteral("Convert To Gray Options"));
        QCOMPARE(spy.count(), 0);

        auto* buttons = panel->findChild<QButtonGroup*>();
        QVERIFY(buttons);
        const QList<QRadioButton*> radios = radioButtons(panel);
        const QStringList texts = {"Gamma", "RGB Average", "RGB Low/Black", "RGB High/White",
                                   "Hue",   "Saturation",  "Value"};
        // The button ids are the mode numbers, not positions: the buttons are ordered for the
        // reader, with Gamma first and Low before High. Clicking a button stores its id as the
        // mode.
        const QList<int> ids = {6, 0, 2, 1, 3, 4, 5};
        QCOMPARE(radios.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(radios[i]->text(), texts[i]);
            QCOMPARE(buttons->id(radios[i]), ids[i]);
        }
        QCOMPARE(buttons->checkedId(), 6);

        radios[4]->click(); // "Hue"
        QCOMPARE(gray->getGrayMode(), 3);
        // One click checks one button and unchecks another, yet it must be announced once.
        QCOMPARE(spy.count(), 1);

        // A new panel opens on the current mode.
        delete panel;
        panel = gray->getOptionsWidget(&parent);
        QCOMPARE(panel->findChild<QButtonGroup*>()->checkedId(), 3);
        // Opening a panel on a mode other than the default is silent as well.
        QCOMPARE(spy.count(), 1);
    }

    void rangedPanel()
    {
        QWidget parent;
        KvImageFilterConvolveRanged* blur = convolveFilter(list, KvFilterBlur);
        QSignalSpy spy(blur, &KvImageFilter::parmsChanged);
        QWidget* panel = blur->getOptionsWidget(&parent);
        // Unlike the grey panel, building this one emits parmsChanged once. The later counts
        // include it: slider 2, Low 3, Custom 4, Medium 5, the direct radioChanged call 6 and the
        // second panel 7.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(panel->objectName(), QStringLiteral("BlurOptsWgt"));
        QCOMPARE(panel->findChild<QGroupBox*>()->title(), QStringLiteral("Blur Options"));

        auto* buttons = panel->findChild<QButtonGroup*>();
        const QList<QRadioButton*> radios = radioButtons(panel);
        const QStringList texts = {"Low (25%)", "Medium (50%)", "High (75%)", "Custom"};
        QCOMPARE(radios.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(radios[i]->text(), texts[i]);
            QCOMPARE(buttons->id(radios[i]), i);
        }
        // Custom at 100 percent is the initial state, so the slider starts enabled.
        QCOMPARE(buttons->checkedId(), 3);
        auto* slider = panel->findChild<KvFloatSlider*>();
        QVERIFY(slider);
        QVERIFY(slider->isEnabled());
        QCOMPARE(slider->getValue(), 1.0f);
        QVERIFY(slider->getDisplayAsPercent());

        slider->setValue(0.4f);
        // Compares with the slider's own value instead of 0.4, so it holds even if the slider
        // adjusts what it is given.
        QCOMPARE(blur->getCustomStrength(), slider->getValue());
        QCOMPARE(spy.count(), 2);

        radios[0]->click();
        QCOMPARE(blur->getStrengthPreset(), 0);
        QCOMPARE(blur->getStrength(), 0.25f);
        // The slider applies to Custom alone and is disabled under the fixed presets.
        QVERIFY(!slider->isEnabled());
        QCOMPARE(spy.count(), 3);

        radios[3]->click();
        QVERIFY(slider->isEnabled());
        // Choosing a fixed preset does not lose the custom strength; coming back to Custom uses
        // the slider's value again.
        QCOMPARE(blur->getStrength(), slider->getValue());
        QCOMPARE(spy.count(), 4);

        // A new panel opens on the state; the old slider is gone by then.
        radios[1]->click();
        delete panel;
        // Called with no panel open, so the filter must cope with its slider having been deleted.
        blur->radioChanged(2);
        panel = blur->getOptionsWidget(&parent);
        QCOMPARE(panel->findChild<QButtonGroup*>()->checkedId(), 2);
        slider = panel->findChild<KvFloatSlider*>();
        QVERIFY(!slider->isEnabled());
        // The slider shows the stored custom strength even while another preset is active.
        QCOMPARE(slider->getValue(), blur->getCustomStrength());
        QCOMPARE(spy.count(), 7);
    }

    void standardLists()
    {
        KvImageFilterList second;
        createStandardFilters(second, nullptr, nullptr);
        const QStringList names = {"Blur",   "Soften",          "Sharpen",      "Edge Detect",
                                   "Emboss", "Convert To Gray", "Invert Colors"};
        // Divisors and biases exist for the first five filters only; the two colour filters have
        // no matrix.
        const int divisors[] = {25, 99, 1, 1, 1};
        const int biases[] = {0, 0, 0, 0, 128};
        // The lists are visited through pointers because each one owns its filters.
        for (const KvImageFilterList* l : {&list, &second}) {
            QCOMPARE(int(l->size()), 7);
            for (int pos = 0; pos < 7; ++pos)
                QCOMPARE(filterAtPosition(*l, pos)->getName(), names[pos]);
            for (int pos = 0; pos < 5; ++pos) {
                KvImageFilterConvolveRanged* f = convolveFilter(*l, pos);
                QVERIFY(f);
                QCOMPARE(f->getStrengthPreset(), 3);
                QCOMPARE(f->getCustomStrength(), 1.0f);
                QCOMPARE(f->getMatrix()->name, names[pos]);
                QVERIFY(f->getMatrix()->comment.isEmpty());
                QCOMPARE(f->getMatrix()->divisor, divisors[pos]);
                QCOMPARE(f->getMatrix()->bias, biases[pos]);
            }
            QVERIFY(qobject_cast<KvImageFilterColorGray*>(filterAtPosition(*l, 5)));
            QVERIFY(qobject_cast<KvImageFilterColorNegate*>(filterAtPosition(*l, 6)));
        }
        // Compares every pair across the two lists, so a filter shared at any position would be
        // found.
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j)
                QVERIFY(filterAtPosition(list, i) != filterAtPosition(second, j));
        // Positions outside the list give null, both below and above.
        QVERIFY(!filterAtPosition(list, -1));
        QVERIFY(!filterAtPosition(list, 7));

        // Options are per list.
        convolveFilter(list, KvFilterBlur)->radioChanged(0);
        QCOMPARE(convolveFilter(second, KvFilterBlur)->getStrengthPreset(), 3);
    }

    void listsConnectAndDeleteTheirFilters()
    {
        ParmsReceiver receiver;
        // A QPointer turns null when its object is destroyed, which lets the test see the deletion
        // without owning the filters.
        QList<QPointer<KvImageFilter>> made;
        {
            // The inner scope ends both lists while the receiver and the pointers live on.
            KvImageFilterList first, second;
            createStandardFilters(first, &receiver, SLOT(filterParmsChanged()));
            createStandardFilters(second, &receiver, SLOT(filterParmsChanged()));
            for (const KvImageFilterList* l : {&first, &second})
                for (const auto& f : *l)
                    made << QPointer<KvImageFilter>(f.get());

            // One change in the first list and one in the second each add a single call, so both
            // lists are connected and neither is connected twice.
            convolveFilter(first, KvFilterSharpen)->sliderChanged(0.5f);
            QCOMPARE(receiver.calls, 1);
            qobject_cast<KvImageFilterColorGray*>(filterAtPosition(second, KvFilterConvertToGray))
                ->radioChanged(3);
            QCOMPARE(receiver.calls, 2);
        }
        // Two lists of seven. Without this check, an empty list of pointers would pass the loop
        // below.
        QCOMPARE(made.size(), 14);
        for (const QPointer<KvImageFilter>& f : made)
            QVERIFY(f.isNull());
    }
};

// Panels and message boxes are widgets, so this test needs a full QApplication.
QTEST_MAIN(TestFilters)
#include "tst_filters.moc"
