// Compare canvas: the images are drawn as opaque words (their alpha buffer
// is off for the comparison), so every result word is exact.
#include "imaging/comparecanvas.h"

#include "base/kvfloatcolor.h"
#include "engine/parallelrows.h"
#include "imaging/imagediff.h"
#include "imaging/pixel.h"

#include <algorithm>

namespace {

// Both greys carry alpha 0xFF, so bare checkerboard words are as opaque as those drawCentred
// writes over them.
const QRgb kLightSquare = 0xFFC0C0C0u;
const QRgb kDarkSquare = 0xFF808080u;
const int kTile = 16;

// Clips the rectangle to the image on all four sides, which lets paintCheckerboard pass tiles that
// stick out or lie wholly outside; for the latter the loops simply run zero times.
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
    // A null source leaves the canvas untouched, so the bare checkerboard shows.
    if (source.isNull())
        return;
    const QImage words = withPlainWords(source);
    // With an odd difference the spare column or row falls on the right or bottom: an image 64
    // wide on a canvas of 101 gives 37 * 0.5 = 18.5, so left is 18, with 19 columns free after it.
    const int left = truncToInt(float(canvas.width() - words.width()) * 0.5f);
    const int top = truncToInt(float(canvas.height() - words.height()) * 0.5f);
    const int x0 = std::max(0, left);
    const int x1 = std::min(canvas.width(), left + words.width());
    const int y0 = std::max(0, top);
    const int y1 = std::min(canvas.height(), top + words.height());
    // Set up once before the bands start and shared by them, since calling scanLine on a shared
    // QImage from several threads could detach it in each.
    const KvWritableRows outRows(canvas);
    parallelRows(x1 - x0, y1 - y0, [&](const KvRowBand& band) {
        for (int y = y0 + band.first; y < y0 + band.end; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(words.constScanLine(y - top));
            QRgb* out = outRows[y];
            // x runs over canvas columns already clipped to the source, so x - left stays inside
            // its row. The OR replaces alpha without blending: a half transparent pixel shows its
            // stored colour in full and hides the checkerboard.
            for (int x = x0; x < x1; ++x)
                out[x] = in[x - left] | 0xFF000000u;
        }
    });
}

QImage checkerCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    paintCheckerboard(canvas);
    return canvas;
}

// The result has the full canvas size, so copyRect and mixOpacity can read it at the same
// coordinates as the canvas. Where the source does not reach, it holds checkerboard.
QImage centredOnChecker(const QImage& source, int width, int height)
{
    QImage canvas = checkerCanvas(width, height);
    drawCentred(canvas, source);
    return canvas;
}

// Copies the rectangle from `over` onto `canvas` (both of one size).
void copyRect(QImage& canvas, const QImage& over, int x0, int y0)
{
    // Only the top-left corner is given; the rectangle runs on to the right and bottom edges of
    // the canvas.
    const int first = std::max(0, y0);
    const int left = std::max(0, x0);
    const int width = canvas.width() - left;
    const KvWritableRows outRows(canvas);
    parallelRows(width, canvas.height() - first, [&](const KvRowBand& band) {
        for (int y = first + band.first; y < first + band.end; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(over.constScanLine(y));
            std::copy(in + left, in + left + width, outRows[y] + left);
        }
    });
}

void mixOpacity(QImage& canvas, const QImage& other, float t)
{
    // The weights add up to 1: t = 0 keeps the canvas, t = 1 gives the other image, and t = 0.25
    // weighs them 0.75 to 0.25.
    const float keep = 1.0f - t;
    const int width = canvas.width();
    const KvWritableRows outRows(canvas);
    parallelRows(width, canvas.height(), [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            QRgb* out = outRows[y];
            const QRgb* in = reinterpret_cast<const QRgb*>(other.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                KvFloatColor mixed = floatColorOf(out[x]) * keep;
                mixed += floatColorOf(in[x]) * t;
                out[x] = packFloatColor(mixed);
            }
        }
    });
}

} // namespace

void paintCheckerboard(QImage& image)
{
    if (image.isNull())
        return;
    image.fill(kLightSquare);
    // The divisions round down and both loops include their upper bound, so partial tiles at the
    // edges are painted too. At width 100, pairs is 3: even rows start dark tiles at 0, 32, 64 and
    // 96, the last cut to 4 pixels; odd rows start at 16, 48, 80 and 112, the last clipped away.
    const int rows = image.height() / kTile;
    const int pairs = (image.width() / kTile) / 2;
    for (int r = 0; r <= rows; ++r)
        for (int i = 0; i <= pairs; ++i)
            fillRect(image, kTile * (2 * i + (r % 2)), kTile * r, kTile, kTile, kDarkSquare);
}

QImage composeCompareCanvas(const QImage* image0, const QImage* image1, int compareType, int toggle,
                            float split)
{
    // Both settings come from the one slider value whatever the type; the switch uses only the one
    // that fits.
    return composeCompareCanvas(image0, image1, compareType, toggle, split, differenceGain(split),
                                highlightThreshold(split));
}

QImage composeCompareCanvas(const QImage* image0, const QImage* image1, int compareType, int toggle,
                            float split, int gain, int threshold)
{
    if (!image0 && !image1)
        return QImage();
    // A lone image comes back as a plain copy, without checkerboard or forced alpha, and
    // compareType plays no part.
    if (!image0 || !image1) {
        const QImage& only = image0 ? *image0 : *image1;
        return only.copy();
    }
    // Each side takes its own maximum, so neither image is clipped: 100 x 50 and 60 x 80 share a
    // canvas of 100 x 80.
    const int width = std::max(image0->width(), image1->width());
    const int height = std::max(image0->height(), image1->height());
    QImage canvas = checkerCanvas(width, height);
    switch (compareType) {
    case KvCompareToggle:
        drawCentred(canvas, toggle == 1 ? *image1 : *image0);
        break;
    case KvCompareHorizontalWipe:
        drawCentred(canvas, *image0);
        // image1 takes the columns from the split onwards: width 200 at split 0.25 leaves columns
        // 0 to 49 to image0, and split 1.0 leaves it all of them. The copied part brings its own
        // checkerboard, so image0 does not show around a smaller image1.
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
    case KvCompareDifference:
    case KvCompareHighlight: {
        const QImage picture = compareType == KvCompareDifference
            ? differenceImage(*image0, *image1, gain)
            : highlightImage(*image0, *image1, threshold);
        // The overlap of two centred images is itself centred.
        drawCentred(canvas, picture);
        break;
    }
    default:
        // An unknown type drops the prepared canvas and gives image0 at its own size, with its own
        // alpha.
        canvas = image0->copy();
        break;
    }
    return canvas;
}
