// The Scopes panel: its histograms are the image's own, the waveform of
// gradients counts where it must, the clipping overlay marks exactly the
// clipped pixels, and its key hands the overlay to whoever draws it.
#include "host/scopespanel.h"
#include "imaging/clipoverlay.h"
#include "imaging/levels.h"
#include "imaging/waveform.h"
#include "tests/common/threadcounts.h"

#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Red rises along x, green falls, blue is flat.
QImage horizontalGradient(int width, int height, int columnsPerLevel = 1)
{
    // The format has no meaningful alpha, so each gradient pixel is opaque. Callers must keep
    // level within 0 to 255: qRgb keeps just the low byte, so a wider image would wrap around.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division makes steps. With 4 columns per level, x = 4 to 7 all get red 1 and
            // green 254.
            const int level = x / columnsPerLevel;
            image.setPixel(x, y, qRgb(level, 255 - level, 128));
        }
    return image;
}

// Turns the counts into text in a fixed order of trace, column and level, so two waveforms of the
// same size give equal bytes just when all their counts agree. The comma keeps 1, 12 apart from
// 11, 2.
QByteArray waveformBytes(const KvWaveform& w)
{
    QByteArray out;
    for (int t = 0; t < kScopeTraces; ++t)
        for (int c = 0; c < w.columns(); ++c)
            for (int level = 0; level < KvWaveform::kLevels; ++level)
                out += QByteArray::number(w.count(KvScopeTrace(t), c, level)) + ',';
    return out;
}

} // namespace

class TestScopes : public QObject
{
    Q_OBJECT

private slots:
    void histogramsAreTheImages()
    {
        // The panel is never shown here, so the histogram calls below must trigger the counting
        // themselves.
        KvScopesPanel panel; // hidden: counts when asked
        QImage tiny(2, 2, QImage::Format_ARGB32);
        tiny.setPixel(0, 0, qRgba(10, 20, 30, 255));
        // This pixel has alpha 0, yet it counts: it is the second red 10, the second blue 30 and
        // the one green 200 expected below.
        tiny.setPixel(1, 0, qRgba(10, 200, 30, 0));
        tiny.setPixel(0, 1, qRgba(255, 0, 0, 255));
        tiny.setPixel(1, 1, qRgba(0, 0, 0, 255));
        panel.setImage(tiny);
        const KvHistogramData& red = panel.histogram(ScopeRed);
        QCOMPARE(red.bin(10), 2.0f);
        QCOMPARE(red.bin(255), 1.0f);
        QCOMPARE(red.bin(0), 1.0f);
        QCOMPARE(panel.histogram(ScopeGreen).bin(200), 1.0f);
        QCOMPARE(panel.histogram(ScopeBlue).bin(30), 2.0f);

        const QImage noise = seededNoise(300, 200, 4, true);
        panel.setImage(noise);
        for (int t = 0; t < kScopeTraces; ++t) {
            KvHistogramData expected;
            // The expected histogram is counted straight from the image, without the panel, so a
            // mistake in the panel's caching or trace order shows up as a difference.
            histogramOf(noise, levelTypeOf(KvScopeTrace(t)), expected);
            QVERIFY2(panel.histogram(KvScopeTrace(t)) == expected, qPrintable(QString::number(t)));
            // The waveform's columns add up to the same histogram.
            for (int level = 0; level < KvWaveform::kLevels; ++level) {
                uint32_t sum = 0;
                for (int c = 0; c < panel.waveform().columns(); ++c)
                    sum += panel.waveform().count(KvScopeTrace(t), c, level);
                // The cast loses nothing: the image has 60000 pixels, and a float holds whole
                // numbers exactly up to 2^24.
                QCOMPARE(float(sum), expected.bin(level));
            }
        }
        // A null image must clear what the noise left behind, in the histograms and the waveform
        // alike.
        panel.setImage(QImage());
        QCOMPARE(panel.histogram(ScopeLuminance).maxCount(), 0.0f);
        QVERIFY(panel.waveform().isEmpty());
    }

