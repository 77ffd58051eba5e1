// Over the checkerboard: one pass per row, integer arithmetic, rounded.
#include "host/framechecker.h"

#include "engine/imagebuffer.h"
#include "engine/parallelrows.h"
#include "imaging/comparecanvas.h"

#include <algorithm>

namespace {

// Flattens pictures onto opaque RGB32, either over a checkerboard or under a layer of marks. Both
// entry points bring their inputs to 32-bit formats first, then let parallelRows hand out bands of
// rows, in which an output pixel depends only on the input pixels at its own position. over() does
// the arithmetic of one channel for the checkerboard case.
inline int over(int colour, int alpha, int ground, KvAlphaForm form)
{
    // The ground's share, rounded to nearest: ground 200 under alpha 128 gives (200 * 127 + 127) /
    // 255 = 100.
    const int below = (ground * (255 - alpha) + 127) / 255;
    // The colour already carries its alpha, so it is added unscaled. It can be brighter than its
    // alpha: 250 over that 100 makes 350, which qRgb would cut to 94 without the clamp.
    if (form == KvAlphaForm::Premultiplied)
        return std::min(255, colour + below);
    // No clamp is needed: with colour and ground both 255 the two shares are alpha and 255 -
    // alpha.
    return (colour * alpha + 127) / 255 + below;
}

} // namespace

QImage kvOverCheckerboard(const QImage& image, KvAlphaForm form, QImage& board)
{
    if (image.isNull() || !image.hasAlphaChannel())
        return image;
    if (board.size() != image.size() || board.format() != QImage::Format_RGB32) {
        board = QImage(image.size(), QImage::Format_RGB32);
        paintCheckerboard(board);
    }
    const QImage in = image.convertToFormat(QImage::Format_ARGB32);
    QImage canvas(image.size(), QImage::Format_RGB32);
    if (in.isNull() || canvas.isNull() || board.isNull())
        return QImage();
    copyMetadata(image, canvas);
    const KvWritableRows rows(canvas);
    parallelRows(canvas.width(), canvas.height(), [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
            const auto* ground = reinterpret_cast<const QRgb*>(board.constScanLine(y));
            QRgb* out = rows[y];
            for (int x = 0; x < canvas.width(); ++x) {
                const QRgb p = src[x];
                const int a = qAlpha(p);
                if (a == 255) { // most of a render: the colour as it is
                    out[x] = p;
                    continue;
                }
                const QRgb g = ground[x];
                out[x] = qRgb(over(qRed(p), a, qRed(g), form), over(qGreen(p), a, qGreen(g), form),
                              over(qBlue(p), a, qBlue(g), form));
            }
        }
    });
    return canvas;
}

QImage kvWithOverlay(const QImage& picture, const QImage& overlay)
{
    if (picture.isNull() || overlay.size() != picture.size())
        return picture;
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    const QImage marks = overlay.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull() || marks.isNull())
        return picture;
    const KvWritableRows rows(out);
    parallelRows(out.width(), out.height(), [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            const auto* mark = reinterpret_cast<const QRgb*>(marks.constScanLine(y));
            QRgb* row = rows[y];
            for (int x = 0; x < out.width(); ++x) {
                // Alpha is a switch here, not a blend: a mark at alpha 1 replaces the pixel as
                // fully as one at 255.
                if (qAlpha(mark[x]) != 0)
                    row[x] = mark[x] | 0xFF000000u;
            }
        }
    });
    return out;
}
