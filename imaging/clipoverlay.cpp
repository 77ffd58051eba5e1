/*
 * Builds the overlay in one pass over the source's plain words: bands of rows run in parallel,
 * each classifying its pixels with clipOf() and writing only its own rows of the new image.
 */
#include "imaging/clipoverlay.h"

#include "engine/imagebuffer.h"
#include "engine/parallelrows.h"
#include "imaging/pixelwords.h"

namespace {

inline QRgb clipOf(QRgb p)
{
    if (qAlpha(p) == 0)
        return 0u;
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    // High is tested first, so pure red (255, 0, 0) shows as high although two channels are 0.
    if (r == 255 || g == 255 || b == 255)
        return kClipHighColour;
    if (r == 0 || g == 0 || b == 0)
        return kClipLowColour;
    return 0u;
}

} // namespace

QImage clipOverlay(const QImage& image)
{
    const QImage src = withPlainWords(image);
    if (src.isNull())
        return QImage();
    QImage overlay(src.size(), QImage::Format_ARGB32);
    // The allocation failed, so there are no rows to write.
    if (overlay.isNull())
        return overlay;
    const QRgb mask = readMask(src);
    const KvWritableRows rows(overlay);
    parallelRows(src.width(), src.height(), [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            QRgb* out = rows[y];
            for (int x = 0; x < src.width(); ++x)
                out[x] = clipOf(in[x] | mask);
        }
    });
    return overlay;
}