    void aShownPanelCountsAtOnceAHiddenOneWhenShown()
    {
        QMainWindow window;
        // The window is the parent and deletes the panel, so the test must not.
        auto* panel = new KvScopesPanel(&window);
        window.addDockWidget(Qt::RightDockWidgetArea, panel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        panel->setImage(horizontalGradient(64, 4));
        // The figures are read from the view and not through panel->histogram(), because asking
        // the panel makes even a hidden one count and would spoil the check that it waits.
        auto* view = panel->findChild<KvScopeHistogramView*>();
        QVERIFY(view);
        // Red 63 occurs just in the last of the 64 columns, once in each of the 4 rows.
        QCOMPARE(view->histograms()[ScopeRed].bin(63), 4.0f);

        // Hidden, it waits; shown again, it counts what came meanwhile.
        panel->hide();
        // This gradient stops at red 31, so bin 63 tells the two images apart: 4 means the old
        // figures are still there, 0 means the new image was counted.
        panel->setImage(horizontalGradient(32, 2));
        QCOMPARE(view->histograms()[ScopeRed].bin(63), 4.0f);
        // No events are processed between show() and the checks, so the counting has to happen
        // within the call.
        panel->show();
        QCOMPARE(view->histograms()[ScopeRed].bin(63), 0.0f);
        QCOMPARE(view->histograms()[ScopeRed].bin(31), 2.0f);
    }

    // One column per level: each column's pixels all sit at its level.
    void waveformOfAGradient()
    {
        // 256 image columns go into 256 scope columns, so column c holds the 8 pixels of red c,
        // green 255 - c and blue 128.
        const KvWaveform w = KvWaveform::of(horizontalGradient(256, 8), 256);
        QCOMPARE(w.columns(), 256);
        for (int c = 0; c < 256; ++c) {
            QCOMPARE(w.count(ScopeRed, c, c), 8u);
            QCOMPARE(w.count(ScopeGreen, c, 255 - c), 8u);
            QCOMPARE(w.count(ScopeBlue, c, 128), 8u);
            // The luminance level depends on how the channels are weighted, so the test asks just
            // that the 8 pixels of the column are all there, at whatever level.
            uint32_t lumaSum = 0;
            for (int level = 0; level < KvWaveform::kLevels; ++level)
                lumaSum += w.count(ScopeLuminance, c, level);
            QCOMPARE(lumaSum, 8u);
        }
        // Column 3 has its red at level 3. Nothing may spill into the level next to it.
        QCOMPARE(w.count(ScopeRed, 3, 4), 0u);
        QCOMPARE(w.maxCount(ScopeBlue), 8u);
    }

    // More image columns than scope columns: neighbours share a column;
    // fewer asked than one: one column holds everything.
    void waveformColumnsGatherImageColumns()
    {
        const QImage image = horizontalGradient(1024, 3, 4);
        const KvWaveform w = KvWaveform::of(image, 512);
        QCOMPARE(w.columns(), 512);
        // Each scope column takes two image columns of 3 rows, hence 6. Column 5 gathers x = 10
        // and 11, both of level 10 / 4 = 2, which is also 5 / 2.
        for (int c = 0; c < 512; ++c)
            QCOMPARE(w.count(ScopeRed, c, c / 2), 6u);
        const KvWaveform one = KvWaveform::of(image, 0);
        QCOMPARE(one.columns(), 1);
        QCOMPARE(one.count(ScopeBlue, 0, 128), 3u * 1024u);
        // An image narrower than the request gets one scope column per image column, so no column
        // is left empty.
        QCOMPARE(KvWaveform::of(horizontalGradient(5, 2), 512).columns(), 5);
    }

    void waveformSameOnAnyThreadCount()
    {
        // 700 image columns do not divide evenly into 512, so some scope columns gather two image
        // columns and others one.
        const QImage image = seededNoise(700, 300, 9);
        // The function runs the lambda under several thread counts and returns an empty string
        // when the bytes agree. The waveform has to be computed inside the lambda, or there would
        // be nothing to compare.
        const QString differs = threadCountThatDiffers(
            [&] { return waveformBytes(KvWaveform::of(image, 512)); });
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        // Every pixel counts once in each trace, at band edges too.
        const KvWaveform w = KvWaveform::of(image, 512);
        for (int t = 0; t < kScopeTraces; ++t) {
            qint64 total = 0;
            for (int c = 0; c < w.columns(); ++c)
                for (int level = 0; level < KvWaveform::kLevels; ++level)
                    total += w.count(KvScopeTrace(t), c, level);
            // A pixel dropped or counted twice where two bands meet would change this total of
            // 210000, even if each thread count made the same mistake.
            QCOMPARE(total, qint64(700) * 300);
        }
    }

    // Level 255 on top; black where no pixel is; luminance in grey.
    void waveformImageIsDrawnUpright()
    {
        const KvWaveform w = KvWaveform::of(horizontalGradient(256, 2), 256);
        const QImage rgb = kvWaveformImage(w, false);
        QCOMPARE(rgb.size(), QSize(256, 256));
        // Level L is drawn in row 255 - L. Red at column 200 is level 200, so it lies in row 55,
        // at full brightness because its count of 2 is the trace's highest.
        QCOMPARE(qRed(rgb.pixel(200, 255 - 200)), 255);
        // Green there is 255 - 200 = 55, which puts it in row 200.
        QCOMPARE(qGreen(rgb.pixel(200, 200)), 255);
        // Row 10 is level 245, where column 200 has neither red (200), green (55) nor blue (128).
        QCOMPARE(rgb.pixel(200, 10), qRgb(0, 0, 0));
        const QImage luma = kvWaveformImage(w, true);
        for (int y = 0; y < 256; ++y) {
            const QRgb p = luma.pixel(100, y);
            QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        }
        QVERIFY(kvWaveformImage(KvWaveform(), true).isNull());
    }

    void clipOverlayMarksExactlyTheClippedPixels_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<QRgb>("mark");
        // A mark of 0 is a fully transparent overlay pixel, so the image shows through.
        const QRgb none = 0u;
        // One channel at 0 or 255 is enough for a mark, and 1 and 254 are still inside. Partial
        // alpha does not prevent a mark, but alpha 0 does, even with all channels at 0.
        const struct
        {
            const char* name;
            QRgb pixel;
            QRgb mark;
        } rows[] = {
            {"red at 255", qRgb(255, 10, 10), kClipHighColour},
            {"green at 255", qRgb(10, 255, 10), kClipHighColour},
            {"blue at 255", qRgb(10, 10, 255), kClipHighColour},
            {"red at 0", qRgb(0, 50, 50), kClipLowColour},
            {"blue at 0", qRgb(50, 50, 0), kClipLowColour},
            {"black", qRgb(0, 0, 0), kClipLowColour},
            {"both ends: high wins", qRgb(255, 0, 0), kClipHighColour},
            {"just inside", qRgb(1, 254, 1), none},
            {"half transparent", qRgba(255, 40, 40, 128), kClipHighColour},
            {"transparent", qRgba(0, 0, 0, 0), none},
        };
        for (const auto& r : rows)
            QTest::newRow(r.name) << QImage::Format_ARGB32 << r.pixel << r.mark;
        // An RGB32 word's alpha byte means nothing: the pixel is opaque.
        QTest::newRow("RGB32, alpha byte 0")
            << QImage::Format_RGB32 << QRgb(0x00000000u) << kClipLowColour;
        QTest::newRow("premultiplied")
            << QImage::Format_ARGB32_Premultiplied << qRgba(255, 255, 255, 255) << kClipHighColour;
    }
    void clipOverlayMarksExactlyTheClippedPixels()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QRgb, pixel);
        QFETCH(QRgb, mark);
        // The pixel in the middle of unclipped grey.
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(qRgb(128, 128, 128));
        // Writes the word as it stands to x = 1, y = 1, with its alpha byte untouched.
        reinterpret_cast<QRgb*>(image.scanLine(1))[1] = pixel;
        // Premultiplied words differ from straight ones, so that case needs a real conversion. The
        // others just relabel the bits: converting to RGB32 would set the alpha byte and lose the
        // very case the RGB32 row tests.
        if (format == QImage::Format_ARGB32_Premultiplied)
            image = image.convertToFormat(format);
        else
            image.reinterpretAsFormat(format);
        const QImage overlay = clipOverlay(image);
        QCOMPARE(overlay.format(), QImage::Format_ARGB32);
        QCOMPARE(overlay.size(), image.size());
        // The five grey pixels must stay unmarked, so a mark at the wrong place fails as surely as
        // a missing one.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(overlay.pixel(x, y), x == 1 && y == 1 ? mark : QRgb(0u));
    }

    void clipOverlaySameOnAnyThreadCount()
    {
        const QImage image = seededNoise(500, 300, 2, true);
        const QString differs = threadCountThatDiffers(
            [&] { return imageBytes(clipOverlay(image)); });
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QVERIFY(clipOverlay(QImage()).isNull());
    }

    // The key turns the overlay on and off; a new image while it shows
    // sends the new overlay.
    void theKeyTogglesTheOverlay()
    {
        QMainWindow window;
        auto* panel = new KvScopesPanel(&window);
        window.addDockWidget(Qt::RightDockWidgetArea, panel);
        window.show();
        // Shortcuts work in the active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(panel->clipAction()->toolTip().contains("Shift+K"));
        QSignalSpy spy(panel, &KvScopesPanel::clipOverlayChanged);
        const QImage first = seededNoise(40, 30, 1);
        panel->setImage(first);
        // With clipping off, a new image neither sends an overlay nor keeps one.
        QCOMPARE(spy.count(), 0);
        QVERIFY(panel->clipOverlayImage().isNull());

        // The key goes to the window and not to the panel, so the shortcut must work without the
        // panel having the focus.
        QTest::keyClick(&window, Qt::Key_K, Qt::ShiftModifier);
        QVERIFY(panel->showsClipping());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last().at(0).value<QImage>(), clipOverlay(first));

        const QImage second = horizontalGradient(40, 30);
        panel->setImage(second);
        QCOMPARE(spy.count(), 2);
        // In this gradient just column 0 is clipped. It has red 0 and green 255, so the high mark
        // wins; column 1 already has 1 and 254.
        QCOMPARE(panel->clipOverlayImage(), clipOverlay(second));

        QTest::keyClick(&window, Qt::Key_K, Qt::ShiftModifier);
        QVERIFY(!panel->showsClipping());
        QCOMPARE(spy.count(), 3);
        // Switching off sends a null image, which tells the receiver to drop the overlay it is
        // drawing.
        QVERIFY(spy.last().at(0).value<QImage>().isNull());
    }
};

// The tests open windows and send keys, so they need the full application object and not the
// guiless one.
QTEST_MAIN(TestScopes)
#include "tst_scopes.moc"
