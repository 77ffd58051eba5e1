// Zoom steps, fit-to-view and zoom scaling of displayed images.
#include "kvcore/kvdisplayscale.h"

#include "base/truncate.h"
#include "engine/zoom.h"

namespace {

// Computes the next zoom factor for a step in or out, and the pixel size an image is scaled to,
// leaving the resampling to zoomScaled. fitScale derives the zoom from a box, zoomScale the size
// from a zoom. The pixel limit is state shared by the whole process, which zoomScale consults and
// fitScale does not.
qint64 g_zoomPixelLimit = 0;

} // namespace

float stepZoomIn(float zoom, Qt::KeyboardModifiers modifiers)
{
    float next;
    if (modifiers & Qt::ControlModifier) {
        next = zoom + 0.01f;
    } else if (modifiers & Qt::AltModifier) {
        next = zoom + 0.1f;
    } else {
        // Adding a quarter before truncating moves even an exact multiple up: 1.0 gives 5 and so
        // 1.25, and 1.1 gives 5.4, cut to 5, also 1.25.
        const float quarters = (zoom + 0.25f) * 4.0f;
        next = float(truncToInt(quarters)) * 0.25f;
    }
    if (next >= kMaxZoom)
        next = kMaxZoom;
    return next;
}

float stepZoomOut(float zoom, Qt::KeyboardModifiers modifiers)
{
    float next;
    if (modifiers & Qt::ControlModifier) {
        next = zoom - 0.01f;
    } else if (modifiers & Qt::AltModifier) {
        next = zoom - 0.1f;
    } else {
        // With 0.25 an exact multiple would stay where it is; 0.249 turns 1.0 into 4.996, cut to
        // 4, so the result is 0.75, while 1.1 lands on 1.0.
        const float quarters = (zoom + 0.249f) * 4.0f;
        next = float(truncToInt(quarters)) * 0.25f - 0.25f;
    }
    if (next < kMinZoom)
        next = kMinZoom;
    return next;
}

KvScaledImage fitScale(const QImage& image, int boxW, int boxH)
{
    KvScaledImage result;
    if (image.isNull())
        return result;
    const int w = image.width();
    const int h = image.height();
    // The size QImage::scaled gives when keeping the aspect ratio.
    const QSize box(qMin(boxW, w), qMin(boxH, h));
    // expandedTo keeps a very thin image visible: 1000x1 in a 100x100 box would scale to 100x0 and
    // becomes 100x1.
    const QSize size = box.isEmpty()
        ? QSize()
        : image.size().scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1});
    result.image = zoomScaled(image, size.width(), size.height());
    result.zoom = float(result.image.width()) / float(w);
    return result;
}

QImage zoomScale(const QImage& image, float zoom)
{
    if (image.isNull())
        return QImage();
    // A shared copy: it detaches when either side is written.
    if (zoom == 1.0f)
        return image;
    const float fw = float(image.width()) * zoom;
    const float fh = float(image.height()) * zoom;
    const int w = truncToInt(fw);
    const int h = truncToInt(fh);
    if (w <= 0 || h <= 0)
        return QImage();
    // Multiplied in 64 bits because two valid int sides can overflow an int, as 50000 x 50000
    // does.
    if (g_zoomPixelLimit > 0 && qint64(w) * qint64(h) > g_zoomPixelLimit)
        return QImage();
    return zoomScaled(image, w, h);
}

bool zoomAllocationRefused(const QImage& image, float zoom, const QImage& result)
{
    // Has to compute the size exactly as zoomScale does, or the two would disagree near a size of
    // zero.
    const float fw = float(image.width()) * zoom;
    const float fh = float(image.height()) * zoom;
    // A scaled size that truncates to nothing is no failure, in either
    // direction.
    return result.width() < 1 && truncToInt(fw) > 0 && truncToInt(fh) > 0;
}

void setZoomPixelLimit(qint64 maxPixels)
{
    g_zoomPixelLimit = maxPixels;
}

qint64 zoomPixelLimit()
{
    return g_zoomPixelLimit;
}
