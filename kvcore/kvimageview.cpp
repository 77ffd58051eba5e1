// The image view: display rules, zoom, keys, coordinates and the split marker.
#include "kvcore/kvimageview.h"

#include "base/truncate.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayscale.h"
#include "kvcore/kvimagewgt.h"

#include <QAction>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// The lowest zoom a refused allocation falls to.
const float kFloorZoom = 0.01f;

} // namespace

// Builds the chain that later calls rely on: the display widget becomes the scroll area's content,
// the marker is drawn through its overlay, and the zoom keys become actions of this view. No image
// is set here, so shownSize() is empty until the first display.
KvImageView::KvImageView(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QScrollArea(parent)
{
    setObjectName(name);
    if (flags != Qt::WindowFlags())
        setWindowFlags(flags);
    // displayOnce() sizes the contents itself; a resizable widget would be stretched to the
    // viewport by the scroll area instead.
    setWidgetResizable(false);
    // A picture smaller than the view sits in its middle.
    setAlignment(Qt::AlignCenter);
    viewport()->setCursor(Qt::PointingHandCursor);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, moves arrive only while a button is down, and neither the pixel probe nor
    // the marker's cursor could follow a hovering mouse.
    viewport()->setMouseTracking(true);

    displayWgt = new KvImageWgt(viewport(), QString());
    // The viewport follows the mouse, in its own coordinates.
    displayWgt->setAttribute(Qt::WA_TransparentForMouseEvents);
    setWidget(displayWgt);
    displayWgt->setOverlay([this](QPainter& painter) {
        // Both sizes are passed because the marker's position counts image pixels while painting
        // happens in zoomed contents coordinates.
        marker.paint(painter, shownSize(), pictureSource.size(),
                     displayWgt->visibleRegion().boundingRect());
    });
    // The marker's names stay in the visible part, so scrolling repaints.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (marker.isShown())
                displayWgt->update();
        });

    const auto addKeys = [this](const QList<QKeySequence>& keys, std::function<void()> run) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        // The keys work only while the view or a child of it has focus, so several views in one
        // window do not compete for them.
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

// The scroll bars clamp to their ranges, so a move past an edge stops there.
void KvImageView::scrollBy(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

// Half the visible size is taken off to get the scroll position: x = 500 in a view 400 wide
// scrolls to 300.
void KvImageView::center(int x, int y)
{
    horizontalScrollBar()->setValue(x - visibleWidth() / 2);
    verticalScrollBar()->setValue(y - visibleHeight() / 2);
}

QSize KvImageView::shownSize() const
{
    return displayWgt->image().size();
}

// The box is capped at the image's own size, so the result never exceeds 1.0. An image of 2000 x
// 1000 in a view of 500 x 500 fits as 500 x 250, which gives 0.25. An empty image gives 1.0, which
// also avoids dividing by zero.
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

// Taking the smaller of widget and view makes a small picture's own middle count: 300 pixels wide
// in a view of 800 gives 150, not 400.
QPointF KvImageView::viewCentre() const
{
    const float cx = float(contentsX())
        + 0.5f * float(std::min(displayWgt->width(), visibleWidth()));
    const float cy = float(contentsY())
        + 0.5f * float(std::min(displayWgt->height(), visibleHeight()));
    return QPointF(cx, cy);
}

// Each retry starts from the currentZoom that the refused attempt lowered, and the loop ends once
// a picture is shown or the floor is reached. The probe is read again last, because another image
// pixel may now lie under a cursor that has not moved.
void KvImageView::display(const QImage& image, float oldZoom, bool fit)
{
    source = image;
    while (displayOnce(image, oldZoom, fit) == Outcome::Retry) { }
    emit zoomChanged();
    if (probeShown)
        updateProbe(probePos);
}

// Makes one attempt at currentZoom. Retry means currentZoom was lowered and the same call should
// be made again; GaveUp leaves the previous picture and its pictureSource in place.
KvImageView::Outcome KvImageView::displayOnce(const QImage& image, float oldZoom, bool fit)
{
    // Must be read before the contents are resized, since that changes the scroll ranges and with
    // them the scroll position.
    const QPointF centre = viewCentre();
    resizeContents(viewport()->width(), viewport()->height());
    // First guess from the zoom limits; the fit and refusal branches below override it. A retry
    // computes it afresh, so what a refusal sets lasts only when the display gives up.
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
        // The zoom is taken back from the width really produced, so the next step starts from what
        // is on screen. An empty image gives 0.
        currentZoom = w > 0 ? float(shown.width()) / float(w) : 0.0f;
        // A smaller zoom would fall under the fit rule again and change nothing.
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
                // The contents were resized to the viewport above, so the kept picture needs its
                // own size and scroll position back.
                resizeContents(displayWgt->image().width(), displayWgt->image().height());
                center(truncToInt(centre.x()), truncToInt(centre.y()));
                return Outcome::GaveUp;
            }
            // For example 3.0 falls to 2.5, while 0.4 would become negative and is raised to the
            // floor, where the next attempt is the last.
            currentZoom -= 0.5f;
            if (!(currentZoom > kFloorZoom))
                currentZoom = kFloorZoom;
            return Outcome::Retry;
        }
    }
    // The target size comes from the nearest-pixel result, so the scaler replaces the pixels
    // without deciding the zoom.
    if (zoomOutScaler && shown.width() < w) {
        QImage smooth = zoomOutScaler(image, shown.width(), shown.height());
        if (!smooth.isNull())
            shown = smooth;
    }
    gaveUpAtFloor = false;
    shownLast = true;
    // Set only on success: pixel lookups must use the image that the visible picture came from,
    // which after giving up is not `source`.
    pictureSource = image;
    // The new size has to be in place before center(), or the scroll bars would clamp to the old
    // range.
    resizeContents(shown.width(), shown.height());
    // A middle at 200 moves to 300 when the zoom goes from 1.0 to 1.5. An old zoom of 0, left by
    // fitting an empty image, has no ratio and scrolls to the top left.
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

