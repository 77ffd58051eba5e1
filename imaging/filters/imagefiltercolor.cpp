// KvImageFilterColor: the default per-pixel pass.
#include "imaging/filters/imagefiltercolor.h"

#include "imaging/filters/filterpixel.h"

#include <QImage>

namespace {

// The float-channel-to-byte rule: times 255, truncate, clamp above then below.
int channelToByteLocal(float channel)
{
    int v = filterTruncLocal(channel * 255.0f);
    if (v > 255)
        v = 255;
    if (v <= 0)
        v = 0;
    return v;
}

} // namespace

KvImageFilterColor::KvImageFilterColor(const QString& name) : KvImageFilter(name) {}

void KvImageFilterColor::applyFilter(const QImage* src, QImage* dst, int option)
{
    applyColor(src, dst, option);
}

void KvImageFilterColor::applyColor(const QImage* src, QImage* dst, int option)
{
    if (!src || !dst || src->isNull())
        return;
    const QImage in = src->convertToFormat(src->hasAlphaChannel() ? QImage::Format_ARGB32
                                                                 : QImage::Format_RGB32);
    const bool opaqueInput = !in.hasAlphaChannel();
    *dst = in.copy();
    for (int y = 0; y < in.height(); ++y) {
        const QRgb* inLine = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        QRgb* outLine = reinterpret_cast<QRgb*>(dst->scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            // An RGB32 row may carry any alpha byte; it reads opaque.
            const QRgb word = opaqueInput ? (inLine[x] | 0xFF000000u) : inLine[x];
            KvFloatColor out;
            mapColor(KvFloatColor(word), out, option);
            outLine[x] = qRgb(channelToByteLocal(out.red()), channelToByteLocal(out.green()),
                              channelToByteLocal(out.blue()));
        }
    }
}

void KvImageFilterColor::mapColor(KvFloatColor in, KvFloatColor& out, int)
{
    out = in;
}
