// Difference figures and pictures. Sums are kept as integers, so the figures
// are the same however the rows are split.
#include "imaging/imagediff.h"

#include "engine/parallelrows.h"
#include "imaging/pixel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// What one run of rows found.
struct DiffPartial
{
    // Starts at 0 and is replaced only by a larger value, so maxAt stays (-1, -1) when no pixel
    // differs.
    int max = 0;
    QPoint maxAt = QPoint(-1, -1);
    quint64 sumAbs = 0;
    // A pixel adds at most 4 * 255 * 255 = 260100, which would overflow 32 bits after some 16,500
    // such pixels.
    quint64 sumSquares = 0;
    qint64 differing = 0;
    // The box starts inside out, so the first differing pixel sets all four sides, and a band that
    // found none leaves the combined box unchanged.
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
};

// The two images' words over the overlap, with what to OR into each word
// so that the compared channels, and only those, remain.
struct DiffSource
{
    QImage a;
    QImage b;
    KvDiffPlacement place;
    // ORing 0xFF000000 into both words makes their alpha bytes equal. The loops can then visit all
    // four bytes: an ignored alpha adds 0 to the sums and never becomes the largest difference.
    QRgb maskA = 0;
    QRgb maskB = 0;
    int channels = 3;

    DiffSource(const QImage& imageA, const QImage& imageB, KvDiffAlign align)
        : a(withPlainWords(imageA)), b(withPlainWords(imageB)),
          place(diffPlacement(imageA.size(), imageB.size(), align))
    {
        const bool alpha = a.hasAlphaChannel() || b.hasAlphaChannel();
        channels = alpha ? 4 : 3;
        // Without alpha both read opaque; with it an RGB32 image reads opaque.
        maskA = alpha ? readMask(a) : 0xFF000000u;
        maskB = alpha ? readMask(b) : 0xFF000000u;
    }
    // Scan line of A and of B for overlap row y, from the overlap's left.
    const QRgb* rowA(int y) const { return row(a, place.offsetA, y); }
    const QRgb* rowB(int y) const { return row(b, place.offsetB, y); }
    // A's column and row of an overlap position.
    int columnA(int x) const { return place.overlap.x() - place.offsetA.x() + x; }
    int rowOfA(int y) const { return place.overlap.y() - place.offsetA.y() + y; }

private:
    // The overlap is in canvas coordinates, so subtracting the image's offset gives its own line
    // and column. For widths 100 and 60, centred, the overlap starts at canvas column 20: A
    // (offset 0) is read from column 20, B (offset 20) from column 0. There is no bounds check; y
    // must lie within the overlap's height.
    const QRgb* row(const QImage& image, const QPoint& offset, int y) const
    {
        const int line = place.overlap.y() - offset.y() + y;
        return reinterpret_cast<const QRgb*>(image.constScanLine(line))
            + (place.overlap.x() - offset.x());
    }
};

inline int channelDifference(QRgb p, QRgb q, int shift)
{
    // Both bytes become int before the subtraction, since an unsigned 3 - 5 would wrap round.
    return std::abs(int((p >> shift) & 0xFFu) - int((q >> shift) & 0xFFu));
}

// The largest channel difference of two words (compared channels only).
inline int largestDifference(QRgb p, QRgb q)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, channelDifference(p, q, shift));
    return largest;
}

// Adds to out without resetting it, so each band needs a fresh partial of its own. Positions are
// turned into A's pixels here, and the bands can be combined without further shifting.
void diffRows(const DiffSource& source, int threshold, int first, int end, DiffPartial& out)
{
    const int width = source.place.overlap.width();
    for (int y = first; y < end; ++y) {
        const QRgb* inA = source.rowA(y);
        const QRgb* inB = source.rowB(y);
        for (int x = 0; x < width; ++x) {
            const QRgb p = inA[x] | source.maskA;
            const QRgb q = inB[x] | source.maskB;
            // Equal words add nothing to the sums or the maximum, so skipping them changes no
            // figure for a threshold of 0 or more.
            if (p == q)
                continue;
            int largest = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = channelDifference(p, q, shift);
                out.sumAbs += quint64(d);
                out.sumSquares += quint64(d * d);
                largest = std::max(largest, d);
            }
            const int ax = source.columnA(x);
            const int ay = source.rowOfA(y);
            // The strict comparison keeps the earliest pixel in scan order among equal
            // differences.
            if (largest > out.max) {
                out.max = largest;
                out.maxAt = QPoint(ax, ay);
            }
            // The threshold governs only the count and the box. With a threshold of 5, a largest
            // difference of 3 still enters the sums and the maximum, but the pixel is not counted
            // as differing.
            if (largest > threshold) {
                ++out.differing;
                out.left = std::min(out.left, ax);
                out.right = std::max(out.right, ax);
                out.top = std::min(out.top, ay);
                out.bottom = std::max(out.bottom, ay);
            }
        }
    }
}

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

