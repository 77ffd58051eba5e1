// The Render Editor's zoom: the fit, the keys, the wheel, the steps and
// limits of both pages, panning, refused allocations and partial painting.
#include "album/rendalbumimageitem.h"
#include "albumlink/albumdrag.h"
#include "editor/editorpreferences.h"
#include "filters/imagefilter.h"
#include "imaging/comparecanvas.h"
#include "imaging/imagediff.h"
#include "imaging/levels.h"
#include "imaging/pixel.h"
#include "kvcore/kvappsettings.h"
#include "tests/editor/editorrig.h"
#include "tests/editor/messagecatcher.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QLayout>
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

// Changes the zoom by buttons, keys, wheel or a direct write to the editor's state, then compares
// that state with the label, the buttons and the displayed picture. Results and Compare page each
// have their own zoom there. A value written to the state shows only with the next display, so
// such a write is followed by displayResult or a click. Most expected numbers rest on the rig's
// 500 x 500 Results view and on a plain step of 0.25.
class TestEditorZoom : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { checkNoBusyCursorLeft(); }

    void smallImageZoomsAboveTheFit();
    // QtTest pairs this slot with the test of the same name without _data and runs that test once
    // for each row.
    void fitLargeImagesWhenOpened_data();
    void fitLargeImagesWhenOpened();
    void zoomKeys();
    void ctrlWheelZoomsAboutTheCursor();
    void largeImageZoomsOutUntilItFits();
    void modifierSteps();
    void zoomLimitsSetTheButtons();
    void eachPageKeepsItsOwnZoom();
    void dragPansTheView();
    void refusedAllocationLowersTheZoomOnce();
    void refusedAllocationAtTheLowestZoomStops();
    void displayWidgetPaintsTheExposedPart();
};

void TestEditorZoom::fitLargeImagesWhenOpened_data()
{
    // Names and types of the columns must match the QFETCH lines of the test.
    QTest::addColumn<bool>("fit");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("label");
    QTest::newRow("default keeps 100 %")
        << false << QSize(1000, 600) << QStringLiteral("Zoom Level : 100% (1000 X 600)");
    // At 75 % the picture would be 750 wide, still too much for a view of 500; 50 % is the first
    // step that fits.
    QTest::newRow("large image fitted")
        << true << QSize(1000, 600) << QStringLiteral("Zoom Level : 50% (500 X 300)");
    QTest::newRow("small image stays")
        << true << QSize(320, 240) << QStringLiteral("Zoom Level : 100% (320 X 240)");
}

// With "Fit Large Images When Opened" an editor opened on an image larger
// than its Results view shows it fitted; one that fits stays at 100 %.
void TestEditorZoom::fitLargeImagesWhenOpened()
{
    QFETCH(bool, fit);
    QFETCH(QSize, size);
    QFETCH(QString, label);
    KvTestApp host;
    host.mainWindow()->resize(1600, 1200);
    // Set before the editor is built, and in each row, off as well as on, so that no row depends
    // on the one before.
    QVERIFY(KvEditorPreferences::setOn(KvEditorPreferences::Switch::FitLargeImagesWhenOpened, fit));
    auto* pane = new KvRendAlbumPane;
    host.mainWindow()->getPaneMgr()->addPane(pane);
    QImage image = filled(size.width(), size.height(), kColourA, QImage::Format_RGB32);
    QString name = QStringLiteral("big");
    // The returned index 0 is the entry on which the editor is opened below.
    QCOMPARE(pane->addImage(&image, name), 0);

    KvEditTextureDlg editor(host.mainWindow(), 0);
    auto* view = editor.findChild<KvLayerResultView*>(QStringLiteral("resultsScrollView"));
    // The frame takes its width on both sides, so adding it twice leaves 500 x 500 inside. This
    // has to come before show, because the fit is measured against the view.
    view->setFixedSize(500 + 2 * view->frameWidth(), 500 + 2 * view->frameWidth());
    editor.show();
    QCoreApplication::processEvents();
    KvEditTextureDlgTest a(editor);
    QCOMPARE(a.zoomLabel()->text(), label);
    // Of the rows with the fit on, only the 1000 wide picture exceeds the view: 500 / 1000 = 0.5.
    QCOMPARE(a.state().resultsZoom, fit && size.width() > 500 ? 0.5f : 1.0f);
    QVERIFY(!view->emptyHint() || view->emptyHint()->isHidden());
}

