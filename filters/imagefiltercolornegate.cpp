// KvImageFilterColorNegate: inverts the colour channels of a copy.
#include "filters/imagefiltercolornegate.h"

#include "imaging/mapwords.h"
#include "imaging/pixel.h"

#include <QImage>

KvImageFilterColorNegate::KvImageFilterColorNegate(const QString& name) : KvImageFilterColor(name)
{
}

void KvImageFilterColorNegate::applyFilter(const QImage* src, QImage* dst, int)
{
    if (!src || !dst)
        return;
    if (!hasPlainWords(*src)) {
        *dst = src->copy();
        dst->invertPixels(QImage::InvertRgb);
        return;
    }
    // On 32-bit words inverting the colour is flipping the low 24 bits.
    mapWords(*src, *dst, [](QRgb word) { return word ^ 0x00FFFFFFu; });
}
