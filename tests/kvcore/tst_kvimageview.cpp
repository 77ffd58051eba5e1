// The host's image view on its own: the probe, Shift+click, the split marker,
// panning and its own zoom keys.
#include "kvcore/kvimageview.h"
#include "kvcore/kvimagewgt.h"
#include "kvcore/kvpixelprobe.h"
#include "kvcore/kvsplitmarker.h"
#include "tests/common/kvtestfixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A shown view whose viewport is 200 x 200.
struct ViewRig
{
    // The frame and scroll bars have to go, as each would take pixels from the 200 x 200 viewport
    // and shift the positions the tests compute. Each pixel holds its own column in red and row in
    // green, modulo 256, so a colour tells which pixel is seen.
    explicit ViewRig(QSize imageSize)
    {
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(200, 200);
        view.show();
        QImage image(imageSize, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, 0));
        view.setImage(image);
    }
    // Delivers one event straight to the viewport and returns once it is handled. The buttons
    // argument is the state after the event: LeftButton for a press or a drag, NoButton for a
    // release or a hover.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* viewport = view.viewport();
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          modifiers);
        QApplication::sendEvent(viewport, &event);
    }

    KvTestApp host;
    KvImageView view;
};

} // namespace

class TestKvImageView : public QObject
{
    Q_OBJECT

private slots:
    void probeFollowsThePicture();
    void shiftClickAsksForACopy();
    void splitMarkerDragsAndElsewherePans();
    // QtTest pairs these two by name: the _data slot runs first, and the other then runs once for
    // each row. Renaming one without the other breaks the pair.
    void splitMarkerOnAScaledPicture_data();
    void splitMarkerOnAScaledPicture();
    void ownZoomKeys();
    void probeWords_data();
    void probeWords();
};

