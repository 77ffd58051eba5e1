// The orientation stage.
#include "imaging/orientation.h"

#include "engine/parallelrows.h"
#include "imaging/pixel.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <emmintrin.h>

namespace {

qreal rotationAngle(int rotStep)
{
    switch (rotStep) {
    case 1:
        return 90.0;
    case 2:
        return 180.0;
    case 3:
        return 270.0;
    default:
        return 0.0;
    }
}

// Where output pixel (x, y) comes from: xs = x0 + x * xx + y * xy, and
// likewise ys, for a flip followed by a clockwise turn.
struct SourceMap
{
    int x0 = 0, xx = 1, xy = 0;
    int y0 = 0, yx = 0, yy = 1;
};

SourceMap sourceMap(int w, int h, bool mirror, bool flip, int rotStep)
{
    // The turn: output (x, y) to the flipped image's (xr, yr).
    SourceMap m;
    if (rotStep == 1)
        m = {0, 0, 1, h - 1, -1, 0};
    else if (rotStep == 2)
        m = {w - 1, -1, 0, h - 1, 0, -1};
    else if (rotStep == 3)
        m = {w - 1, 0, -1, 0, 1, 0};
    // Then the flip: the flipped image's (xr, yr) to the source's.
    if (mirror)
        m = {w - 1 - m.x0, -m.xx, -m.xy, m.y0, m.yx, m.yy};
    if (flip)
        m = {m.x0, m.xx, m.xy, h - 1 - m.y0, -m.yx, -m.yy};
    return m;
}

// Flip and turn in one pass, in tiles so that a turn reads the source's
// columns a cache line at a time. The metadata follows what QImage's
// `in`'s n words into `out`, last first: four words a step, reversed in
// a register (SSE2 is the baseline, so every target has it).
void reverseWords(const QRgb* in, int n, QRgb* out)
{
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n - 4 - x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi32(v, 0x1B));
    }
    for (; x < n; ++x)
        out[x] = in[n - 1 - x];
}

// mirrored() and transformed() keep: a flip or a turn drops the offset, a
// turn drops the colour space.
// The result goes into out's own buffer when it has the result's size and
// format and no one else holds it (never src's), else into a new image.
void orientedWords(const QImage& src, bool mirror, bool flip, int rotStep, QImage& out)
{
    const int w = src.width();
    const int h = src.height();
    const bool turned = rotStep == 1 || rotStep == 3;
    const QSize size = turned ? QSize(h, w) : QSize(w, h);
    const bool reuse = out.size() == size && out.format() == src.format() && out.isDetached()
        && out.constBits() != src.constBits() && out.textKeys() == src.textKeys();
    if (!reuse)
        out = turned ? QImage(h, w, src.format()) : blankLike(src);
    if (out.isNull())
        return;
    out.setDevicePixelRatio(turned ? 1.0 : src.devicePixelRatio());
    out.setDotsPerMeterX(src.dotsPerMeterX());
    out.setDotsPerMeterY(src.dotsPerMeterY());
    for (const QString& key : src.textKeys())
        out.setText(key, src.text(key));
    out.setOffset(QPoint());
    if (rotStep == 1 || rotStep == 2 || rotStep == 3)
        out.setColorSpace(QColorSpace());
    else
        out.setColorSpace(src.colorSpace());
    const SourceMap m = sourceMap(w, h, mirror, flip, rotStep);
    const int ow = out.width();
    const KvWritableRows outRows(out);
    const uchar* bits = src.constBits();
    const qsizetype stride = src.bytesPerLine();
    if (m.xy == 0 && m.yx == 0) {
        // No turn: each output row is one source row, as it is or reversed.
        parallelRows(ow, out.height(), [&](const KvRowBand& band) {
            for (int y = band.first; y < band.end; ++y) {
                const auto* in = reinterpret_cast<const QRgb*>(
                    bits + qsizetype(m.y0 + y * m.yy) * stride);
                QRgb* row = outRows[y];
                if (m.xx == 1)
                    std::copy(in, in + ow, row);
                else
                    reverseWords(in, ow, row);
            }
        });
        return;
    }
    // One output cache line per tile row keeps the source columns it reads
    // to sixteen streams.
    constexpr int kTile = 16;
    parallelRows(ow, out.height(), [&](const KvRowBand& band) {
        for (int tx = 0; tx < ow; tx += kTile) {
            const int tx1 = std::min(ow, tx + kTile);
            for (int y = band.first; y < band.end; ++y) {
                QRgb* row = outRows[y];
                // One step right in the output is a fixed step in the source.
                const uchar* in = bits + qsizetype(m.y0 + tx * m.yx + y * m.yy) * stride
                    + qsizetype(m.x0 + tx * m.xx + y * m.xy) * 4;
                const qsizetype step = qsizetype(m.yx) * stride + qsizetype(m.xx) * 4;
                for (int x = tx; x < tx1; ++x, in += step)
                    row[x] = *reinterpret_cast<const QRgb*>(in);
            }
        }
    });
}

} // namespace

void orient(const QImage& src, QImage& dst, int flipDir, int rotStep)
{
    const bool known = flipDir == 1 || flipDir == 2;
    const bool turn = rotStep == 1 || rotStep == 2 || rotStep == 3;
    // An unknown flip keeps dst, then turns it.
    const QImage input = known || flipDir == 0 ? src : dst;
    if ((known || turn) && hasPlainWords(input)) {
        orientedWords(input, flipDir == 1, flipDir == 2, turn ? rotStep : 0, dst);
        return;
    }

    if (flipDir == 0) {
        // In place (the pipeline) there is nothing to copy.
        if (&dst != &src)
            dst = src.copy();
    } else if (flipDir == 1) {
        dst = src.mirrored(true, false);
    } else if (flipDir == 2) {
        dst = src.mirrored(false, true);
    }

    if (dst.isNull())
        return;
    QTransform matrix;
    if (rotStep != 4)
        matrix.rotate(rotationAngle(rotStep));
    dst = dst.transformed(matrix, Qt::FastTransformation);
}
