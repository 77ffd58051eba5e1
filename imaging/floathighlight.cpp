// The Difference Highlight picture of two float images: which pixels the
// float threshold counts as changed, over A as it is shown.
#include "imaging/floathighlight.h"

#include "engine/parallelrows.h"

namespace {

// Applies the same test per channel as sumRow in the float difference figures, so with equal
// settings the pixels marked are those counted there as changed. It stops at the first channel
// that decides.
bool changed(const float* a, const float* b, const KvFloatDiffSettings& s)
{
    for (int c = 0; c < s.channels; ++c) {
        double d = 0.0;
        // Values that cannot be compared leave d at 0, so the return value has to be tested as
        // well as the threshold.
        if (!kvFloatDifference(kvComparedValue(a, c, s.premultiplied),
                               kvComparedValue(b, c, s.premultiplied), d)
            || d > s.threshold)
            return true;
    }
    return false;
}

} // namespace

QImage floatHighlightImage(const QImage& shownA, const KvFloatPixels& a, const KvFloatPixels& b,
                           const KvFloatDiffSettings& settings)
{
    const KvDiffPlacement place = diffPlacement(QSize(a.width, a.height), QSize(b.width, b.height),
                                                settings.align);
    const QRect& overlap = place.overlap;
    const QImage shown = shownA.convertToFormat(QImage::Format_RGB32);
    // shown is read at A's pixel coordinates below, so any other size would put the grey picture
    // out of place or read past its rows.
    if (overlap.isEmpty() || shown.size() != QSize(a.width, a.height))
        return QImage();
    QImage out(overlap.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const QPoint inA = overlap.topLeft() - place.offsetA;
    const QPoint inB = overlap.topLeft() - place.offsetB;
    // Taken once before the bands start, as bits() may detach; each band then writes only its own
    // rows.
    uchar* bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    parallelRows(overlap.width(), overlap.height(), [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            const float* rowA = a.row(inA.y() + y) + qint64(inA.x()) * 4;
            const float* rowB = b.row(inB.y() + y) + qint64(inB.x()) * 4;
            const QRgb* grey = reinterpret_cast<const QRgb*>(shown.constScanLine(inA.y() + y))
                + inA.x();
            QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
            for (int x = 0; x < overlap.width(); ++x) {
                // Halving keeps the backdrop at 127 or darker, so the highlight colour stands out:
                // a grey of 200 becomes 100.
                const int g = qGray(grey[x]) / 2;
                row[x] = changed(rowA + x * 4, rowB + x * 4, settings) ? kHighlightColour
                                                                       : qRgb(g, g, g);
            }
        }
    });
    return out;
}