void TestKvImageView::probeFollowsThePicture()
{
    ViewRig rig(QSize(100, 50));
    rig.view.zoomIn(); // 1.25: 125 x 62, centred
    QCOMPARE(rig.view.shownSize(), QSize(125, 62));
    // The margins are (200 - 125) / 2 = 37.5, placed at 38, and (200 - 62) / 2 = 69.
    const QPoint origin = rig.view.display()->pos();
    QCOMPARE(origin, QPoint(38, 69));
    QSignalSpy moved(&rig.view, &KvImageView::probeMoved);
    QSignalSpy left(&rig.view, &KvImageView::probeLeft);

    rig.mouse(QEvent::MouseMove, origin + QPoint(124, 0), Qt::NoButton);
    QCOMPARE(moved.last().at(0).toPoint(), QPoint(99, 0));
    // Shown row 61 is image row 61 * 50 / 62 = 49.2, the last one. Dividing by the zoom would give
    // 61 / 1.25 = 48.8 and so row 48; the mapping has to use the rounded shown size.
    rig.mouse(QEvent::MouseMove, origin + QPoint(5, 61), Qt::NoButton);
    QCOMPARE(moved.last().at(0).toPoint(), QPoint(4, 49));
    // The way back has to land on a pixel that reads as the same image pixel: 49 * 62 / 50 is
    // 60.76, and shown row 60 would read as row 48.
    QCOMPARE(rig.view.viewportPosOf(QPoint(4, 49)), origin + QPoint(5, 61));
    QCOMPARE(left.count(), 0);
    // A new picture under the still cursor is read again.
    const QPoint still = origin + QPoint(100, 31);
    rig.mouse(QEvent::MouseMove, still, Qt::NoButton);
    QCOMPARE(moved.last().at(0).toPoint(), QPoint(80, 25));
    // At actual size the picture starts at (50, 75), so the cursor resting at (138, 100) is now
    // over (88, 25). The fourth report comes from the zoom alone, after three from moves.
    rig.view.zoomToActualSize();
    QCOMPARE(moved.count(), 4);
    QCOMPARE(moved.last().at(0).toPoint(), QPoint(88, 25));
    rig.view.zoomIn();
    QCOMPARE(rig.view.display()->pos(), origin);
    // Off the picture, in the margin round it, the probe goes; once.
    rig.mouse(QEvent::MouseMove, origin + QPoint(-1, 10), Qt::NoButton);
    rig.mouse(QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
    QCOMPARE(left.count(), 1);
    QCOMPARE(moved.count(), 5);
    // The probe has to be back on the picture before the leave event, since one that is already
    // gone is not reported again.
    rig.mouse(QEvent::MouseMove, origin + QPoint(10, 10), Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rig.view.viewport(), &leave);
    QCOMPARE(left.count(), 2);
}

void TestKvImageView::shiftClickAsksForACopy()
{
    ViewRig rig(QSize(400, 400));
    rig.view.center(200, 200);
    const int x0 = rig.view.contentsX();
    QSignalSpy copy(&rig.view, &KvImageView::probeCopyRequested);
    rig.mouse(QEvent::MouseButtonPress, QPoint(10, 20), Qt::LeftButton, Qt::ShiftModifier);
    rig.mouse(QEvent::MouseMove, QPoint(30, 20), Qt::LeftButton, Qt::ShiftModifier);
    rig.mouse(QEvent::MouseButtonRelease, QPoint(30, 20), Qt::NoButton);
    // The pixel asked for is the one pressed, x0 + 10, not x0 + 30 where the button came up.
    QCOMPARE(copy.count(), 1);
    QCOMPARE(copy.at(0).at(0).toPoint(), QPoint(x0 + 10, rig.view.contentsY() + 20));
    // No pan with it.
    QCOMPARE(rig.view.contentsX(), x0);
}

void TestKvImageView::splitMarkerDragsAndElsewherePans()
{
    ViewRig rig(QSize(400, 100));
    QCOMPARE(rig.view.zoom(), 1.0f);
    rig.view.center(200, 50);
    QCOMPARE(rig.view.contentsX(), 100);
    rig.view.setSplitMarker(Qt::Horizontal, 200, QStringLiteral("Primary"),
                            QStringLiteral("Result"));
    QSignalSpy dragged(&rig.view, &KvImageView::splitDragged);
    const int y = rig.view.display()->y() + 50;

    // The line is at viewport x 100; a press within reach of it drags it.
    rig.mouse(QEvent::MouseButtonPress, QPoint(103, y), Qt::LeftButton);
    rig.mouse(QEvent::MouseMove, QPoint(150, y), Qt::LeftButton);
    rig.mouse(QEvent::MouseButtonRelease, QPoint(150, y), Qt::NoButton);
    QCOMPARE(dragged.count(), 1);
    // Viewport x 150 plus the scroll offset of 100 is column 250. The 3 pixels between the press
    // and the line are not taken off.
    QCOMPARE(dragged.at(0).at(0).toFloat(), 250.0f / 400.0f);
    QCOMPARE(rig.view.contentsX(), 100);

    // Anywhere else the drag pans.
    rig.mouse(QEvent::MouseButtonPress, QPoint(50, y), Qt::LeftButton);
    rig.mouse(QEvent::MouseMove, QPoint(40, y), Qt::LeftButton);
    rig.mouse(QEvent::MouseButtonRelease, QPoint(40, y), Qt::NoButton);
    QCOMPARE(dragged.count(), 1);
    QCOMPARE(rig.view.contentsX(), 110);

    // The marker is drawn over the picture, never into it.
    const QImage shown = rig.view.display()->image();
    // The line is still expected at column 200 after the drag to 250: a drag reports a share and
    // leaves the marker where setSplitMarker put it.
    const QImage painted = rig.view.display()->grab(QRect(200, 60, 1, 1)).toImage();
    QCOMPARE(shown.pixel(200, 60), qRgb(200, 60, 0));
    QCOMPARE(painted.pixel(0, 0), qRgb(255, 255, 255));

    rig.view.clearSplitMarker();
    // With the contents scrolled to 110, column 200 is at viewport x 90, right where the line was.
    // Once cleared it no longer takes the press, so the drag pans.
    rig.mouse(QEvent::MouseButtonPress, QPoint(90, y), Qt::LeftButton);
    rig.mouse(QEvent::MouseMove, QPoint(80, y), Qt::LeftButton);
    QCOMPARE(dragged.count(), 1);
    QCOMPARE(rig.view.contentsX(), 120);
}

// The marker's line follows the picture's scale along its own axis; a press
// grabs it within 4 pixels, on the picture only.
void TestKvImageView::splitMarkerOnAScaledPicture_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("grabs");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<float>("share");

    // The image is 400 x 100 with the marker at column or row 80.
    const QSize half(200, 50);
    const QSize twice(800, 200);
    // Column 80 of 400 is shown at 80 * 200 / 400 = 40. The position is counted from the picture's
    // own corner, and its share is 40 / 200.
    QTest::newRow("column, half size, on the line")
        << Qt::Horizontal << half << QPoint(40, 49) << true << int(Qt::SplitHCursor) << 0.2f;
    QTest::newRow("column, half size, out of reach")
        << Qt::Horizontal << half << QPoint(45, 10) << false << int(Qt::PointingHandCursor)
        << 0.225f;
    // A picture of 50 rows ends at row 49, so this press misses it. The share stays 0.2, as it
    // depends on the marker's axis alone.
    QTest::newRow("column, below the picture")
        << Qt::Horizontal << half << QPoint(40, 50) << false << int(Qt::PointingHandCursor) << 0.2f;
    // Row 80 of 100 is shown at 160, so row 156 is exactly 4 pixels away, the farthest that still
    // grabs.
    QTest::newRow("row, twice the size, within reach")
        << Qt::Vertical << twice << QPoint(700, 156) << true << int(Qt::SplitVCursor) << 0.78f;
    QTest::newRow("row, a column's distance does not count")
        << Qt::Vertical << twice << QPoint(160, 10) << false << int(Qt::PointingHandCursor)
        << 0.05f;
    QTest::newRow("share clamps past the end")
        << Qt::Vertical << twice << QPoint(5, 250) << false << int(Qt::PointingHandCursor) << 1.0f;
}

