// The image view: display rules, mouse and wheel, keys and the split marker.
#include "kvcore/kvimageview.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "base/truncate.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayscale.h"
#include "kvcore/kvimagewgt.h"

namespace {

// The lowest zoom a refused allocation falls to.
const float kFloorZoom = 0.01f;
// How near the split marker a press grabs it, in viewport pixels.
const int kMarkerGrab = 4;
// One notch of a mouse wheel.
const int kWheelNotch = 120;

} // namespace

KvImageView::KvImageView(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QScrollArea(parent)
{
    setObjectName(name);
    if (flags != Qt::WindowFlags())
        setWindowFlags(flags);
    setWidgetResizable(false);
    // A picture smaller than the view sits in its middle.
    setAlignment(Qt::AlignCenter);
    viewport()->setCursor(Qt::PointingHandCursor);
    setCursor(Qt::PointingHandCursor);
    viewport()->setMouseTracking(true);

    displayWgt = new KvImageWgt(viewport(), QString());
    // The viewport follows the mouse, in its own coordinates.
    displayWgt->setAttribute(Qt::WA_TransparentForMouseEvents);
    setWidget(displayWgt);
    displayWgt->setOverlay([this](QPainter& painter) { paintMarker(painter); });
    // The marker's names stay in the visible part, so scrolling repaints.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (markerShown)
                displayWgt->update();
        });

    const auto addKeys = [this](const QList<QKeySequence>& keys, std::function<void()> run) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, std::move(run));
        addAction(action);
        zoomKeys << action;
    };
    addKeys(QKeySequence::keyBindings(QKeySequence::ZoomIn), [this] { zoomIn(); });
    addKeys(QKeySequence::keyBindings(QKeySequence::ZoomOut), [this] { zoomOut(); });
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { zoomToFit(); });
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_1)}, [this] { zoomToActualSize(); });
}

int KvImageView::contentsX() const
{
    return horizontalScrollBar()->value();
}

int KvImageView::contentsY() const
{
    return verticalScrollBar()->value();
}

int KvImageView::visibleWidth() const
{
    return viewport()->width();
}

int KvImageView::visibleHeight() const
{
    return viewport()->height();
}

void KvImageView::resizeContents(int width, int height)
{
    if (QWidget* contents = widget())
        contents->resize(width, height);
}

void KvImageView::scrollBy(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void KvImageView::center(int x, int y)
{
    horizontalScrollBar()->setValue(x - visibleWidth() / 2);
    verticalScrollBar()->setValue(y - visibleHeight() / 2);
}

QSize KvImageView::shownSize() const
{
    return displayWgt->image().size();
}

float KvImageView::fitZoom(const QImage& image) const
{
    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0)
        return 1.0f;
    // The size fitScale() scales to, without scaling.
    const QSize box = contentsRect().size();
    QSize fitted = QSize(w, h).scaled(std::min(box.width(), w), std::min(box.height(), h),
                                      Qt::KeepAspectRatio);
    return float(std::max(fitted.width(), 1)) / float(w);
}

QPointF KvImageView::viewCentre() const
{
    const float cx = float(contentsX())
        + 0.5f * float(std::min(displayWgt->width(), visibleWidth()));
    const float cy = float(contentsY())
        + 0.5f * float(std::min(displayWgt->height(), visibleHeight()));
    return QPointF(cx, cy);
}

void KvImageView::display(const QImage& image, float oldZoom, bool fit)
{
    source = image;
    while (displayOnce(image, oldZoom, fit) == Outcome::Retry) { }
    emit zoomChanged();
    if (probeShown)
        updateProbe(probePos);
}

KvImageView::Outcome KvImageView::displayOnce(const QImage& image, float oldZoom, bool fit)
{
    const QPointF centre = viewCentre();
    resizeContents(viewport()->width(), viewport()->height());
    zoomInAllowed = currentZoom < kMaxZoom;
    zoomOutAllowed = currentZoom > kMinZoom;

    const QSize box = contentsRect().size();
    const int w = image.width();
    const int h = image.height();
    // A picture that fits takes the fit rule only up to the fit's own zoom:
    // a larger zoom was chosen and holds.
    if (!fit && truncToInt(float(w) * currentZoom) <= box.width()
        && truncToInt(float(h) * currentZoom) <= box.height())
        fit = !(currentZoom > fitZoom(image));

    QImage shown;
    if (fit) {
        const KvScaledImage fitted = fitScale(image, box.width(), box.height());
        shown = fitted.image;
        currentZoom = w > 0 ? float(shown.width()) / float(w) : 0.0f;
        zoomOutAllowed = false;
        zoomInAllowed = true;
    } else {
        shown = zoomScale(image, currentZoom);
        if (zoomAllocationRefused(image, currentZoom, shown)) {
            // At the lowest zoom a retry cannot succeed: give up there, and
            // say so only once until a display succeeds again.
            const bool atFloor = !(currentZoom > kFloorZoom);
            if (!(atFloor && gaveUpAtFloor))
                showMemoryLimit();
            zoomOutAllowed = true;
            zoomInAllowed = false;
            if (atFloor) {
                gaveUpAtFloor = true;
                shownLast = false;
                resizeContents(displayWgt->image().width(), displayWgt->image().height());
                center(truncToInt(centre.x()), truncToInt(centre.y()));
                return Outcome::GaveUp;
            }
            currentZoom -= 0.5f;
            if (!(currentZoom > kFloorZoom))
                currentZoom = kFloorZoom;
            return Outcome::Retry;
        }
    }
    gaveUpAtFloor = false;
    shownLast = true;
    pictureSource = image;
    resizeContents(shown.width(), shown.height());
    const float ratio = oldZoom != 0.0f ? currentZoom / oldZoom : 0.0f;
    center(truncToInt(float(centre.x()) * ratio), truncToInt(float(centre.y()) * ratio));
    displayWgt->setImage(shown);
    displayWgt->resize(shown.size());
    displayWgt->update();
    return Outcome::Shown;
}