// Keeps the old zoom before replacing it, because display() needs both to hold the middle of the
// view.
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

// The zoom passed serves only as the old one; the fit branch replaces it.
void KvImageView::zoomToFit()
{
    interactiveZoom(currentZoom, true);
}

// An image that fits at 1.0 still takes the fit rule, which gives the same size but turns Zoom Out
// off.
void KvImageView::zoomToActualSize()
{
    interactiveZoom(1.0f, false);
}

// display() keeps the middle of the view, so the scroll position is set again afterwards to hold
// the anchor. With contents and viewport x both 99 in a width of 200, u is 0.4975; at a width of
// 400 that is 199 - 0.5 - 99 = 99.5, so the view scrolls to 99.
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
    // Read after the zoom, as the fit rule or a refused allocation may have given another size
    // than the step asked for.
    const QSize after = shownSize();
    // The scroll bars clamp, so a picture smaller than the view stays centred.
    horizontalScrollBar()->setValue(
        truncToInt(u * float(after.width()) - 0.5f - float(viewportPos.x())));
    verticalScrollBar()->setValue(
        truncToInt(v * float(after.height()) - 0.5f - float(viewportPos.y())));
}

// The widget's position is negative when scrolled and positive when a small picture is centred, so
// one subtraction covers both.
QPoint KvImageView::contentsPos(const QPoint& viewportPos) const
{
    return viewportPos - displayWgt->pos();
}

// With an image 100 wide shown at 50, contents x = 10 gives 10.5 * 100 / 50 = 21. Callers
// recognise a miss by a negative x.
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

// Pixel 10 of an image 100 wide shown at 300 lands on contents x = 31. The result is not clipped,
// so a pixel scrolled out of sight gives a point outside the viewport.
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
    marker.set(orientation, position, before, after);
    displayWgt->update();
}

// Also ends a drag in progress, so later moves emit no splitDragged(), and restores the cursor
// that hovering over the line may have changed.
void KvImageView::clearSplitMarker()
{
    if (!marker.isShown())
        return;
    marker.clear();
    draggingMarker = false;
    viewport()->setCursor(Qt::PointingHandCursor);
    displayWgt->update();
}
