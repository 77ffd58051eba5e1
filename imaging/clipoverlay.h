// The clipping overlay: which display pixels lost their detail at either
// end of the byte range, in a colour for each end, for a viewer to draw
// over the image.
#pragma once

#include <QImage>
#include <QRgb>

// A pixel with any channel at 255 shows in kClipHighColour; otherwise one
// with any channel at 0 shows in kClipLowColour.
constexpr QRgb kClipHighColour = 0xFFFF0000u;
constexpr QRgb kClipLowColour = 0xFF0000FFu;

// An ARGB32 image of the same size: the colour of each clipped pixel, and
// transparent black for the rest and for pixels of alpha 0 (nothing of the
// image shows there). Null for a null image. Rows on parallelRows.
QImage clipOverlay(const QImage& image);
