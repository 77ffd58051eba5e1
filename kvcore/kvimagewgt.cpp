// Paints only the exposed rectangle, so large zoomed images repaint cheaply
// while scrolling: an opaque image straight from its pixels, one with alpha
// over black through a buffer of that rectangle's size.
#include "kvcore/kvimagewgt.h"

#include <QPaintEvent>
#include <QPainter>

#include <utility>

KvImageWgt::KvImageWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    setObjectName(name);
    // Sized by its image, none yet: an empty label's own size would show as
    // a black patch in an empty view.
    resize(0, 0);
    // Every exposed pixel is painted: the parent's background is not drawn
    // underneath first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KvImageWgt::setImage(const QImage& image)
{
    // Shared, not deep-copied: a zoomed picture can be hundreds of megabytes.
    displayImage = image;
}

void KvImageWgt::setOverlay(Overlay painter)
{
    overlay = std::move(painter);
    update();
}

void KvImageWgt::paintEvent(QPaintEvent* event)
{
    const QRect exposed = event->rect();
    if (exposed.isEmpty())
        return;
    QPainter painter(this);
    if (displayImage.hasAlphaChannel()) {
        QImage buffer(exposed.size(), QImage::Format_RGB32);
        buffer.fill(0xFF000000u);
        {
            QPainter bufferPainter(&buffer);
            bufferPainter.drawImage(QPoint(0, 0), displayImage, exposed);
        }
        painter.drawImage(exposed.topLeft(), buffer);
    } else {
        for (const QRect& uncovered : QRegion(exposed).subtracted(displayImage.rect()))
            painter.fillRect(uncovered, Qt::black);
        painter.drawImage(exposed.topLeft(), displayImage, exposed);
    }
    if (overlay) {
        painter.setClipRect(exposed);
        overlay(painter);
    }
}
