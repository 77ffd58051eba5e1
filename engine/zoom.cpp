// Zoom scaling. For a scale, QImage::scaled paints the image through the
// raster engine, and the engine samples by one of two rules:
//  - the scale blit, for RGB32 and premultiplied ARGB32 within the engine's
//    precision: 16.16 steps of source over target length, from half a
//    target pixel in, rounded up less one;
//  - the transformed fetch, otherwise: the inverse of the scale (nudged by
//    1/65536) at pixel centres, in 16.16 steps where the matrix allows them,
//    in doubles where it does not, starting over from the centre every 2048
//    pixels (the engine's span buffer), clamped to the image.
// Both are separable, so one table of columns and one of rows give every
// word. ARGB32 words also take a premultiplied round trip on the way.
#include "engine/zoom.h"

#include "engine/freshimage.h"
#include "engine/imagebuffer.h"
#include "engine/parallelrows.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The raster engine's coordinate range: beyond it, it paints nothing.
constexpr int kRasterLimit = 0x7fff;
// The engine fetches a span in chunks of this many pixels.
constexpr int kSpanChunk = 2048;
constexpr double kFixedOne = 65536.0;

// For each target index along one axis, the source index; the pixels from
// `covered` on are left at zero, as the engine leaves them.
struct AxisSamples
{
    std::vector<int> index;
    int covered = 0;
};

// The scale blit along one axis; targetLength is the source length mapped
// by the scale.
AxisSamples blitSamples(int sourceLength, double targetLength, int length)
{
    const double step = double(sourceLength) / targetLength;
    const quint32 fixedStep = quint32(int(kFixedOne * step));
    const quint32 start = quint32(int(std::ceil(0.5 * step * kFixedOne)) - 1);
    AxisSamples samples;
    samples.index.resize(length);
    for (int i = 0; i < length; ++i)
        samples.index[i] = int((start + fixedStep * quint32(i)) >> 16);
    // The blit checks only the last sample and leaves that pixel out when
    // it falls outside: never met for a scale up or down, and it keeps
    // every read inside the image.
    samples.covered = samples.index.back() < sourceLength ? length : length - 1;
    return samples;
}

// The inverse matrix the transformed fetch samples with.
struct FetchMatrix
{
    QTransform inverse;
    bool fixedSteps = false;
};

FetchMatrix fetchMatrix(const QTransform& scale)
{
    QTransform nudge;
    nudge.translate(1.0 / kFixedOne, 1.0 / kFixedOne);
    FetchMatrix m;
    m.inverse = (nudge * scale).inverted();
    const QTransform& inv = m.inverse;
    const qreal f1 = inv.m11() * inv.m11() + inv.m21() * inv.m21();
    const qreal f2 = inv.m12() * inv.m12() + inv.m22() * inv.m22();
    m.fixedSteps = inv.isAffine() && f1 < 1e4 && f2 < 1e4 && f1 > (1.0 / kFixedOne)
        && f2 > (1.0 / kFixedOne) && qAbs(inv.dx()) < 1e4 && qAbs(inv.dy()) < 1e4;
    return m;
}

// The transformed fetch along the rows: each chunk starts from its first
// pixel's centre. A chunk takes 16.16 steps when its coordinates fit an int;
// the row coordinate stays below 32767 * 65536 and never decides it. (A
// scale's m21 and m12 are zero: their terms add nothing.)
AxisSamples fetchColumns(const FetchMatrix& m, int sourceWidth, int width)
{
    const QTransform& inv = m.inverse;
    AxisSamples samples;
    samples.index.resize(width);
    samples.covered = width;
    for (int x0 = 0; x0 < width; x0 += kSpanChunk) {
        const int length = std::min(kSpanChunk, width - x0);
        const qreal cx = x0 + qreal(0.5);
        const qreal fx = inv.m11() * cx + inv.dx();
        const qreal lastFx = fx * kFixedOne + std::trunc(inv.m11() * kFixedOne) * length;
        const bool fixed = m.fixedSteps
            && std::min(fx * kFixedOne, lastFx) >= std::numeric_limits<int>::min()
            && std::max(fx * kFixedOne, lastFx) <= std::numeric_limits<int>::max();
        int* out = samples.index.data() + x0;
        if (fixed) {
            const int step = int(inv.m11() * kFixedOne);
            int at = int(fx * kFixedOne);
            for (int i = 0; i < length; ++i, at += step)
                out[i] = qBound(0, at >> 16, sourceWidth - 1);
        } else {
            qreal at = fx;
            for (int i = 0; i < length; ++i, at += inv.m11())
                out[i] = qBound(0, int(std::floor(at)), sourceWidth - 1);
        }
    }
    return samples;
}

// The transformed fetch down the columns: the centre's row, truncated (the
// 16.16 form of the same coordinate truncates to the same row).
AxisSamples fetchRows(const FetchMatrix& m, int sourceHeight, int height)
{
    const QTransform& inv = m.inverse;
    AxisSamples samples;
    samples.index.resize(height);
    samples.covered = height;
    for (int y = 0; y < height; ++y) {
        const qreal cy = y + qreal(0.5);
        const qreal fy = inv.m22() * cy + inv.dy();
        samples.index[y] = qBound(0, int(std::floor(fy)), sourceHeight - 1);
    }
    return samples;
}

