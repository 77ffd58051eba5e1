// The Render Editor's Compare page and the probe lines: the canvas, the
// compare types, the figures line, the wipe's marker, and the selectors
// following the layers and the album.
#include "album/albummodel.h"
#include "album/rendalbumimageitem.h"
#include "albumlink/albumdrag.h"
#include "filters/imagefilter.h"
#include "filters/imagefilterconvolvebase.h"
#include "imaging/comparecanvas.h"
#include "imaging/imagediff.h"
#include "imaging/levels.h"
#include "imaging/pixel.h"
#include "kvcore/kvappsettings.h"
#include "tests/common/noiseimage.h"
#include "tests/editor/editorrig.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

// Drives a real editor window through a test rig and checks what its Compare page and probe lines
// then show. Most tests load flat-coloured layers of known size, choose what each side shows and
// how the two are combined, then read back canvas pixels, label texts and the page's state. Layers
// of 100 x 50 and 50 x 100 recur because, centred on their 100 x 100 canvas, they leave areas
// covered by both, by one or by neither. In the compare selectors 0, 1 and 2 are Primary,
// Secondary and Result, and album entry n is 3 + n. The class has no fields and each test of the
// editor builds its own rig, so the tests do not depend on their order.
class TestEditorCompare : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and after each data row, so a cursor left behind
    // is reported against the test that left it.
    void cleanup() { checkNoBusyCursorLeft(); }

    void checkerboardTiles();
    void compareCanvasWipe();
    void compareOpacity_data();
    void compareOpacity();
    void compareToggle();
    void toggleKeyFromAnyFocus();
    void resultsProbeLine();
    void compareProbeLine();
    void compareDifferenceTypes();
    void compareFiguresLine();
    void wipeLineDragsTheSplit();
    void compareOneSideEmpty();
    void compareResultFollowsChanges();
    void compareShowsAFilterChangedBehindIt();
    void compareFollowsTheSwap();
    void albumChangeResetsAlbumSelectors();
    void thumbnailArrivalKeepsTheAlbumChoice();
    void sideLabelsSayWhatEachSideIs();
    void albumGoesWhileTheEditorUsesIt();
};

void TestEditorCompare::checkerboardTiles()
{
    // Neither side is chosen as a whole number of tiles: 40 x 20 cuts the last column of tiles to
    // 8 pixels and the last row to 4, so the cut tiles are checked too.
    QImage canvas(40, 20, QImage::Format_RGB32);
    paintCheckerboard(canvas);
    // Tiles are 16 pixels square and dark where x / 16 + y / 16 is even. (31, 19) gives 1 + 1,
    // dark; (39, 19) gives 2 + 1, light. The points sit at tile corners, so a pattern off by one
    // pixel fails.
    const struct
    {
        int x, y;
        QRgb colour;
    } tiles[] = {
        {0, 0, kDark},   {15, 15, kDark}, {32, 0, kDark},  {39, 15, kDark},  {16, 16, kDark},
        {31, 19, kDark}, {16, 0, kLight}, {0, 16, kLight}, {32, 16, kLight}, {39, 19, kLight},
    };
    for (const auto& tile : tiles)
        QCOMPARE(canvas.pixel(tile.x, tile.y), tile.colour);
}

void TestEditorCompare::compareCanvasWipe()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    // Centred on the 100 x 100 canvas, this layer covers rows 25 to 74 and the next one columns 25
    // to 74. The later pixel choices all follow from these two bands.
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, kColourB, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    QCOMPARE(a.compareDisplay()->image().size(), QSize(100, 100));
    // The page starts as a horizontal wipe split in the middle: columns 0 to 49 come from the
    // Primary's canvas, columns from 50 on from the Secondary's. Each side brings its own
    // checkerboard where its picture ends.
    QCOMPARE(rig.comparePixel(10, 50), kColourA); // Primary, centred vertically
    QCOMPARE(rig.comparePixel(10, 10), kDark); // above it, the checkerboard
    QCOMPARE(rig.comparePixel(49, 74), kColourA);
    QCOMPARE(rig.comparePixel(60, 10), kColourB); // Secondary, centred horizontally
    // Column 80 is right of the Secondary's last column, 74. The tile there is 80 / 16 + 50 / 16 =
    // 5 + 3, even and so dark; at (90, 10) it is 5 + 0, light.
    QCOMPARE(rig.comparePixel(80, 50), kDark);
    QCOMPARE(rig.comparePixel(90, 10), kLight);

    rig.chooseCompareType(2); // Vertical Wipe: below the split the Secondary
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareTypeMenu())->text(),
             QStringLiteral("Vertical Wipe"));
    // Now the row decides: rows above 50 show the Primary's canvas, the others the Secondary's.
    // (10, 60) is left of the Secondary's column 25 and so shows the checkerboard, although the
    // Primary covers that point.
    QCOMPARE(rig.comparePixel(10, 40), kColourA);
    QCOMPARE(rig.comparePixel(10, 60), kLight);
    QCOMPARE(rig.comparePixel(40, 60), kColourB);
    QCOMPARE(rig.comparePixel(40, 10), kDark);
}