// Runs `perPixel(a, b)` over the overlap into a new opaque image.
template <typename PerPixel>
QImage mapOverlap(const QImage& imageA, const QImage& imageB, KvDiffAlign align, PerPixel perPixel)
{
    // The source holds both images while the bands read them. perPixel is shared by all bands and
    // receives words already masked, so it should keep no changing state.
    const DiffSource source(imageA, imageB, align);
    const QRect& overlap = source.place.overlap;
    if (overlap.isEmpty())
        return QImage();
    QImage out(overlap.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    // Each band writes its own rows.
    uchar* bits = out.bits();
    // As a qsizetype, the stride makes y * stride a wide product, so the byte offset of a row in a
    // large image does not overflow int.
    const qsizetype stride = out.bytesPerLine();
    parallelRows(overlap.width(), overlap.height(), [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            const QRgb* inA = source.rowA(y);
            const QRgb* inB = source.rowB(y);
            QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
            for (int x = 0; x < overlap.width(); ++x)
                row[x] = perPixel(inA[x] | source.maskA, inB[x] | source.maskB);
        }
    });
    return out;
}

} // namespace

// Width and height of the canvas are chosen separately, so it may match neither image. Centred,
// 100 × 50 and 60 × 80 give a 100 × 80 canvas, offsets (0, 15) and (20, 0), and a 60 × 50 overlap
// at (20, 15).
KvDiffPlacement diffPlacement(const QSize& a, const QSize& b, KvDiffAlign align)
{
    KvDiffPlacement place;
    place.canvas = a.expandedTo(b).expandedTo(QSize(0, 0));
    const auto centred = [&](const QSize& size) {
        if (align == KvDiffAlign::TopLeft)
            return QPoint(0, 0);
        // The canvas is at least as large as either image, so the margins are not negative. An odd
        // margin loses its half: 5 spare columns put the image at 2.
        return QPoint(truncToInt(float(place.canvas.width() - size.width()) * 0.5f),
                      truncToInt(float(place.canvas.height() - size.height()) * 0.5f));
    };
    place.offsetA = centred(a);
    place.offsetB = centred(b);
    place.overlap = QRect(place.offsetA, a).intersected(QRect(place.offsetB, b));
    // Every empty overlap becomes the same 0 × 0 rectangle, so pixel counts are 0 and row loops
    // have nothing to visit.
    if (place.overlap.isEmpty())
        place.overlap = QRect();
    return place;
}

KvImageDiff diffImages(const QImage& a, const QImage& b, int threshold, KvDiffAlign align)
{
    const DiffSource source(a, b, align);
    KvImageDiff diff;
    diff.sizeA = a.size();
    diff.sizeB = b.size();
    diff.overlap = source.place.overlap.size();
    diff.sizesDiffer = diff.sizeA != diff.sizeB;
    // Asked of the images as passed in, because the source's copies are read as 32-bit words and
    // no longer show the original depth.
    diff.deeperThan8Bits = hasMoreThan8BitChannels(a) || hasMoreThan8BitChannels(b);
    diff.channels = source.channels;
    diff.threshold = threshold;
    // Widened before multiplying: 50000 × 50000 pixels exceed an int.
    diff.comparedPixels = qint64(diff.overlap.width()) * diff.overlap.height();

    // One partial per band, combined in band order: the first largest
    // difference in scan order wins, whatever the split.
    const int width = diff.overlap.width();
    const int height = diff.overlap.height();
    // band.index selects the slot, so rowBandCount must be given the same width and height as
    // parallelRows. There is at least one slot even for an empty overlap.
    std::vector<DiffPartial> bands(size_t(std::max(1, rowBandCount(width, height))));
    parallelRows(width, height, [&](const KvRowBand& band) {
        diffRows(source, threshold, band.first, band.end, bands[size_t(band.index)]);
    });
    DiffPartial found;
    for (const DiffPartial& band : bands) {
        if (band.max > found.max) {
            found.max = band.max;
            found.maxAt = band.maxAt;
        }
        found.sumAbs += band.sumAbs;
        found.sumSquares += band.sumSquares;
        found.differing += band.differing;
        found.left = std::min(found.left, band.left);
        found.top = std::min(found.top, band.top);
        found.right = std::max(found.right, band.right);
        found.bottom = std::max(found.bottom, band.bottom);
    }

    diff.maxDifference = found.max;
    diff.maxAt = found.maxAt;
    diff.differingPixels = found.differing;
    // QRect takes both corners as inside, so one differing pixel gives a 1 × 1 region. Without the
    // test, the untouched INT_MAX and -1 would be used as corners.
    if (found.differing > 0)
        diff.changedRegion = QRect(QPoint(found.left, found.top),
                                   QPoint(found.right, found.bottom));
    // The means are per channel value, the share per pixel. With no overlap they keep their 0.0
    // instead of dividing by zero.
    const double values = double(diff.comparedPixels) * diff.channels;
    if (values > 0.0) {
        diff.meanAbsolute = double(found.sumAbs) / values;
        diff.rmse = std::sqrt(double(found.sumSquares) / values);
        diff.differingShare = double(found.differing) / double(diff.comparedPixels);
    }
    // An RMSE of 2.55 gives 20 * log10(100) = 40 dB. Zero is handled apart because it would divide
    // by zero.
    diff.psnr = diff.rmse > 0.0 ? 20.0 * std::log10(255.0 / diff.rmse)
                                : std::numeric_limits<double>::infinity();
    // Tests the maximum rather than the differing count, so a high threshold cannot make unequal
    // images identical.
    diff.identical = !diff.sizesDiffer && found.max == 0;
    return diff;
}

