// Compare canvas: the images are drawn as opaque words (their alpha buffer
// is off for the comparison), so every result word is exact.
#include "editor/comparecanvas.h"

#include <algorithm>

#include "imaging/pixel.h"
#include "kvcore/kvfloatcolor.h"

namespace {

// Builds the compared picture in plain 32-bit pixels, with no state between calls.
// composeCompareCanvas makes a canvas as large as the larger width and height of the two images,
// paints the checkerboard, draws the first image centred on it and then combines the second
// according to the type. For the wipes and the opacity mix the second image gets a full canvas of
// its own, so both layers match pixel for pixel.
const QRgb kLightSquare = 0xFFC0C0C0u;
const QRgb kDarkSquare = 0xFF808080u;
const int kTile = 16;

void fillRect(QImage& image, int x0, int y0, int w, int h, QRgb color)
{
    const int x1 = std::min(image.width(), x0 + w);
    const int y1 = std::min(image.height(), y0 + h);
    for (int y = std::max(0, y0); y < y1; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = std::max(0, x0); x < x1; ++x)
            row[x] = color;
    }
}

// Draws `source` centred on `canvas`, opaque, clipped to the canvas.
void drawCentred(QImage& canvas, const QImage& source)
{
    if (source.isNull())
        return;
    const QImage words = withPlainWords(source);
    // Centres to the whole pixel: a canvas 5 wide and an image 2 wide give 3 * 0.5 = 1.5, so the
    // image starts at column 1.
    const int left = truncToInt(float(canvas.width() - words.width()) * 0.5f);
    const int top = truncToInt(float(canvas.height() - words.height()) * 0.5f);
    const int x0 = std::max(0, left);
    const int x1 = std::min(canvas.width(), left + words.width());
    for (int y = std::max(0, top); y < std::min(canvas.height(), top + words.height()); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(words.constScanLine(y - top));
        QRgb* out = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = x0; x < x1; ++x)
            out[x] = in[x - left] | 0xFF000000u;
    }
}

QImage checkerCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    paintCheckerboard(canvas);
    return canvas;
}

// The checkerboard behind the second image matters when it is the smaller one: a wipe then shows
// squares beside it, not the first image underneath.
QImage centredOnChecker(const QImage& source, int width, int height)
{
    QImage canvas = checkerCanvas(width, height);
    drawCentred(canvas, source);
    return canvas;
}

// Copies the rectangle from `over` onto `canvas` (both of one size).
void copyRect(QImage& canvas, const QImage& over, int x0, int y0)
{
    for (int y = std::max(0, y0); y < canvas.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(over.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = std::max(0, x0); x < canvas.width(); ++x)
            out[x] = in[x];
    }
}

// t is the share of `other`: 0 keeps the canvas, 1 replaces it. Both images must have the same
// size, since one x and y index both.
void mixOpacity(QImage& canvas, const QImage& other, float t)
{
    const float keep = 1.0f - t;
    for (int x = 0; x < canvas.width(); ++x) {
        for (int y = 0; y < canvas.height(); ++y) {
            QRgb* out = reinterpret_cast<QRgb*>(canvas.scanLine(y)) + x;
            const QRgb in = reinterpret_cast<const QRgb*>(other.constScanLine(y))[x];
            KvFloatColor mixed = floatColorOf(*out) * keep;
            mixed += floatColorOf(in) * t;
            *out = packFloatColor(mixed);
        }
    }
}

} // namespace

void paintCheckerboard(QImage& image)
{
    if (image.isNull())
        return;
    image.fill(kLightSquare);
    // Both loops run one step past the whole tiles to cover a cut-off edge; fillRect clips the
    // excess. At width 40, pairs is 1, so even rows darken columns 0 and 2, the latter only from
    // 32 to 39.
    const int rows = image.height() / kTile;
    const int pairs = (image.width() / kTile) / 2;
    for (int r = 0; r <= rows; ++r)
        for (int i = 0; i <= pairs; ++i)
            fillRect(image, kTile * (2 * i + (r % 2)), kTile * r, kTile, kTile, kDarkSquare);
}

QImage composeCompareCanvas(const QImage* image0, const QImage* image1, int compareType, int toggle,
                            float split)
{
    if (!image0 && !image1)
        return QImage();
    // A single image is returned as it is, without checkerboard, type or split.
    if (!image0 || !image1) {
        const QImage& only = image0 ? *image0 : *image1;
        return only.copy();
    }
    const int width = std::max(image0->width(), image1->width());
    const int height = std::max(image0->height(), image1->height());
    QImage canvas = checkerCanvas(width, height);
    switch (compareType) {
    case KvCompareToggle:
        drawCentred(canvas, toggle == 1 ? *image1 : *image0);
        break;
    case KvCompareHorizontalWipe:
        drawCentred(canvas, *image0);
        // The second image starts at the split: width 200 and split 0.25 show it from column 50
        // on. At 1.0 the start equals the width and nothing is copied.
        copyRect(canvas, centredOnChecker(*image1, width, height), truncToInt(float(width) * split),
                 0);
        break;
    case KvCompareVerticalWipe:
        drawCentred(canvas, *image0);
        copyRect(canvas, centredOnChecker(*image1, width, height), 0,
                 truncToInt(float(height) * split));
        break;
    case KvCompareOpacity:
        drawCentred(canvas, *image0);
        mixOpacity(canvas, centredOnChecker(*image1, width, height), split);
        break;
    default:
        canvas = image0->copy();
        break;
    }
    return canvas;
}