void TestEditorZoom::smallImageZoomsAboveTheFit()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    KvLayerResultView* view = rig.view("resultsScrollView");
    // The sizes and the button states below hold only for this view size, so it is checked first.
    QCOMPARE(view->contentsRect().size(), QSize(500, 500));
    a.loadLayer(0, filled(320, 240, kColourA, QImage::Format_RGB32));
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 100% (320 X 240)"));
    // The picture fits at 100 %, and Zoom Out has nothing to do at the fit.
    QVERIFY(!rig.button("cmdZoomOutBtn")->isEnabled());
    // Smaller than the view, the picture sits in its middle.
    QCOMPARE(a.resultsDisplay()->geometry().center(), view->viewport()->rect().center());

    // A zoom chosen above the fit holds, though the picture still fits.
    rig.button("cmdZoomInBtn")->click();
    // One step up from 1.0, which gives 320 x 1.25 = 400 by 240 x 1.25 = 300.
    QCOMPARE(a.state().resultsZoom, 1.25f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 125% (400 X 300)"));
    QVERIFY(rig.button("cmdZoomOutBtn")->isEnabled());
    rig.button("cmdZoomInBtn")->click();
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 150% (480 X 360)"));
    QCOMPARE(a.resultsDisplay()->size(), QSize(480, 360));
    // A new result keeps the chosen zoom.
    a.loadLayer(0, filled(320, 240, kColourB, QImage::Format_RGB32));
    QCOMPARE(a.state().resultsZoom, 1.5f);
    QCOMPARE(a.resultsDisplay()->size(), QSize(480, 360));

    // The fit does not enlarge: about 156 % would still fit into the view, yet a small picture
    // goes back to 100 %.
    rig.button("cmdZoomFitBtn")->click();
    QCOMPARE(a.state().resultsZoom, 1.0f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 100% (320 X 240)"));
    QVERIFY(!rig.button("cmdZoomOutBtn")->isEnabled());

    // Zoom Out stops at the fit.
    rig.button("cmdZoomInBtn")->click();
    rig.button("cmdZoomOutBtn")->click();
    QCOMPARE(a.state().resultsZoom, 1.0f);
    QVERIFY(!rig.button("cmdZoomOutBtn")->isEnabled());
}

void TestEditorZoom::zoomKeys()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(320, 240, kColourA, QImage::Format_RGB32));
    // The focus lies on an ordinary button, so the keys have to work from a child widget and not
    // only from the view.
    QWidget* focus = rig.button("cmdResetAll");
    focus->setFocus();
    // Ctrl is the keys' own modifier, not the fine step.
    rig.host.setModifiers(Qt::ControlModifier);
    // The steps build on each other, so their order counts: up to 1.5, down to 1.25, then back to
    // 1.0. For this small picture the fit and actual pixels are both 1.0; the 2000 x 1000 picture
    // below tells them apart.
    const struct
    {
        int key;
        float zoom;
    } steps[] = {{Qt::Key_Plus, 1.25f},
                 {Qt::Key_Plus, 1.5f},
                 {Qt::Key_Minus, 1.25f},
                 {Qt::Key_0, 1.0f},
                 {Qt::Key_1, 1.0f}};
    for (const auto& step : steps) {
        QTest::keyClick(focus, Qt::Key(step.key), Qt::ControlModifier);
        QCOMPARE(a.state().resultsZoom, step.zoom);
    }
    // The toolkit remembers the last key's modifiers as the keyboard state.
    QTest::keyRelease(focus, Qt::Key_Control, Qt::NoModifier);
    QVERIFY(rig.button("cmdZoomInBtn")->toolTip().contains(QStringLiteral("Ctrl++")));
    QVERIFY(rig.button("cmdZoomFitBtn")->toolTip().contains(QStringLiteral("Ctrl+0")));

    // The keys act on the page showing, and Ctrl+1 gives actual pixels.
    a.loadLayer(0, filled(2000, 1000, kColourA, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    // The Compare page starts fitted, 2000 x 0.25 = 500, while the Results keep 100 %.
    QCOMPARE(a.state().compareZoom, 0.25f);
    QTest::keyClick(focus, Qt::Key_1, Qt::ControlModifier);
    QTest::keyRelease(focus, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(a.state().compareZoom, 1.0f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 100% (2000 X 1000)"));
    QCOMPARE(a.state().resultsZoom, 1.0f);
}

void TestEditorZoom::ctrlWheelZoomsAboutTheCursor()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    QImage image = filled(320, 240, kColourA, QImage::Format_RGB32);
    // A single pixel of another colour marks the place that must stay under the cursor.
    image.setPixel(200, 150, kColourB);
    a.loadLayer(0, image);
    KvLayerResultView* view = rig.view("resultsScrollView");
    // At 2.5 the picture is larger than the view both ways, so the view can scroll to hold the
    // pixel in place.
    a.state().resultsZoom = 2.5f;
    a.displayResult(*a.state().resultImage, 1.0f);
    QCOMPARE(a.resultsDisplay()->size(), QSize(800, 600));

    const QPoint cursor = view->viewportPosOf(QPoint(200, 150));
    // The marked pixel must be visible, or the wheel would turn at a place outside the view.
    QVERIFY(view->viewport()->rect().contains(cursor));
    // The delta goes in as the angle, where 120 is one notch of a usual wheel; the pixel delta
    // stays empty.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(cursor), QPointF(view->viewport()->mapToGlobal(cursor)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    // With the wheel, Ctrl gives the plain step of 0.25 and not the fine one of a button click.
    QCOMPARE(a.state().resultsZoom, 2.75f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 275% (880 X 660)"));
    QCOMPARE(view->imagePixelAt(cursor), QPoint(200, 150));
    // The display's position is taken off to get a place in the scaled picture. Reading the colour
    // there checks the drawn picture itself, apart from the view's own mapping.
    const QPoint shownAt = cursor - a.resultsDisplay()->pos();
    QCOMPARE(a.resultsDisplay()->image().pixel(shownAt), kColourB);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(a.state().resultsZoom, 2.5f);
    QCOMPARE(view->imagePixelAt(cursor), QPoint(200, 150));

    // The plain wheel scrolls.
    const int top = view->contentsY();
    wheel(-120, Qt::NoModifier);
    QCOMPARE(a.state().resultsZoom, 2.5f);
    // A negative delta turns the wheel towards the user, which moves the view down and raises
    // contentsY.
    QVERIFY(view->contentsY() > top);
}

void TestEditorZoom::largeImageZoomsOutUntilItFits()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(2000, 1000, kColourA, QImage::Format_RGB32));
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 100% (2000 X 1000)"));
    // There is something to scroll, so the picture really opened larger than the view.
    QVERIFY(rig.view("resultsScrollView")->horizontalScrollBar()->maximum() > 0);

    // Each row is one more click. At 50 % the height of 500 fits but the width of 1000 does not,
    // so Zoom Out stays on; at 25 % both fit and it goes off.
    const struct
    {
        float zoom;
        const char* label;
        bool zoomOutEnabled;
    } steps[] = {
        {0.75f, "Zoom Level : 75% (1500 X 750)", true},
        {0.5f, "Zoom Level : 50% (1000 X 500)", true},
        {0.25f, "Zoom Level : 25% (500 X 250)", false},
    };
    for (const auto& step : steps) {
        rig.button("cmdZoomOutBtn")->click();
        QCOMPARE(a.state().resultsZoom, step.zoom);
        QCOMPARE(rig.zoomText(), QString::fromLatin1(step.label));
        QCOMPARE(rig.button("cmdZoomOutBtn")->isEnabled(), step.zoomOutEnabled);
    }
    QCOMPARE(a.resultsDisplay()->size(), QSize(500, 250));

    // Zoom To Fit from a larger zoom comes back to the same fitted picture.
    a.state().resultsZoom = 2.0f;
    rig.button("cmdZoomFitBtn")->click();
    QCOMPARE(a.state().resultsZoom, 0.25f);
    // The request must be down again once the fit is done, so that it does not act on later
    // displays.
    QVERIFY(!a.state().fitRequest);
}

void TestEditorZoom::modifierSteps()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(2000, 1000, kColourA, QImage::Format_RGB32));
    rig.host.setModifiers(Qt::ControlModifier);
    rig.button("cmdZoomInBtn")->click();
    // Ctrl makes the step of a click 0.01. The expected value is the same float sum instead of a
    // rounded literal.
    QCOMPARE(a.state().resultsZoom, 1.0f + 0.01f);
    // The size is read from the widget, so label, widget and picture are compared with each other.
    const QSize shown = a.resultsDisplay()->size();
    QCOMPARE(rig.zoomText(),
             QStringLiteral("Zoom Level : 101% (%1 X %2)").arg(shown.width()).arg(shown.height()));
    QCOMPARE(a.resultsDisplay()->image().size(), shown);

    rig.host.setModifiers(Qt::AltModifier);
    rig.button("cmdZoomOutBtn")->click();
    // Alt makes the step 0.1, counted from the 1.01 already reached: 0.91.
    QCOMPARE(a.state().resultsZoom, 1.0f + 0.01f - 0.1f);
}