// QtTest pairs this with compareOpacity() by the _data suffix and runs that test once for each
// row.
void TestEditorCompare::compareOpacity_data()
{
    QTest::addColumn<float>("split");
    QTest::addColumn<QRgb>("expected");
    // Pixel (10, 50) is covered by the Primary only; the Secondary's canvas
    // shows the light checkerboard there.
    const auto mean = [](QRgb p, QRgb q, float t) {
        // Blends as floats and packs once at the end. Blending already rounded bytes could differ
        // by one from the expected word, and the comparison is exact.
        KvFloatColor c = floatColorOf(p) * (1.0f - t);
        c += floatColorOf(q) * t;
        return packFloatColor(c);
    };
    // The two ends must give one side's exact colour, with nothing of the other mixed in.
    QTest::newRow("0%") << 0.0f << kColourA;
    QTest::newRow("50%") << 0.5f << mean(kColourA, kLight, 0.5f);
    QTest::newRow("100%") << 1.0f << kLight;
}

void TestEditorCompare::compareOpacity()
{
    QFETCH(float, split);
    QFETCH(QRgb, expected);
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, kColourB, QImage::Format_RGB32));
    rig.chooseCompareType(0);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareTypeMenu())->text(),
             QStringLiteral("Opacity"));
    a.compareSlider()->setValue(split);
    QCOMPARE(rig.comparePixel(10, 50), expected);
    // Both layers cover (50, 50), so here the blend is between the two pictures themselves and not
    // between a picture and the checkerboard.
    QCOMPARE(rig.comparePixel(50, 50),
             split == 0.0f ? kColourA
                 : split == 1.0f
                 ? kColourB
                 : packFloatColor(floatColorOf(kColourA) * 0.5f + floatColorOf(kColourB) * 0.5f));
}

void TestEditorCompare::compareToggle()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, kColourB, QImage::Format_RGB32));
    rig.chooseCompareType(3);
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false when
    // only a parent or the window is not shown, so it could not tell the two cases apart.
    QVERIFY(a.compareSlider()->isHidden());
    QVERIFY(!a.compareToggleButton()->isHidden());
    QCOMPARE(a.compareToggleButton()->text(), QStringLiteral("Viewing Left Image: Primary"));
    QCOMPARE(rig.comparePixel(10, 50), kColourA);
    // Row 10 is above the Primary's first row, 25, and the tile is 3 + 0, light. The Secondary
    // covers this point, so seeing the checkerboard proves that only one image is drawn.
    QCOMPARE(rig.comparePixel(50, 10), kLight);

    a.compareToggleButton()->click();
    QCOMPARE(a.compareToggleButton()->text(), QStringLiteral("Viewing Right Image: Secondary"));
    QCOMPARE(rig.comparePixel(10, 50), kLight);
    QCOMPARE(rig.comparePixel(50, 10), kColourB);
    // Changing what the right side shows keeps the page on the right side; only the name on the
    // button follows.
    rig.chooseCompare(1, 2);
    QCOMPARE(a.compareToggleButton()->text(), QStringLiteral("Viewing Right Image: Result"));
    a.compareToggleButton()->click();
    QCOMPARE(a.compareToggleButton()->text(), QStringLiteral("Viewing Left Image: Primary"));
    // The Secondary is no longer compared, so the canvas shrinks to the Primary's 100 x 50 and
    // (10, 10), checkerboard before, is now inside the picture.
    QCOMPARE(rig.comparePixel(10, 10), kColourA);

    rig.chooseCompareType(1);
    QVERIFY(!a.compareSlider()->isHidden());
    QVERIFY(a.compareToggleButton()->isHidden());
}