bool hasMoreThan8BitChannels(const QImage& image)
{
    // Grayscale16 is only 16 bits deep in all, so the depth test alone would miss it.
    return image.depth() > 32 || image.format() == QImage::Format_Grayscale16;
}

QString describeImageDiff(const KvImageDiff& diff)
{
    const QString at8 = diff.deeperThan8Bits ? QStringLiteral(" at 8 bits") : QString();
    if (diff.identical)
        return QStringLiteral("Identical") + at8;
    QString text;
    if (diff.sizesDiffer)
        text = QStringLiteral("Sizes differ (%1 and %2), compared over the %3 overlap: ")
                   .arg(sizeText(diff.sizeA), sizeText(diff.sizeB), sizeText(diff.overlap));
    // For figures from diffImages this is reached only when the sizes differ, since equal sizes
    // with no difference have already returned as identical.
    if (diff.maxDifference == 0)
        return text + QStringLiteral("no pixel differs") + at8;
    // Each arg call fills the lowest-numbered marker left, so the order of the calls must follow
    // the numbers.
    text += QStringLiteral("largest difference %1 at (%2, %3); mean %4; RMSE %5; PSNR %6 dB; ")
                .arg(diff.maxDifference)
                .arg(diff.maxAt.x())
                .arg(diff.maxAt.y())
                .arg(QString::number(diff.meanAbsolute, 'f', 3), QString::number(diff.rmse, 'f', 3),
                     QString::number(diff.psnr, 'f', 2));
    text += QStringLiteral("%1 of %2 pixels differ (%3%)")
                .arg(diff.differingPixels)
                .arg(diff.comparedPixels)
                .arg(QString::number(diff.differingShare * 100.0, 'f', 3));
    const QRect& box = diff.changedRegion;
    // The region is empty when the largest difference does not exceed the threshold; the text then
    // ends with the count.
    if (!box.isEmpty())
        text += QStringLiteral("; changed region (%1, %2) to (%3, %4), %5")
                    .arg(box.left())
                    .arg(box.top())
                    .arg(box.right())
                    .arg(box.bottom())
                    .arg(sizeText(box.size()));
    return text;
}

QImage differenceImage(const QImage& a, const QImage& b, int gain, KvDiffAlign align)
{
    return mapOverlap(a, b, align, [gain](QRgb p, QRgb q) {
        // With a gain of 4, a difference of 10 shows as 40 and one of 100 is held at 255. Alpha is
        // not drawn, so pixels that differ in alpha alone come out black.
        const auto scaled = [&](int shift) {
            return std::min(255, channelDifference(p, q, shift) * gain);
        };
        return packOpaque(scaled(16), scaled(8), scaled(0));
    });
}

QImage highlightImage(const QImage& a, const QImage& b, int threshold, KvDiffAlign align)
{
    return mapOverlap(a, b, align, [threshold](QRgb p, QRgb q) {
        // All four bytes count here, so a compared alpha can mark a pixel whose colours are equal.
        if (largestDifference(p, q) > threshold)
            return kHighlightColour;
        const int grey = qGray(p) / 2;
        return packOpaque(grey, grey, grey);
    });
}

int differenceGain(float slider)
{
    // Seven equal bands of the slider: x1, x2, ... x64.
    const int step = std::clamp(truncToInt(slider * 7.0f), 0, 6);
    // A slider at 0.5 gives 3.5, step 3 and gain 8; at 1.0 the step of 7 is clamped to 6, gain 64.
    return 1 << step;
}

int highlightThreshold(float slider)
{
    // 0.1 gives 6.4, so a threshold of 6; 64 is reached only at 1.0 or above.
    return std::clamp(truncToInt(slider * 64.0f), 0, 64);
}