void TestEditorZoom::zoomLimitsSetTheButtons()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    QPushButton* zoomIn = rig.button("cmdZoomInBtn");
    QPushButton* zoomOut = rig.button("cmdZoomOutBtn");

    a.loadLayer(0, filled(510, 510, kColourA, QImage::Format_RGB32));
    // A full step would give 6.15, so the click has to stop at the upper limit of 6.0.
    a.state().resultsZoom = 5.9f;
    zoomIn->click();
    QCOMPARE(a.state().resultsZoom, 6.0f);
    QVERIFY(!zoomIn->isEnabled());
    zoomOut->click();
    // The way back counts from the limit, 6.0 - 0.25, and not from the 6.15 that was cut off.
    QCOMPARE(a.state().resultsZoom, 5.75f);
    QVERIFY(zoomIn->isEnabled());

    // 0.1 is the floor: a picture that still does not fit keeps Zoom In on.
    a.loadLayer(0, filled(5010, 10, kColourA, QImage::Format_RGB32));
    // Less the Alt step of 0.1 this would be 0.05, which is held at 0.1. There the picture is 501
    // wide, one pixel more than the view, so the floor turns Zoom Out off and not the fit.
    a.state().resultsZoom = 0.15f;
    rig.host.setModifiers(Qt::AltModifier);
    zoomOut->click();
    QCOMPARE(a.state().resultsZoom, 0.1f);
    QVERIFY(!zoomOut->isEnabled());
    QVERIFY(zoomIn->isEnabled());
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 10% (501 X 1)"));
    // Alt is still set, so this goes up by 0.1, enough to leave the floor and turn Zoom Out on
    // again.
    zoomIn->click();
    QVERIFY(zoomOut->isEnabled());
}