// T flips the Compare page between its images wherever the focus is; from
// another type it first chooses Toggle. On the Results page it does nothing.
void TestEditorCompare::toggleKeyFromAnyFocus()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, kColourB, QImage::Format_RGB32));
    // Qt gives keyboard focus only inside the active window, so without this and the wait the
    // focus checks below would fail.
    QApplication::setActiveWindow(rig.editor.get());
    QVERIFY(QTest::qWaitForWindowActive(rig.editor.get()));
    QWidget* elsewhere = rig.button("cmdResetAll");
    elsewhere->setFocus();
    QCOMPARE(QApplication::focusWidget(), elsewhere);

    // The Results page is in front, so the type must still be the horizontal wipe the editor
    // starts with.
    QTest::keyClick(elsewhere, Qt::Key_T);
    QCOMPARE(a.state().compareType, int(KvCompareHorizontalWipe));

    a.viewTabs()->setCurrentIndex(1);
    elsewhere->setFocus();
    QTest::keyClick(elsewhere, Qt::Key_T);
    // The first press only changes the type. compareToggle stays 0, the left image, so nothing
    // flips until the next press.
    QCOMPARE(a.state().compareType, int(KvCompareToggle));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareTypeMenu())->text(), QStringLiteral("Toggle"));
    QCOMPARE(a.state().compareToggle, 0);
    QVERIFY(a.compareToggleButton()->toolTip().endsWith(QStringLiteral("(T)")));

    // Both layers cover (50, 50), so the pixel alone tells which image shows. Two presses go to
    // the right image and back.
    const struct
    {
        QRgb shown;
        const char* text;
    } presses[] = {
        {kColourB, "Viewing Right Image: Secondary"},
        {kColourA, "Viewing Left Image: Primary"},
    };
    for (const auto& press : presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T);
        QCOMPARE(rig.comparePixel(50, 50), press.shown);
        QCOMPARE(a.compareToggleButton()->text(), QString::fromLatin1(press.text));
    }
    // The key must work without taking the focus; a user who was in another control stays there.
    QCOMPARE(QApplication::focusWidget(), elsewhere);
}

namespace {

// Moves the mouse over an image pixel of a view, or presses there.
void mouseAt(KvLayerResultView* view, QEvent::Type type, const QPoint& viewportPos,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A release reports no button still held and a press the left one; a move is then sent with no
    // buttons at all. A view that follows a drag must therefore remember the press and cannot rely
    // on the buttons of the move.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease
        ? Qt::NoButton
        : Qt::MouseButtons(Qt::LeftButton);
    // The position is in viewport coordinates. Callers convert an image pixel with viewportPosOf()
    // first, so scrolling or centring does not shift the target.
    QMouseEvent event(type, viewportPos, view->viewport()->mapToGlobal(viewportPos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::MouseButtons() : buttons, modifiers);
    // sendEvent() delivers before it returns, so a caller may read the label on its next line.
    QApplication::sendEvent(view->viewport(), &event);
}

// 100 x 50 layers on the Compare page; 10 x 10 of the Secondary at (20, 10)
// is off by (1, 4, 8).
void loadChangedPair(KvEditTextureDlgTest& a)
{
    // 0xFF214468 is (33, 68, 104) against the base colour's (32, 64, 96). The block spans columns
    // 20 to 29 and rows 10 to 19, 100 of the 5000 pixels; the figures test depends on these
    // numbers.
    QImage changed = filled(100, 50, kColourA, QImage::Format_RGB32);
    for (int y = 10; y < 20; ++y)
        for (int x = 20; x < 30; ++x)
            changed.setPixel(x, y, 0xFF214468u);
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, changed);
    a.viewTabs()->setCurrentIndex(1);
}

// Finds a label by its object name. The result is null if no such child exists, and callers use it
// without a check, so renaming a label in the editor breaks them here.
QLabel* inspectLine(const EditorRig& rig, const char* name)
{
    return rig.editor->findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

void TestEditorCompare::resultsProbeLine()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    QImage image = filled(320, 240, kColourA, QImage::Format_RGB32);
    image.setPixel(5, 7, 0xFF336699u);
    a.loadLayer(0, image);
    // Turned a quarter, the result's (5, 7) comes from the source's (7, 234),
    // while the source's own (5, 7) is the odd pixel.
    a.primary().setRotStep(1);
    a.refreshActiveLayer();
    KvLayerResultView* view = rig.view("resultsScrollView");
    QLabel* line = inspectLine(rig, "resultsProbeLine");
    // The decimals are the bytes over 255: 40 / 255 = 0.157. Hue is in degrees and saturation from
    // 0 to 255: (119 - 40) / 119 * 255 = 169. The source part shows the odd pixel, so the source
    // is read at the same coordinates and not turned back through the rotation.
    const QString atFive = QStringLiteral("5, 7   R 40 G 79 B 119 (0.157 0.310 0.467) H 210 S 169 "
                                          "V 119   Source: R 51 G 102 B 153");
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(5, 7)));
    QCOMPARE(line->text(), atFive);
    // Beyond the source's 240 rows there is no source pixel.
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(5, 300)));
    QVERIFY(line->text().endsWith(QStringLiteral("Source: —")));

    // Shift+click copies the line of the pixel clicked.
    QGuiApplication::clipboard()->clear();
    mouseAt(view, QEvent::MouseButtonPress, view->viewportPosOf(QPoint(5, 7)), Qt::ShiftModifier);
    mouseAt(view, QEvent::MouseButtonRelease, view->viewportPosOf(QPoint(5, 7)));
    QCOMPARE(QGuiApplication::clipboard()->text(), atFive);

    // Leaving the view must clear the line, or it would go on naming a pixel the mouse is no
    // longer over.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->viewport(), &leave);
    QVERIFY(line->text().isEmpty());
}

