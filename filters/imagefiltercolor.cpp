// KvImageFilterColor: the default per-pixel pass.
#include "filters/imagefiltercolor.h"

#include "imaging/mapwords.h"
#include "imaging/pixel.h"

#include <QImage>

KvImageFilterColor::KvImageFilterColor(const QString& name) : KvImageFilter(name) { }

void KvImageFilterColor::applyFilter(const QImage* src, QImage* dst, int option)
{
    applyColor(src, dst, option);
}

void KvImageFilterColor::applyColor(const QImage* src, QImage* dst, int option)
{
    if (!src || !dst || src->isNull())
        return;
    const QImage in = withPlainWords(*src);
    const QRgb mask = readMask(in);
    mapWords(in, *dst, [&](QRgb word) {
        KvFloatColor out;
        mapColor(floatColorOf(word | mask), out, option);
        return packFloatColor(out);
    });
}

void KvImageFilterColor::mapColor(KvFloatColor in, KvFloatColor& out, int)
{
    out = in;
}
