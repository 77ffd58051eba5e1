// KvImageFilterColorNegate: inverts the colour channels of a copy.
#include "imaging/filters/imagefiltercolornegate.h"

#include "imaging/parallelrows.h"
#include "imaging/pixel.h"

#include <QImage>

// Inverts red, green and blue and keeps alpha, replacing applyFilter itself and so bypassing
// applyColor and mapColor. Plain 32-bit words are flipped in row bands, 0xFF102030 becoming
// 0xFFEFDFCF; other formats go through Qt.
KvImageFilterColorNegate::KvImageFilterColorNegate(const QString& name) : KvImageFilterColor(name)
{
}

void KvImageFilterColorNegate::applyFilter(const QImage* src, QImage* dst, int)
{
    if (!src || !dst)
        return;
    if (!hasPlainWords(*src)) {
        *dst = src->copy();
        // Works on the copy in its own format; InvertRgb leaves alpha as it is, like the XOR
        // below.
        dst->invertPixels(QImage::InvertRgb);
        return;
    }
    // On 32-bit words inverting the colour is flipping the low 24 bits.
    const QImage in = *src;
    *dst = blankLike(in);
    const int w = in.width();
    const KvWritableRows outRows(*dst);
    parallelRows(w, in.height(), [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            const QRgb* inLine = reinterpret_cast<const QRgb*>(in.constScanLine(y));
            QRgb* outLine = outRows[y];
            for (int x = 0; x < w; ++x)
                outLine[x] = inLine[x] ^ 0x00FFFFFFu;
        }
    });
}
