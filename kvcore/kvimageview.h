// KvImageView: a scrolling, zoomable picture of one image. It owns the zoom
// rules (steps, the fit rule, the memory-limit fallback), wheel and key zoom,
// drag panning, centring of a small picture, a pixel probe and an optional
// split marker that can be dragged.
//
// Coordinate spaces: viewport (where the mouse is), contents (the displayed,
// zoomed picture, origin at its top-left) and image (pixels of image()).
#pragma once

#include "kvcore/kvsplitmarker.h"

#include <QImage>
#include <QPointF>
#include <QScrollArea>
#include <QString>

#include <functional>

class KvImageWgt;
class QAction;
class QMouseEvent;
class QWheelEvent;

class KvImageView : public QScrollArea
{
    Q_OBJECT
public:
    KvImageView(QWidget* parent = nullptr, const QString& name = QString(),
                Qt::WindowFlags flags = Qt::WindowFlags());

    // The display widget; the caller may name it.
    KvImageWgt* display() const { return displayWgt; }

    // Scroll position of the contents, in contents coordinates.
    int contentsX() const;
    int contentsY() const;
    int visibleWidth() const;
    int visibleHeight() const;
    void resizeContents(int width, int height);
    void scrollBy(int dx, int dy);
    // Scrolls so that contents point (x, y) is in the middle, as far as the
    // contents allow.
    void center(int x, int y);

    // The image of the last display and the zoom of the next one.
    const QImage& image() const { return source; }
    float zoom() const { return currentZoom; }
    void setZoom(float zoom) { currentZoom = zoom; }
    // What the last display left: Zoom In and Zoom Out allowed, and whether
    // it showed a picture (false after it gave up at the lowest zoom).
    bool canZoomIn() const { return zoomInAllowed; }
    bool canZoomOut() const { return zoomOutAllowed; }
    bool lastDisplayShown() const { return shownLast; }
    QSize shownSize() const;

    // Shows `image` at zoom(). The fit rule (shrink to the view, never
    // enlarge) applies when `fit` is set or while the zoom is at or below
    // the zoom the fit gives; above it the chosen zoom holds. A refused
    // allocation says so in a message box and retries 0.5 lower, down to
    // 0.01, where it gives up and keeps the old picture. The contents point
    // in the middle of the view is kept, scaled by zoom() / oldZoom.
    // Emits zoomChanged() once at the end.
    void display(const QImage& image, float oldZoom, bool fit = false);
    // Shows a new image at the current zoom.
    void setImage(const QImage& image) { display(image, currentZoom); }
    // The zoom the fit rule gives `image` in this view (1.0 when it fits).
    float fitZoom(const QImage& image) const;
    // Scales the picture where it is shown smaller than the image (zoomed
    // out, or fitted); at 100 % and above, and while unset, the picture
    // takes the nearest pixel. A null result keeps the nearest pixel too.
    using Scaler = std::function<QImage(const QImage& image, int width, int height)>;
    void setZoomOutScaler(Scaler scaler) { zoomOutScaler = std::move(scaler); }

    // Interactive zoom of the image shown; each emits zoomChanged().
    void zoomIn(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void zoomOut(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void zoomToFit();
    void zoomToActualSize();
    // One plain step about a viewport point, which stays over the same
    // image point where the contents allow it.
    void zoomAbout(bool in, const QPoint& viewportPos);

    // The image pixel under a viewport point, or (-1, -1) off the picture.
    QPoint imagePixelAt(const QPoint& viewportPos) const;
    // The viewport point over the middle of an image pixel.
    QPoint viewportPosOf(const QPoint& imagePixel) const;

    // The view's own zoom keys (QKeySequence::ZoomIn and ZoomOut, Ctrl+0
    // to fit, Ctrl+1 for actual pixels) while it has focus. A window that
    // routes these keys itself turns them off.
    void setZoomKeysEnabled(bool enabled);

    // A line across the picture at image column (Horizontal) or row
    // (Vertical) `position`, with a name on each side of it. Dragging the
    // line emits splitDragged() instead of panning.
    void setSplitMarker(Qt::Orientation orientation, int position, const QString& before,
                        const QString& after);
    void clearSplitMarker();
    bool hasSplitMarker() const { return marker.isShown(); }

signals:
    // After each display: zoom(), canZoomIn(), canZoomOut() and shownSize()
    // describe it.
    void zoomChanged();
    // The image pixel under the cursor as it moves over the picture.
    void probeMoved(const QPoint& pixel);
    // The cursor left the picture.
    void probeLeft();
    // A click with Shift held over the picture.
    void probeCopyRequested(const QPoint& pixel);
    // The split marker was dragged to this share (0.0 to 1.0) of the image.
    void splitDragged(float share);

protected:
    bool viewportEvent(QEvent* event) override;
    void contentsMousePressEvent(QMouseEvent* event);
    void contentsMouseReleaseEvent(QMouseEvent* event);
    void contentsMouseMoveEvent(QMouseEvent* event);
    void contentsWheelEvent(QWheelEvent* event);

private:
    enum class Outcome { Shown, Retry, GaveUp };
    Outcome displayOnce(const QImage& image, float oldZoom, bool fit);
    void interactiveZoom(float newZoom, bool fit);
    void showMemoryLimit();
    // The contents point in the middle of the view.
    QPointF viewCentre() const;
    // Contents point of a viewport point.
    QPoint contentsPos(const QPoint& viewportPos) const;
    void updateProbe(const QPoint& viewportPos);

    KvImageWgt* displayWgt = nullptr;
    QImage source;
    // The image the picture shown was scaled from (the last one shown).
    QImage pictureSource;
    float currentZoom = 1.0f;
    bool zoomInAllowed = true;
    bool zoomOutAllowed = true;
    bool shownLast = false;
    // Set once a failed scaling at the lowest zoom was reported: the
    // display stops retrying there and stays quiet until one succeeds.
    bool gaveUpAtFloor = false;

    QPoint lastGlobal;
    bool dragging = false;
    bool draggingMarker = false;
    bool probeShown = false;
    // Where the probe last read, so a new picture under a still cursor is
    // read again.
    QPoint probePos;
    // Wheel turns below one notch add up here (touchpads).
    int wheelRemainder = 0;

    KvSplitMarker marker;
    Scaler zoomOutScaler;

    QList<QAction*> zoomKeys;
};
