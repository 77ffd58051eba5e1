// KvImageFilterColorNegate: inverts the colour channels of a copy.
#include "imaging/filters/imagefiltercolornegate.h"

#include <QImage>

KvImageFilterColorNegate::KvImageFilterColorNegate(const QString& name) : KvImageFilterColor(name)
{
}

void KvImageFilterColorNegate::applyFilter(const QImage* src, QImage* dst, int)
{
    if (!src || !dst)
        return;
    *dst = src->copy();
    dst->invertPixels(QImage::InvertRgb);
}