void TestEditorZoom::eachPageKeepsItsOwnZoom()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(2000, 1000, kColourA, QImage::Format_RGB32));
    rig.button("cmdZoomOutBtn")->click();
    QCOMPARE(a.state().resultsZoom, 0.75f);

    a.viewTabs()->setCurrentIndex(1);
    // The Compare canvas (2000 x 1000, the Secondary empty) took the fit rule.
    QCOMPARE(a.state().compareZoom, 0.25f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 25% (500 X 250)"));
    QVERIFY(!rig.button("cmdZoomOutBtn")->isEnabled());
    rig.button("cmdZoomInBtn")->click();
    QCOMPARE(a.state().compareZoom, 0.5f);
    // The click went to the Compare zoom alone.
    QCOMPARE(a.state().resultsZoom, 0.75f);

    // A change of page must bring both label and buttons to the zoom of the page now showing.
    a.viewTabs()->setCurrentIndex(0);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 75% (1500 X 750)"));
    QVERIFY(rig.button("cmdZoomOutBtn")->isEnabled());
    a.viewTabs()->setCurrentIndex(1);
    // Coming back does not fit the page again: 50 % holds although 1000 is wider than the view.
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 50% (1000 X 500)"));
}

void TestEditorZoom::dragPansTheView()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(2000, 1000, kColourA, QImage::Format_RGB32));
    KvLayerResultView* view = rig.view("resultsScrollView");
    QWidget* viewport = view->viewport();
    // Both bars start away from their ends, so that a drag has room to move the view either way.
    view->horizontalScrollBar()->setValue(300);
    view->verticalScrollBar()->setValue(200);

    // The buttons argument is the state after the event, so the release passes NoButton.
    auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(110, 100), Qt::LeftButton);
    // The picture follows the pointer: 10 to the right takes 10 off the scroll position, 300 - 10
    // = 290.
    QCOMPARE(view->contentsX(), 290);
    QCOMPARE(view->contentsY(), 200);
    send(QEvent::MouseMove, QPoint(110, 95), Qt::LeftButton);
    // Counted from the last move: 5 upwards adds 5 to the vertical position, 200 + 5 = 205.
    QCOMPARE(view->contentsY(), 205);
    send(QEvent::MouseButtonRelease, QPoint(110, 95), Qt::NoButton);
    send(QEvent::MouseMove, QPoint(150, 150), Qt::NoButton);
    // After the release a move without a button must no longer pan.
    QCOMPARE(view->contentsX(), 290);
}

void TestEditorZoom::refusedAllocationLowersTheZoomOnce()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(600, 300, kColourA, QImage::Format_RGB32));
    // The click asks for 4.0, which is 2400 x 1200 and one pixel over the limit. The zoom then
    // drops by 0.5 to 3.5, below where it started, and 2100 x 1050 is within the limit.
    a.state().resultsZoom = 3.75f;
    setZoomPixelLimit(qint64(2400) * 1200 - 1); // refuses 4.0, allows 3.5
    // Must exist before the click, since the message appears while the click is handled.
    MessageCatcher catcher;
    rig.button("cmdZoomInBtn")->click();
    QCOMPARE(catcher.seen, QStringList({"Clipboard: Memory limit reached for image scaling."}));
    QCOMPARE(a.state().resultsZoom, 3.5f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 350% (2100 X 1050)"));
    QCOMPARE(a.resultsDisplay()->size(), QSize(2100, 1050));
    // 3.5 lies between the fit and the upper limit, so both buttons stay on.
    QVERIFY(rig.button("cmdZoomInBtn")->isEnabled());
    QVERIFY(rig.button("cmdZoomOutBtn")->isEnabled());
}