void TestEditorCompare::compareProbeLine()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, 0xFF214468u, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    KvLayerResultView* view = rig.view("compareScrollView");
    QLabel* line = inspectLine(rig, "compareProbeLine");
    // On the 100 x 100 canvas the Primary covers rows 25 to 74, the
    // Secondary columns 25 to 74.
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(30, 40)));
    QCOMPARE(line->text(),
             QStringLiteral("30, 40   Primary: R 32 G 64 B 96   Secondary: R 33 G 68 "
                            "B 104   Difference: R 1 G 4 B 8"));
    // Column 10 is outside the Secondary. Its side shows a dash and the Difference part is left
    // out, as there is nothing to subtract.
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(10, 40)));
    QCOMPARE(line->text(), QStringLiteral("10, 40   Primary: R 32 G 64 B 96   Secondary: —"));
    rig.chooseCompare(1, 2); // Result, the Primary's own picture
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(10, 10)));
    QCOMPARE(line->text(),
             QStringLiteral("10, 10   Primary: R 32 G 64 B 96   Result: R 32 G 64 B "
                            "96   Difference: R 0 G 0 B 0"));
}

void TestEditorCompare::compareDifferenceTypes()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    loadChangedPair(a);
    // Set to a value other than the middle, so the check at the end can tell a kept split from one
    // that was reset.
    a.compareSlider()->setValue(0.3f); // the wipe's split

    // Difference: its own gain control in the split slider's place, from x1.
    rig.chooseCompareType(KvCompareDifference);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareTypeMenu())->text(),
             QStringLiteral("Difference"));
    KvGainSlider* gain = a.compareGainSlider();
    KvIntSlider* threshold = a.compareThresholdSlider();
    QVERIFY(!gain->isHidden() && threshold->isHidden() && a.compareSlider()->isHidden());
    QCOMPARE(gain->getText(), QStringLiteral("× 1"));
    // Each channel's difference is multiplied by the gain and held at 255. For (1, 4, 8) a gain of
    // 8 gives (8, 32, 64), which is 0xFF082040; a gain of 64 gives (64, 256, 512), shown as (64,
    // 255, 255).
    const struct
    {
        int gain;
        const char* shown;
        QRgb changedWord;
    } differences[] = {
        {1, "× 1", 0xFF010408u},
        {8, "× 8", 0xFF082040u},
        {64, "× 64", 0xFF40FFFFu}, // at most 255
        {12, "× 8", 0xFF082040u}, // down to a power of two
    };
    for (const auto& step : differences) {
        gain->setGain(step.gain);
        QCOMPARE(gain->getText(), QString::fromUtf8(step.shown));
        // (20, 10) and (29, 19) are opposite corners of the changed block; (30, 10) and (19, 19)
        // lie one column outside it and must be black at any gain.
        QCOMPARE(rig.comparePixel(20, 10), step.changedWord);
        QCOMPARE(rig.comparePixel(29, 19), step.changedWord);
        QCOMPARE(rig.comparePixel(30, 10), 0xFF000000u);
        QCOMPARE(rig.comparePixel(19, 19), 0xFF000000u);
    }

    // A typed gain is taken down to a power of two; what is no gain is refused.
    a.viewTabs()->setCurrentIndex(1);
    // The order of the rows matters. "0" is refused, which shows as the 64 of the row before it;
    // "2" then moves the gain away, so that the 64 after "300" is a new value held at the top of
    // the range and not another refusal.
    const struct
    {
        const char* typed;
        int gain;
    } typedGains[] = {{"12", 8}, {"x 2", 2}, {"\u00D7 64", 64}, {"0", 64}, {"2", 2}, {"300", 64}};
    for (const auto& typed : typedGains) {
        // A click near the right end of the slider opens its line edit, which findChild() then
        // picks up.
        QTest::mouseClick(gain, Qt::LeftButton, Qt::NoModifier,
                          QPoint(gain->width() - 8, gain->height() / 2));
        auto* edit = gain->findChild<QLineEdit*>();
        QVERIFY(edit);
        edit->setText(QString::fromUtf8(typed.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        // Deferred deletes are not carried out without an event loop. Running them here removes a
        // closed line edit, so the next round cannot find the old one instead of the new.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(gain->gain(), typed.gain);
    }
    // The last typed gain was 64; a known 8 is left for the check that the gain survives a change
    // of type.
    gain->setGain(8);

    // Highlight: the Primary's grey at half, the changed block above the
    // threshold in the strong colour.
    rig.chooseCompareType(KvCompareHighlight);
    QVERIFY(gain->isHidden() && !threshold->isHidden() && a.compareSlider()->isHidden());
    QCOMPARE(threshold->getValue(), 0);
    // The grey of (32, 64, 96) is 58, and half of that is 29, or 0x1D in each channel.
    const QRgb dim = 0xFF1D1D1Du;
    // The block's largest channel difference is 8 and must be above the threshold, not equal to
    // it. At 8 the block therefore falls back to the Primary's dimmed grey, the same as everywhere
    // else.
    const struct
    {
        int threshold;
        QRgb changedWord;
    } highlights[] = {
        {6, kHighlightColour}, // below the difference of 8
        {8, dim}, // not above it
    };
    for (const auto& step : highlights) {
        threshold->setValue(step.threshold);
        QCOMPARE(rig.comparePixel(25, 15), step.changedWord);
        QCOMPARE(rig.comparePixel(60, 40), dim);
    }

    // Each type comes back with its own value, and the wipe with its split.
    rig.chooseCompareType(KvCompareDifference);
    QCOMPARE(gain->gain(), 8);
    QCOMPARE(rig.comparePixel(20, 10), 0xFF082040u);
    rig.chooseCompareType(KvCompareHighlight);
    QCOMPARE(threshold->getValue(), 8);
    rig.chooseCompareType(KvCompareHorizontalWipe);
    QVERIFY(!a.compareSlider()->isHidden() && gain->isHidden() && threshold->isHidden());
    QCOMPARE(a.compareSlider()->getValue(), 0.3f);

    // Sizes that differ: the picture covers the overlap, the checkerboard
    // the rest.
    a.loadLayer(1, filled(50, 100, 0xFF214468u, QImage::Format_RGB32));
    gain->setGain(1);
    rig.chooseCompareType(KvCompareDifference);
    QCOMPARE(a.compareDisplay()->image().size(), QSize(100, 100));
    QCOMPARE(rig.comparePixel(30, 30), 0xFF010408u);
    QCOMPARE(rig.comparePixel(10, 10), kDark);
    QCOMPARE(rig.comparePixel(30, 10), kLight);
}

void TestEditorCompare::compareFiguresLine()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    loadChangedPair(a);
    QLabel* figures = inspectLine(rig, "compareFiguresLine");
    QVERIFY(figures->isHidden());

    rig.chooseCompareType(KvCompareDifference);
    QVERIFY(!figures->isHidden());
    // Mean and RMSE run over 5000 pixels times 3 channels. The sum is 100 * (1 + 4 + 8) = 1300,
    // and 1300 / 15000 = 0.087; the squares give 100 * (1 + 16 + 64) = 8100, and the root of 8100
    // / 15000 is 0.735. PSNR is 20 * log10(255 / 0.735) = 50.81. The region's corners are
    // inclusive, hence 10 × 10.
    QCOMPARE(figures->text(),
             QStringLiteral("Gain ×1: largest difference 8 at (20, 10); mean 0.087; RMSE 0.735; "
                            "PSNR 50.81 dB; 100 of 5000 pixels differ (2.000%); changed region "
                            "(20, 10) to (29, 19), 10 × 10"));
    rig.chooseCompareType(KvCompareHighlight);
    a.compareThresholdSlider()->setValue(8);
    QVERIFY(figures->text().startsWith(
        QStringLiteral("Threshold 8: largest difference 8 at (20, 10); mean 0.087")));
    // The threshold affects only the count of differing pixels here; the largest difference and
    // the mean are still taken from all pixels.
    QVERIFY(figures->text().contains(QStringLiteral("; 0 of 5000 pixels differ")));

    rig.chooseCompare(1, 0); // Primary against itself
    QCOMPARE(figures->text(), QStringLiteral("Identical"));
    a.loadLayer(1, filled(50, 100, kColourA, QImage::Format_RGB32));
    // The right side was on the Primary, so it has to go back to the Secondary before the new
    // layer counts.
    rig.chooseCompare(1, 1);
    QVERIFY(figures->text().contains(
        QStringLiteral("Sizes differ (100 × 50 and 50 × 100), compared over the 50 × 50 overlap: "
                       "no pixel differs")));
    QVERIFY(!figures->text().contains(QStringLiteral("8 bits")));

    // A layer loaded from 16 bits a channel is compared at 8 and says so.
    a.loadLayer(
        1, filled(100, 50, kColourA, QImage::Format_RGB32).convertToFormat(QImage::Format_RGBA64));
    rig.chooseCompare(1, 1);
    QCOMPARE(figures->text(), QStringLiteral("Identical at 8 bits"));

    rig.chooseCompareType(KvCompareToggle);
    QVERIFY(figures->isHidden());
}

