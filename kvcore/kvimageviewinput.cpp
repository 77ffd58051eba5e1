// The image view's pointer input: panning by drag, zoom by Ctrl+wheel, the
// pixel probe, Shift+click to copy a probe, and dragging the split marker.
#include "kvcore/kvimageview.h"
#include "kvcore/kvimagewgt.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// One notch of a mouse wheel.
const int kWheelNotch = 120;

} // namespace

// Mouse buttons and moves are consumed here and do not reach QScrollArea. A wheel turn zooms with
// Ctrl held and otherwise goes on to the base class, which scrolls.
bool KvImageView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        contentsMousePressEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        contentsMouseReleaseEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        contentsMouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            contentsWheelEvent(wheel);
            return true;
        }
        return QScrollArea::viewportEvent(event);
    }
    case QEvent::Leave:
        // Clearing the flag also keeps a later display from reading the probe again at the old
        // position.
        if (probeShown) {
            probeShown = false;
            emit probeLeft();
        }
        return QScrollArea::viewportEvent(event);
    default:
        return QScrollArea::viewportEvent(event);
    }
}

// Tries three meanings in order: Shift over the picture copies a probe, a press on the marker
// starts dragging it, and anything else starts a pan. Shift off the picture falls through to the
// other two.
void KvImageView::contentsMousePressEvent(QMouseEvent* event)
{
    if (event->modifiers() & Qt::ShiftModifier) {
        const QPoint pixel = imagePixelAt(event->pos());
        if (pixel.x() >= 0) {
            emit probeCopyRequested(pixel);
            return;
        }
    }
    if (marker.grabs(contentsPos(event->pos()), shownSize(), pictureSource.size())) {
        draggingMarker = true;
        return;
    }
    // Global coordinates are used so that the scrolling contents do not affect the distance
    // measured.
    lastGlobal = event->globalPos();
    dragging = true;
}

void KvImageView::contentsMouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
    draggingMarker = false;
    lastGlobal = QPoint();
}

// The probe follows every move, during drags too. A marker drag then takes precedence over
// panning.
void KvImageView::contentsMouseMoveEvent(QMouseEvent* event)
{
    updateProbe(event->pos());
    const QPoint at = contentsPos(event->pos());
    if (draggingMarker) {
        const float share = marker.shareAt(at, shownSize());
        // A negative share means there is no position to report.
        if (share >= 0.0f)
            emit splitDragged(share);
        return;
    }
    if (!dragging) {
        if (marker.isShown())
            viewport()->setCursor(marker.cursorAt(at, shownSize(), pictureSource.size()));
        return;
    }
    // Old minus new makes the picture follow the hand: a move of 10 to the right scrolls by -10.
    scrollBy(lastGlobal.x() - event->globalX(), lastGlobal.y() - event->globalY());
    lastGlobal = event->globalPos();
}

// Three turns of 50 add up to 150, which makes one step and leaves 30 for the next event. A large
// turn takes several steps, each about the same viewport point.
void KvImageView::contentsWheelEvent(QWheelEvent* event)
{
    event->accept();
    wheelRemainder += event->angleDelta().y();
    const QPoint at = event->position().toPoint();
    while (wheelRemainder >= kWheelNotch) {
        wheelRemainder -= kWheelNotch;
        zoomAbout(true, at);
    }
    while (wheelRemainder <= -kWheelNotch) {
        wheelRemainder += kWheelNotch;
        zoomAbout(false, at);
    }
}

// probeMoved() repeats with each reading on the picture, but probeLeft() is emitted only once on
// the way out. The position is kept in viewport coordinates so that display() can read it again.
void KvImageView::updateProbe(const QPoint& viewportPos)
{
    const QPoint pixel = imagePixelAt(viewportPos);
    if (pixel.x() >= 0) {
        probeShown = true;
        probePos = viewportPos;
        emit probeMoved(pixel);
    } else if (probeShown) {
        probeShown = false;
        emit probeLeft();
    }
}