void KvImageView::showMemoryLimit()
{
    QMessageBox::information(kvApp ? kvApp->getDialogParent() : this, QStringLiteral("Clipboard"),
                             QStringLiteral("Memory limit reached for image scaling."),
                             QMessageBox::Ok);
}

void KvImageView::interactiveZoom(float newZoom, bool fit)
{
    KvApp::setBusyCursor();
    const float oldZoom = currentZoom;
    currentZoom = newZoom;
    display(source, oldZoom, fit);
    KvApp::clearBusyCursor();
}

void KvImageView::zoomIn(Qt::KeyboardModifiers modifiers)
{
    interactiveZoom(stepZoomIn(currentZoom, modifiers), false);
}

void KvImageView::zoomOut(Qt::KeyboardModifiers modifiers)
{
    interactiveZoom(stepZoomOut(currentZoom, modifiers), false);
}

void KvImageView::zoomToFit()
{
    interactiveZoom(currentZoom, true);
}

void KvImageView::zoomToActualSize()
{
    interactiveZoom(1.0f, false);
}

void KvImageView::zoomAbout(bool in, const QPoint& viewportPos)
{
    const QSize before = shownSize();
    const QPoint at = contentsPos(viewportPos);
    // The anchor as a share of the picture, so it survives the rescale.
    const float u = before.width() > 0 ? (float(at.x()) + 0.5f) / float(before.width()) : 0.5f;
    const float v = before.height() > 0 ? (float(at.y()) + 0.5f) / float(before.height()) : 0.5f;
    const float next = in ? stepZoomIn(currentZoom, Qt::NoModifier)
                          : stepZoomOut(currentZoom, Qt::NoModifier);
    interactiveZoom(next, false);
    const QSize after = shownSize();
    // The scroll bars clamp, so a picture smaller than the view stays centred.
    horizontalScrollBar()->setValue(
        truncToInt(u * float(after.width()) - 0.5f - float(viewportPos.x())));
    verticalScrollBar()->setValue(
        truncToInt(v * float(after.height()) - 0.5f - float(viewportPos.y())));
}

QPoint KvImageView::contentsPos(const QPoint& viewportPos) const
{
    return viewportPos - displayWgt->pos();
}

QPoint KvImageView::imagePixelAt(const QPoint& viewportPos) const
{
    const QSize shown = shownSize();
    const QPoint at = contentsPos(viewportPos);
    if (pictureSource.isNull() || shown.isEmpty() || at.x() < 0 || at.y() < 0
        || at.x() >= shown.width() || at.y() >= shown.height())
        return QPoint(-1, -1);
    // Nearest-pixel scaling samples at the middle of each shown pixel.
    const int x = truncToInt((double(at.x()) + 0.5) * pictureSource.width() / shown.width());
    const int y = truncToInt((double(at.y()) + 0.5) * pictureSource.height() / shown.height());
    return QPoint(std::min(x, pictureSource.width() - 1), std::min(y, pictureSource.height() - 1));
}

QPoint KvImageView::viewportPosOf(const QPoint& imagePixel) const
{
    const QSize shown = shownSize();
    if (pictureSource.isNull() || shown.isEmpty())
        return QPoint(-1, -1);
    const int x = truncToInt((double(imagePixel.x()) + 0.5) * shown.width()
                             / pictureSource.width());
    const int y = truncToInt((double(imagePixel.y()) + 0.5) * shown.height()
                             / pictureSource.height());
    return QPoint(x, y) + displayWgt->pos();
}

void KvImageView::setZoomKeysEnabled(bool enabled)
{
    for (QAction* action : zoomKeys)
        action->setEnabled(enabled);
}

void KvImageView::setSplitMarker(Qt::Orientation orientation, int position, const QString& before,
                                 const QString& after)
{
    markerShown = true;
    markerOrientation = orientation;
    markerPosition = position;
    markerBefore = before;
    markerAfter = after;
    displayWgt->update();
}