void TestEditorCompare::wipeLineDragsTheSplit()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(100, 50, kColourB, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    KvLayerResultView* view = rig.view("compareScrollView");
    // grab() renders the widget with the marker on top, while comparePixel() below reads the
    // image. White in one and the Secondary's colour in the other shows that the marker never
    // reaches the compared pixels.
    QVERIFY(view->hasSplitMarker());
    // Drawn over the picture at the split column, not into it.
    QCOMPARE(a.compareDisplay()->grab(QRect(50, 40, 1, 1)).toImage().pixel(0, 0),
             qRgb(255, 255, 255));
    QCOMPARE(rig.comparePixel(50, 40), kColourB);

    mouseAt(view, QEvent::MouseButtonPress, view->viewportPosOf(QPoint(50, 40)));
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(75, 40)));
    mouseAt(view, QEvent::MouseButtonRelease, view->viewportPosOf(QPoint(75, 40)));
    // Column 75 of a picture 100 wide is a split of 0.75. The split column itself belongs to the
    // right side, so column 75 shows the Secondary and 70 the Primary.
    QCOMPARE(a.compareSlider()->getValue(), 0.75f);
    QCOMPARE(rig.comparePixel(70, 40), kColourA);
    QCOMPARE(rig.comparePixel(75, 40), kColourB);

    rig.chooseCompareType(KvCompareVerticalWipe);
    QVERIFY(view->hasSplitMarker());
    rig.chooseCompareType(KvCompareOpacity);
    QVERIFY(!view->hasSplitMarker());
}

