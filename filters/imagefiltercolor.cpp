// KvImageFilterColor: the default per-pixel pass.
#include "filters/imagefiltercolor.h"

#include "imaging/mapwords.h"
#include "imaging/pixel.h"

#include <QImage>

// Runs a colour mapping over an image: applyFilter forwards to the virtual applyColor, which turns
// each pixel word into a float colour, passes it to the virtual mapColor and packs the result. A
// subclass can replace the whole pass or just the mapping, which here changes nothing.
KvImageFilterColor::KvImageFilterColor(const QString& name) : KvImageFilter(name) { }

void KvImageFilterColor::applyFilter(const QImage* src, QImage* dst, int option)
{
    applyColor(src, dst, option);
}

void KvImageFilterColor::applyColor(const QImage* src, QImage* dst, int option)
{
    if (!src || !dst || src->isNull())
        return;
    // OR-ed into each word before conversion, so the mask's bits reach mapColor as ones whatever
    // the image stores there.
    const QRgb mask = readMask(*src);
    const auto op = [&](QRgb word) {
        KvFloatColor out;
        mapColor(floatColorOf(word | mask), out, option);
        return packFloatColor(out);
    };
    // The same image in and out is overwritten in place.
    if (src == dst)
        mapWords(*dst, *dst, op);
    else
        mapWords(withPlainWords(*src), *dst, op);
}

void KvImageFilterColor::mapColor(KvFloatColor in, KvFloatColor& out, int)
{
    out = in;
}