void TestEditorZoom::refusedAllocationAtTheLowestZoomStops()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    // Too wide for a 50 x 50 view even at the lowest zoom, where the fit
    // rule would otherwise take over, and high enough to scale to a row.
    KvLayerResultView* view = rig.view("resultsScrollView");
    view->setFixedSize(50 + 2 * view->frameWidth(), 50 + 2 * view->frameWidth());
    // The new view size has to be in force before the load, because the fit is measured against
    // it.
    QCoreApplication::processEvents();
    // At 0.01 this gives 60 x 1: wider than the view of 50, yet still one full row.
    a.loadLayer(0, filled(6000, 100, kColourA, QImage::Format_RGB32));
    // QImage shares its data until one side changes, so this copy keeps the old picture whatever
    // the display does later.
    const QImage shownBefore = a.resultsDisplay()->image();
    a.state().resultsZoom = 0.5f;
    // One pixel refuses even the 60 x 1 picture, so no zoom can succeed.
    setZoomPixelLimit(1);
    MessageCatcher catcher;
    a.displayResult(*a.state().resultImage, 1.0f);
    // 0.5 fails, then 0.01 fails and the display gives up there.
    QCOMPARE(catcher.seen.size(), 2);
    // Half a step of 1.0 below 0.5 would be nothing, so the zoom is held at 0.01. This floor lies
    // below the 0.1 at which the buttons stop.
    QCOMPARE(a.state().resultsZoom, 0.01f);
    // After a refusal the display keeps its last picture and size, although the zoom in the state
    // has changed.
    QCOMPARE(a.resultsDisplay()->image(), shownBefore);
    QCOMPARE(a.resultsDisplay()->size(), shownBefore.size());
    // Further displays at the floor fail quietly.
    a.displayResult(*a.state().resultImage, 0.01f);
    QCOMPARE(catcher.seen.size(), 2);

    // 0 lifts the limit, and the next display at the same zoom succeeds.
    setZoomPixelLimit(0);
    a.displayResult(*a.state().resultImage, 0.01f);
    QCOMPARE(a.resultsDisplay()->image().height(), 1);
    QVERIFY(a.resultsDisplay()->image().width() > 50);
}

void TestEditorZoom::displayWidgetPaintsTheExposedPart()
{
    // The picture has one colour up to x = 44 and another from x = 45, an edge that shows whether
    // a part is painted at the right place.
    QImage image = filled(60, 20, kColourA, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 45; x < 60; ++x)
            image.setPixel(x, y, kColourB);
    KvImageWgt display(nullptr, QStringLiteral("display"));
    display.setImage(image);
    display.resize(image.size());
    // The part starts at x = 40, so its pixel 4 is x = 44 and its pixel 5 is x = 45. Painting from
    // the picture's left edge instead would miss the colour change.
    const QImage part = display.grab(QRect(40, 5, 10, 10)).toImage();
    QCOMPARE(part.size(), QSize(10, 10));
    QCOMPARE(part.pixel(4, 0), kColourA);
    QCOMPARE(part.pixel(5, 9), kColourB);

    // Beyond the image the widget is black; an image with alpha shows over
    // black.
    display.resize(70, 20);
    // The grab begins at x = 60, just past the last column of the picture.
    QCOMPARE(display.grab(QRect(60, 0, 10, 20)).toImage().pixel(5, 5), 0xFF000000u);
    QImage translucent = filled(60, 20, 0x80FF0000u, QImage::Format_ARGB32);
    display.setImage(translucent);
    const QRgb over = display.grab(QRect(0, 0, 10, 10)).toImage().pixel(5, 5);
    // Red 0xFF at alpha 0x80 over black gives 255 x 128 / 255 = 128, or 0x80; a difference of 1 is
    // left for rounding in the blend.
    QVERIFY2(qAbs(qRed(over) - 0x80) <= 1 && qGreen(over) == 0 && qBlue(over) == 0,
             qPrintable(QString::number(over, 16)));
}

QTEST_MAIN(TestEditorZoom)
#include "tst_editorzoom.moc"