void TestEditorCompare::compareOneSideEmpty()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    // Without an album there is no entry to read: that selector has no image.
    a.compareMenu(1)->insertItem(QStringLiteral("Missing"), 3);
    a.compareMenu(1)->actionForId(3)->trigger();
    QCOMPARE(a.state().compareImage1, static_cast<QImage*>(nullptr));
    // The choice is kept and named on the button even though no image came of it; the canvas then
    // takes its size from the one side that has a picture.
    QCOMPARE(a.state().compareChoice1, 3);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(1))->text(), QStringLiteral("Missing"));
    QCOMPARE(a.compareDisplay()->image().size(), QSize(100, 50));
    QCOMPARE(rig.comparePixel(0, 0), kColourA);

    // The album changing drops that choice; the Primary selector stays.
    a.resetAlbumCompareSelectors();
    QCOMPARE(a.state().compareChoice1, -1);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(1))->text(),
             QStringLiteral("Select Image"));
    QCOMPARE(a.state().compareChoice0, 0);
}

void TestEditorCompare::compareResultFollowsChanges()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    rig.chooseCompare(0, 2);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(0))->text(), QStringLiteral("Result"));
    // The same pointer, not an equal picture: the page reads the live result, so it has no copy
    // that could fall behind.
    QCOMPARE(a.state().compareImage0, a.state().resultImage.get());
    // With the Result on both sides the canvas size is the Result's alone, so a quarter turn must
    // show as 100 x 50 becoming 50 x 100.
    rig.chooseCompare(1, 2);
    QCOMPARE(a.compareDisplay()->image().size(), QSize(100, 50));

    a.primary().setRotStep(1);
    a.refreshActiveLayer();
    QCOMPARE(a.compareDisplay()->image().size(), QSize(50, 100));
}