void KvImageView::clearSplitMarker()
{
    if (!markerShown)
        return;
    markerShown = false;
    draggingMarker = false;
    viewport()->setCursor(Qt::PointingHandCursor);
    displayWgt->update();
}

int KvImageView::markerDistance(const QPoint& viewportPos) const
{
    const QSize shown = shownSize();
    if (!markerShown || pictureSource.isNull() || shown.isEmpty())
        return -1;
    const QPoint at = contentsPos(viewportPos);
    if (!QRect(QPoint(0, 0), shown).contains(at))
        return -1;
    if (markerOrientation == Qt::Horizontal) {
        const int line = truncToInt(double(markerPosition) * shown.width() / pictureSource.width());
        return std::abs(at.x() - line);
    }
    const int line = truncToInt(double(markerPosition) * shown.height() / pictureSource.height());
    return std::abs(at.y() - line);
}

void KvImageView::paintMarker(QPainter& painter) const
{
    const QSize shown = shownSize();
    if (!markerShown || pictureSource.isNull() || shown.isEmpty())
        return;
    const bool across = markerOrientation == Qt::Horizontal;
    const int line = across
        ? truncToInt(double(markerPosition) * shown.width() / pictureSource.width())
        : truncToInt(double(markerPosition) * shown.height() / pictureSource.height());
    // Dark edges round a light line read on any picture.
    painter.setPen(QColor(0, 0, 0, 160));
    if (across) {
        painter.drawLine(line - 1, 0, line - 1, shown.height());
        painter.drawLine(line + 1, 0, line + 1, shown.height());
        painter.setPen(Qt::white);
        painter.drawLine(line, 0, line, shown.height());
    } else {
        painter.drawLine(0, line - 1, shown.width(), line - 1);
        painter.drawLine(0, line + 1, shown.width(), line + 1);
        painter.setPen(Qt::white);
        painter.drawLine(0, line, shown.width(), line);
    }

    // The names sit in the part of the picture that is in view.
    const QRect seen = displayWgt->visibleRegion().boundingRect();
    const QFontMetrics metrics(painter.font());
    const int pad = 3;
    const auto label = [&](const QString& text, QPoint corner, bool alignRight, bool alignBottom) {
        if (text.isEmpty())
            return;
        QRect box(0, 0, metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad);
        box.moveTo(alignRight ? corner.x() - box.width() : corner.x(),
                   alignBottom ? corner.y() - box.height() : corner.y());
        painter.fillRect(box, QColor(0, 0, 0, 160));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
    };
    const int gap = 4;
    if (across) {
        const int top = seen.top() + gap;
        label(markerBefore, QPoint(line - gap, top), true, false);
        label(markerAfter, QPoint(line + gap, top), false, false);
    } else {
        const int left = seen.left() + gap;
        label(markerBefore, QPoint(left, line - gap), false, true);
        label(markerAfter, QPoint(left, line + gap), false, false);
    }
}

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
        if (probeShown) {
            probeShown = false;
            emit probeLeft();
        }
        return QScrollArea::viewportEvent(event);
    default:
        return QScrollArea::viewportEvent(event);
    }
}

void KvImageView::contentsMousePressEvent(QMouseEvent* event)
{
    if (event->modifiers() & Qt::ShiftModifier) {
        const QPoint pixel = imagePixelAt(event->pos());
        if (pixel.x() >= 0) {
            emit probeCopyRequested(pixel);
            return;
        }
    }
    const int distance = markerDistance(event->pos());
    if (distance >= 0 && distance <= kMarkerGrab) {
        draggingMarker = true;
        return;
    }
    lastGlobalX = event->globalX();
    lastGlobalY = event->globalY();
    dragging = true;
}

void KvImageView::contentsMouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
    draggingMarker = false;
    lastGlobalX = 0;
    lastGlobalY = 0;
}

void KvImageView::contentsMouseMoveEvent(QMouseEvent* event)
{
    updateProbe(event->pos());
    if (draggingMarker) {
        const QSize shown = shownSize();
        const QPoint at = contentsPos(event->pos());
        const bool across = markerOrientation == Qt::Horizontal;
        const int extent = across ? shown.width() : shown.height();
        if (extent > 0) {
            const float share = float(across ? at.x() : at.y()) / float(extent);
            emit splitDragged(std::min(1.0f, std::max(0.0f, share)));
        }
        return;
    }
    if (!dragging) {
        if (markerShown) {
            const int distance = markerDistance(event->pos());
            const bool near = distance >= 0 && distance <= kMarkerGrab;
            viewport()->setCursor(!near                                     ? Qt::PointingHandCursor
                                      : markerOrientation == Qt::Horizontal ? Qt::SplitHCursor
                                                                            : Qt::SplitVCursor);
        }
        return;
    }
    scrollBy(lastGlobalX - event->globalX(), lastGlobalY - event->globalY());
    lastGlobalX = event->globalX();
    lastGlobalY = event->globalY();
}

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
