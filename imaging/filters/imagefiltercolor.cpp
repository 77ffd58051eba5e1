// KvImageFilterColor: the default per-pixel pass.
#include "imaging/filters/imagefiltercolor.h"

#include "imaging/parallelrows.h"
#include "imaging/pixel.h"

#include <QImage>

// Passes an image through a colour mapping one pixel at a time. applyFilter hands over to
// applyColor, which splits the rows into bands and calls mapColor for each pixel, so a subclass
// can replace the whole pass or just the mapping.
KvImageFilterColor::KvImageFilterColor(const QString& name) : KvImageFilter(name) { }

void KvImageFilterColor::applyFilter(const QImage* src, QImage* dst, int option)
{
    applyColor(src, dst, option);
}

void KvImageFilterColor::applyColor(const QImage* src, QImage* dst, int option)
{
    if (!src || !dst || src->isNull())
        return;
    // Held by value, so src and dst may be the same image: assigning *dst below leaves these
    // pixels alone.
    const QImage in = withPlainWords(*src);
    const QRgb mask = readMask(in);
    *dst = blankLike(in);
    const int w = in.width();
    const int h = in.height();
    const KvWritableRows outRows(*dst);
    parallelRows(w, h, [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y) {
            const QRgb* inLine = reinterpret_cast<const QRgb*>(in.constScanLine(y));
            QRgb* outLine = outRows[y];
            for (int x = 0; x < w; ++x) {
                KvFloatColor out;
                mapColor(floatColorOf(inLine[x] | mask), out, option);
                outLine[x] = packFloatColor(out);
            }
        }
    });
}

void KvImageFilterColor::mapColor(KvFloatColor in, KvFloatColor& out, int)
{
    // Identity unless overridden.
    out = in;
}