// A filter's option changed while the Results page shows is on the Compare
// page once that shows.
void TestEditorCompare::compareShowsAFilterChangedBehindIt()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    // Noise, because sharpening a flat colour changes nothing and the test could not see the
    // filter work.
    a.loadLayer(0, noiseImage(100, 50));
    a.viewTabs()->setCurrentIndex(1);
    rig.chooseCompare(0, 2);
    rig.chooseCompare(1, 2);
    a.viewTabs()->setCurrentIndex(0);
    rig.editor->selFilterChanged(a.filterItem(KvFilterSharpen));
    auto* sharpen = qobject_cast<KvImageFilterConvolveBase*>(
        rig.editor->getActiveFilterByPos(KvFilterSharpen));
    QVERIFY(sharpen);
    const QImage before = *a.state().resultImage;
    // Setting the strength does not announce itself here; filterParmsChanged() is the call that
    // has the editor rebuild the result.
    sharpen->setCustomStrength(0.3f);
    rig.editor->filterParmsChanged();
    const QImage result = a.state().resultImage->convertToFormat(QImage::Format_RGB32);
    // Without this check the last comparison would also pass for a stale canvas if the filter had
    // done nothing. Both images are brought to one format first, as QImage counts different
    // formats as unequal.
    QVERIFY(result != before.convertToFormat(QImage::Format_RGB32));

    a.viewTabs()->setCurrentIndex(1);
    QCOMPARE(a.compareDisplay()->image().convertToFormat(QImage::Format_RGB32), result);
}

void TestEditorCompare::compareFollowsTheSwap()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, kColourB, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    rig.editor->blendChannelsSwap();
    // "Primary" is now the 50 x 100 image, on the left of the wipe. (The
    // refresh after the swap may have run the levels stage on it.)
    QCOMPARE(a.state().compareImage0, a.primary().adjustedImage());
    QCOMPARE(a.state().compareImage1, a.secondary().adjustedImage());
    // The expected colours are read from the adjusted images and not from the constants, as levels
    // may have changed them. The 50 x 100 image now covers (30, 10) left of the split; at (60, 10)
    // the other image, on rows 25 to 74, leaves the checkerboard.
    QCOMPARE(rig.comparePixel(30, 10), a.primary().adjustedImage()->pixel(0, 0));
    QCOMPARE(rig.comparePixel(60, 50), a.secondary().adjustedImage()->pixel(0, 0));
    QCOMPARE(rig.comparePixel(60, 10), kLight);
}

void TestEditorCompare::albumChangeResetsAlbumSelectors()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    rig.chooseCompare(0, 3);
    rig.chooseCompare(1, 4);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(0))->text(), QStringLiteral("First"));
    // Album entries are copies the page owns and must free; Primary, Secondary and Result are
    // borrowed from the editor and must not be freed by it.
    QVERIFY(a.state().compareOwns0 && a.state().compareOwns1);
    QCOMPARE(a.state().compareImage1->size(), QSize(32, 64));
    QImage* firstCopy = a.state().compareImage0;
    QCOMPARE(firstCopy->size(), QSize(64, 32));
    // The canvas takes the larger width and the larger height of the two: 64 x 32 and 32 x 64 give
    // 64 x 64.
    QCOMPARE(a.compareDisplay()->image().size(), QSize(64, 64));

    rig.chooseCompare(0, 1); // back to a live image: the album copy is released
    QVERIFY(!a.state().compareOwns0);

    // A change of the album drops the album choice and keeps the live one.
    QImage third = filled(8, 8, kColourA, QImage::Format_RGB32);
    QString name = QStringLiteral("Third");
    rig.pane->addImage(&third, name);
    QCOMPARE(a.state().compareChoice0, 1);
    QCOMPARE(a.state().compareChoice1, -1);
    QVERIFY(!a.state().compareOwns1);
    QCOMPARE(a.state().compareImage1, static_cast<QImage*>(nullptr));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(1))->text(),
             QStringLiteral("Select Image"));
    // The layer menus are refilled as well: two entries plus the new one, numbered from 0.
    QCOMPARE(a.imageMenu(0)->ids(), QList<int>({0, 1, 2}));
}

