// Row passes: one word in, one word out, rows split over the worker threads.
#pragma once

#include "engine/parallelrows.h"
#include "imaging/pixel.h"

#include <QImage>

#include <algorithm>

// Runs rowFn(y, in, out, n, mask) on every row y of src and the same row of dst,
// over the area both cover; mask is what to OR into each word read. dst may
// be src. rowFn runs on several threads at once, one row per call.
template <typename RowFn> void mapRowsInto(const QImage& src, QImage& dst, RowFn rowFn)
{
    QImage copy;
    const QImage* in = &src;
    if (&src != &dst) {
        copy = withPlainWords(src);
        in = &copy;
    }
    makePlainWords(dst);
    const int width = qMin(in->width(), dst.width());
    const int height = qMin(in->height(), dst.height());
    const QRgb mask = readMask(*in);
    const KvWritableRows outRows(dst);
    const QImage* const source = in == &dst ? nullptr : in;
    parallelRows(width, height, [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            QRgb* out = outRows[y];
            const QRgb* row = source ? reinterpret_cast<const QRgb*>(source->constScanLine(y))
                                     : out;
            rowFn(y, row, out, width, mask);
        }
    });
}

// out becomes an image like in, every word of which rowFn(y, inRow, outRow,
// n, mask) writes, as mapRowsInto runs it. When in is out itself and no other
// image holds it, its rows are overwritten in place: rowFn then gets one row
// as input and output, and must read each word before it writes it.
template <typename RowFn> void mapRowsOnto(const QImage& in, QImage& out, RowFn rowFn)
{
    if (&in == &out && hasPlainWords(out) && out.isDetached()) {
        mapRowsInto(out, out, rowFn);
        return;
    }
    // A shared copy first, in case out is in itself.
    const QImage src = in;
    reuseBlankLike(src, out);
    mapRowsInto(src, out, rowFn);
}

// out becomes an image like in whose every word is op(word of in). op must
// depend on its argument alone: it runs on several threads at once.
template <typename Op> void mapWords(const QImage& in, QImage& out, Op op)
{
    mapRowsOnto(in, out, [&op](int, const QRgb* row, QRgb* outRow, int n, QRgb) {
        for (int x = 0; x < n; ++x)
            outRow[x] = op(row[x]);
    });
}

// Copies the words of src into dst, an image of the same size, rows split
// over the worker threads.
inline void copyWords(const QImage& src, QImage& dst)
{
    mapRowsInto(src, dst, [](int, const QRgb* row, QRgb* outRow, int n, QRgb) {
        std::copy(row, row + n, outRow);
    });
}