// Where the raster engine leaves its fast blit for the general path.
bool exceedsBlitPrecision(const QTransform& scale, int w, int h)
{
    const QRectF r(0, 0, w, h);
    const QRectF bounds = scale.mapRect(r);
    return r.width() > kRasterLimit || r.height() > kRasterLimit || bounds.left() < -kRasterLimit
        || bounds.top() < -kRasterLimit || bounds.right() > kRasterLimit
        || bounds.bottom() > kRasterLimit || bounds.width() > kRasterLimit
        || bounds.height() > kRasterLimit || scale.m11() >= 512 || scale.m22() >= 512;
}

// The round trip an ARGB32 word takes through the toolkit's premultiplied
// painting, [alpha][channel] to the channel that comes back (alpha stays).
// It is read off the toolkit once, so that it matches whichever pixel
// routines the toolkit picked for this CPU.
struct ArgbRoundTrip
{
    bool valid = false;
    uint8_t channel[256][256];
};

const ArgbRoundTrip& argbRoundTrip()
{
    static const ArgbRoundTrip table = [] {
        ArgbRoundTrip t;
        QImage probe(256, 256, QImage::Format_ARGB32);
        if (probe.isNull())
            return t;
        for (int a = 0; a < 256; ++a) {
            QRgb* row = reinterpret_cast<QRgb*>(probe.scanLine(a));
            for (int c = 0; c < 256; ++c)
                row[c] = qRgba(c, c, c, a);
        }
        // At twice the size, every even pixel samples the source pixel at
        // half its coordinates.
        const QImage doubled = probe.scaled(512, 512, Qt::IgnoreAspectRatio,
                                            Qt::FastTransformation);
        if (doubled.size() != QSize(512, 512))
            return t;
        for (int a = 0; a < 256; ++a) {
            const QRgb* row = reinterpret_cast<const QRgb*>(doubled.constScanLine(2 * a));
            for (int c = 0; c < 256; ++c)
                t.channel[a][c] = uint8_t(qRed(row[2 * c]));
        }
        t.valid = true;
        return t;
    }();
    return table;
}

inline QRgb roundTripped(const ArgbRoundTrip& t, QRgb word)
{
    const uint8_t* c = t.channel[qAlpha(word)];
    return (word & 0xFF000000u) | uint(c[qRed(word)]) << 16 | uint(c[qGreen(word)]) << 8
        | c[qBlue(word)];
}

void writeRows(const QImage& image, const AxisSamples& columns, const AxisSamples& rows,
               QImage& out)
{
    const ArgbRoundTrip* roundTrip = image.format() == QImage::Format_ARGB32 ? &argbRoundTrip()
                                                                             : nullptr;
    const int width = out.width();
    const int* index = columns.index.data();
    const KvWritableRows outRows(out);
    parallelRows(width, out.height(), [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            QRgb* line = outRows[y];
            // A row enlarged onto several takes its words from the band's
            // row before.
            if (y > band.first && y < rows.covered && rows.index[y] == rows.index[y - 1]) {
                std::copy(outRows[y - 1], outRows[y - 1] + width, line);
                continue;
            }
            int x = 0;
            if (y < rows.covered) {
                const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(rows.index[y]));
                if (roundTrip) {
                    for (; x < columns.covered; ++x)
                        line[x] = roundTripped(*roundTrip, src[index[x]]);
                } else {
                    for (; x < columns.covered; ++x)
                        line[x] = src[index[x]];
                }
            }
            std::fill(line + x, line + width, 0u);
        }
    });
}

} // namespace

bool zoomScaledHere(const QImage& image, int width, int height)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    case QImage::Format_ARGB32:
        if (!argbRoundTrip().valid)
            return false;
        break;
    default:
        return false;
    }
    const int w = image.width();
    const int h = image.height();
    // With a device pixel ratio, QImage::transformed() reads the rows at
    // their packed stride, whatever the image's own.
    if (image.devicePixelRatio() != 1.0 && image.bytesPerLine() != qsizetype(w) * 4)
        return false;
    return width > 0 && height > 0 && !(w == 1 && h == 1) && w <= kRasterLimit && h <= kRasterLimit
        && width <= kRasterLimit && height <= kRasterLimit;
}

QImage zoomScaled(const QImage& image, int width, int height)
{
    if (!zoomScaledHere(image, width, height))
        return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (image.size() == QSize(width, height))
        return image;
    QImage out = freshImage(width, height, image.format());
    if (out.isNull())
        return QImage();
    const int w = image.width();
    const int h = image.height();
    const QTransform scale = QTransform::fromScale(qreal(width) / w, qreal(height) / h);
    if (image.format() != QImage::Format_ARGB32 && !exceedsBlitPrecision(scale, w, h)) {
        const QPointF far = QPointF(w, h) * scale;
        const QPointF near = QPointF(0, 0) * scale;
        writeRows(image, blitSamples(w, far.x() - near.x(), width),
                  blitSamples(h, far.y() - near.y(), height), out);
    } else {
        const FetchMatrix m = fetchMatrix(scale);
        writeRows(image, fetchColumns(m, w, width), fetchRows(m, h, height), out);
    }
    // What QImage::transformed() keeps: all but the offset.
    copyMetadata(image, out);
    out.setOffset(QPoint());
    return out;
}
