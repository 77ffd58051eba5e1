// mapWords: one word in, one word out, over every pixel, rows split over
// the worker threads.
#pragma once

#include "imaging/parallelrows.h"
#include "imaging/pixel.h"

#include <QImage>

// out becomes an image like in whose every word is op(word of in). op must
// depend on its argument alone: it runs on several threads at once.
template <typename Op> void mapWords(const QImage& in, QImage& out, Op op)
{
    // A shared copy first, in case out is in itself.
    const QImage src = in;
    out = blankLike(src);
    const int w = src.width();
    const KvWritableRows outRows(out);
    parallelRows(w, src.height(), [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            const QRgb* inLine = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            QRgb* outLine = outRows[y];
            for (int x = 0; x < w; ++x)
                outLine[x] = op(inLine[x]);
        }
    });
}