// An entry's copy coming back brings its thumbnail to the strip and is no
// change of the list: the Compare choice, the strip's current item and the
// menus stay; a later removal of that entry still drops the choice.
void TestEditorCompare::thumbnailArrivalKeepsTheAlbumChoice()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    // Settles the two entries already there, so the second call below brings only the third
    // entry's copy.
    rig.pane->model().finishFiles();
    QImage third = filled(8, 8, kColourA, QImage::Format_RGB32);
    QString name = QStringLiteral("Third");
    QVERIFY(rig.pane->addImage(&third, name) == 2);
    auto* strip = rig.editor->findChild<QListWidget*>();
    // Until its copy is back the entry has a plain grey icon. The same pixel turning to the
    // picture's colour later shows that the thumbnail did arrive.
    QCOMPARE(strip->item(2)->icon().pixmap(91, 91).toImage().pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    strip->setCurrentRow(1);
    rig.chooseCompare(1, 5);
    QImage* copy = a.state().compareImage1;
    QVERIFY(copy && a.state().compareOwns1);

    // Set up after addImage(), so it counts only signals sent while the copy arrives.
    QSignalSpy listChanged(rig.pane, &KvRendAlbumPane::renderImageListChanged);
    rig.pane->model().finishFiles();
    QCOMPARE(listChanged.count(), 0);
    QCOMPARE(a.state().compareChoice1, 5);
    // An unchanged pointer shows that the entry was not dropped and loaded again behind an
    // unchanged number.
    QCOMPARE(a.state().compareImage1, copy);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(1))->text(), QStringLiteral("Third"));
    QCOMPARE(strip->currentRow(), 1);
    QCOMPARE(strip->item(2)->icon().pixmap(91, 91).toImage().pixel(0, 0), kColourA);

    rig.pane->editRemoveImage(2);
    QCOMPARE(a.state().compareChoice1, -1);
    QCOMPARE(strip->count(), 2);
}

// A layer is "as loaded" until its first change and "adjusted" after it; an
// album entry is "as captured"; the labels reach the selectors' tips.
void TestEditorCompare::sideLabelsSayWhatEachSideIs()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(64, 32, kColourA, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    rig.chooseCompare(0, 0);
    rig.chooseCompare(1, 3);
    QCOMPARE(a.compareSideLabel(0), QStringLiteral("Primary (as loaded)"));
    QCOMPARE(a.compareSideLabel(1), QStringLiteral("First (as captured)"));
    // Any change of the layer would do; the flip goes through the button so that the editor's own
    // update path refreshes the label.
    a.flipGroup()->button(FlipHorizontal)->click();
    QCOMPARE(a.compareSideLabel(0), QStringLiteral("Primary (adjusted)"));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(0))->toolTip(),
             QStringLiteral("Primary (adjusted)"));
    // Only the tip has the long form; the button keeps the short name.
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(0))->text(), QStringLiteral("Primary"));
    rig.chooseCompare(1, 2);
    QCOMPARE(a.compareSideLabel(1), QStringLiteral("Result"));
}

void TestEditorCompare::albumGoesWhileTheEditorUsesIt()
{
    // The rig opens with entry 0 as the Primary, 64 x 32, and the Secondary stays empty.
    EditorRig rig(0, true);
    KvEditTextureDlgTest a = rig.access();
    a.viewTabs()->setCurrentIndex(1);
    rig.chooseCompare(1, 4); // a copy of the second entry

    // The entry shown in Compare is removed: its copy goes, the other side stays.
    rig.pane->editRemoveImage(1);
    QCOMPARE(a.state().compareChoice1, -1);
    QCOMPARE(a.state().compareImage1, static_cast<QImage*>(nullptr));
    // With the right side gone the canvas falls from 64 x 64 to the Primary's own size.
    QCOMPARE(a.compareDisplay()->image().size(), QSize(64, 32));

    // The pane itself goes: every way to choose an entry does nothing.
    delete rig.pane;
    // The rig must not keep a pointer to the deleted pane.
    rig.pane = nullptr;
    auto* strip = rig.editor->findChild<QListWidget*>();
    QVERIFY(strip && strip->count() == 1);
    // The strip still holds its item after the pane is gone. Selecting it gives the calls below an
    // entry to ask for, so they reach the missing album and do not stop at an empty selection.
    strip->setCurrentRow(0);
    rig.editor->blend1Changed();
    rig.editor->imageMenu1Changed(0);
    rig.editor->blend1IconDropped(strip->viewport());
    rig.editor->rendAlbumDoubleClicked(strip->item(0));
    rig.chooseCompare(0, 3);
    QVERIFY(a.secondary().sourceImage()->isNull());
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(1))->text(), QStringLiteral("(No Image)"));
    QCOMPARE(a.state().compareImage0, static_cast<QImage*>(nullptr));
    // The Primary came from the album but keeps its picture without it.
    QCOMPARE(a.primary().sourceImage()->size(), QSize(64, 32));
    // Forces a layout and a repaint while the left side has no image; the test passes if that runs
    // through.
    rig.editor->resize(rig.editor->size() + QSize(20, 20));
    QCoreApplication::processEvents();
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestEditorCompare)
#include "tst_editorcompare.moc"