void TestKvImageView::splitMarkerOnAScaledPicture()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QSize, shown);
    QFETCH(QPoint, at);
    QFETCH(bool, grabs);
    QFETCH(int, cursor);
    QFETCH(float, share);

    const QSize image(400, 100);
    KvSplitMarker marker;
    QVERIFY(!marker.grabs(at, shown, image));
    marker.set(orientation, 80, QStringLiteral("Primary"), QStringLiteral("Result"));
    QCOMPARE(marker.grabs(at, shown, image), grabs);
    QCOMPARE(int(marker.cursorAt(at, shown, image)), cursor);
    QCOMPARE(marker.shareAt(at, shown), share);
    // An empty size leaves nothing to divide by. The answer is -1, which cannot be mistaken for a
    // share between 0 and 1.
    QCOMPARE(marker.shareAt(at, QSize()), -1.0f);
    marker.clear();
    QVERIFY(!marker.grabs(at, shown, image));
}

void TestKvImageView::ownZoomKeys()
{
    ViewRig rig(QSize(100, 100));
    rig.view.activateWindow();
    // A widget gets the keyboard focus only while its window is active, so the focus has to wait
    // for this.
    QVERIFY(QTest::qWaitForWindowActive(&rig.view));
    rig.view.setFocus();
    QSignalSpy changed(&rig.view, &KvImageView::zoomChanged);
    QTest::keyClick(&rig.view, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(rig.view.zoom(), 1.25f);
    QTest::keyClick(&rig.view, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&rig.view, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(rig.view.zoom(), 1.25f);
    QTest::keyClick(&rig.view, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(rig.view.zoom(), 1.0f);
    QVERIFY(!rig.view.canZoomOut());
    QCOMPARE(changed.count(), 4);
    rig.view.setZoomKeysEnabled(false);
    QTest::keyClick(&rig.view, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(rig.view.zoom(), 1.0f);
    QTest::keyRelease(&rig.view, Qt::Key_Control, Qt::NoModifier);
}

void TestKvImageView::probeWords_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<QString>("text");
    QTest::newRow("orange") << qRgb(
        255, 128, 0) << QStringLiteral("R 255 G 128 B 0 (1.000 0.502 0.000) H 30 S 255 V 255");
    // A grey has saturation 0 and no hue, so a dash stands in for the number. The fractions are
    // the bytes over 255: 51 / 255 = 0.200.
    QTest::newRow("grey has no hue")
        << qRgb(51, 51, 51)
        << QStringLiteral("R 51 G 51 B 51 (0.200 0.200 0.200) H \u2014 S 0 V 51");
}

void TestKvImageView::probeWords()
{
    QFETCH(QRgb, pixel);
    QFETCH(QString, text);
    QCOMPARE(pixelValueText(pixel), text);
}

QTEST_MAIN(TestKvImageView)
#include "tst_kvimageview.moc"
