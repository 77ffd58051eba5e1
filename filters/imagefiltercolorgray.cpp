// KvImageFilterColorGray: the grey level of each mode and the pass over the
// image; its mode panel is in imagefiltercolorgraypanel.cpp.
#include "filters/imagefiltercolorgray.h"

#include "filters/filterpanelbuilder.h"
#include "imaging/mapwords.h"
#include "imaging/pixel.h"

#include <QImage>

#include <algorithm>

namespace {

// The grey level, nominally 0.0 to 1.0, of one pixel word (alpha ignored).
float grayLevel(QRgb word, int mode)
{
    const float r = byteToFloat(qRed(word));
    const float g = byteToFloat(qGreen(word));
    const float b = byteToFloat(qBlue(word));
    switch (mode) {
    case KvImageFilterColorGray::RgbAverage:
        return (r + g + b) / 3.0f;
    case KvImageFilterColorGray::RgbHigh:
        return std::max(std::max(r, g), b);
    case KvImageFilterColorGray::RgbLow:
        return std::min(std::min(r, g), b);
    case KvImageFilterColorGray::Hue: {
        int h = 0, s = 0, v = 0;
        rgbToHsv(word, h, s, v);
        return float(h) / 359.0f;
    }
    case KvImageFilterColorGray::Saturation:
        return float(hsvSaturation(word)) / 255.0f;
    case KvImageFilterColorGray::Value:
        return float(hsvValue(word)) / 255.0f;
    default:
        return 0.299f * r + 0.587f * g + 0.114f * b;
    }
}

// Clamped in float first, so the truncation only ever sees 0 to 255.
int grayByte(float level)
{
    float g = level * 255.0f;
    if (g > 255.0f)
        g = 255.0f;
    if (!(g > 0.0f))
        g = 0.0f;
    return truncToInt(g);
}

} // namespace

KvImageFilterColorGray::KvImageFilterColorGray(const QString& name) : KvImageFilterColor(name) { }

void KvImageFilterColorGray::applyColor(const QImage* src, QImage* dst, int)
{
    if (!src || !dst || src->isNull())
        return;
    const QImage in = withPlainWords(*src);
    const int mode = grayMode;
    mapWords(in, *dst, [mode](QRgb word) {
        const int v = grayByte(grayLevel(word, mode));
        return packOpaque(v, v, v);
    });
}

QWidget* KvImageFilterColorGray::buildOptionsWidget(QWidget* parent)
{
    return kvBuildFilterPanel(&KvImageFilterColorGray::staticMetaObject, this, parent);
}

void KvImageFilterColorGray::radioChanged(int newValue)
{
    grayMode = newValue;
    emit parmsChanged();
}
