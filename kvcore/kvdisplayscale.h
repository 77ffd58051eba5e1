// Zoom steps and the two ways a view scales an image for display.
#pragma once

#include <QImage>
#include <Qt>

constexpr float kMinZoom = 0.1f;
constexpr float kMaxZoom = 6.0f;

// Ctrl adds 0.01, Alt 0.1, otherwise the next multiple of 0.25; at most 6.0.
float stepZoomIn(float zoom, Qt::KeyboardModifiers modifiers);
// Ctrl subtracts 0.01, Alt 0.1, otherwise a quarter down; at least 0.1.
float stepZoomOut(float zoom, Qt::KeyboardModifiers modifiers);

struct KvScaledImage
{
    QImage image;
    float zoom = 1.0f;
};

// Shrinks the image into the box keeping its aspect ratio, never enlarges.
// An empty image gives an empty image at zoom 1.0.
KvScaledImage fitScale(const QImage& image, int boxW, int boxH);

// The image at zoom (a copy at exactly 1.0), or an empty image when the
// scaled image cannot be allocated.
QImage zoomScale(const QImage& image, float zoom);

// True when result, returned by zoomScale(image, zoom), is empty although
// the scaled size is not: the allocation was refused (the memory limit).
bool zoomAllocationRefused(const QImage& image, float zoom, const QImage& result);

// Test seam: a scaled image of more than maxPixels pixels is refused as if
// the toolkit could not allocate it. 0 (the default) sets no limit.
void setZoomPixelLimit(qint64 maxPixels);
qint64 zoomPixelLimit();
