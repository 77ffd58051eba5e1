// KvImageFilterColorGray: the pass over the image in each mode (the grey
// level itself is in graylevel.cpp); its mode panel is in
// imagefiltercolorgraypanel.cpp.
#include "filters/imagefiltercolorgray.h"

#include "filters/filterpanelbuilder.h"
#include "filters/graylevel.h"
#include "imaging/hsvlanes.h"
#include "imaging/mapwords.h"
#include "imaging/pixel.h"

#include <QImage>

#include <array>

namespace {

// The modes whose level is a function of one byte (the highest or lowest
// channel, the value, the saturation): that byte's grey word, worked out
// once per byte with the per-pixel formula.
std::array<QRgb, 256> grayOfKeyByte(int mode)
{
    std::array<QRgb, 256> words{};
    for (int k = 0; k < 256; ++k) {
        if (mode == KvImageFilterColorGray::Saturation) {
            const int v = grayByte(float(k) / 255.0f);
            words[size_t(k)] = packOpaque(v, v, v);
        } else {
            words[size_t(k)] = grayWord(packOpaque(k, k, k), mode);
        }
    }
    return words;
}

void grayRows(const QImage& in, QImage& out, int mode)
{
    const bool oneByte = mode == KvImageFilterColorGray::RgbHigh
        || mode == KvImageFilterColorGray::RgbLow || mode == KvImageFilterColorGray::Value
        || mode == KvImageFilterColorGray::Saturation;
    if (mode == KvImageFilterColorGray::Hue) {
        // The grey word of each hue (-1 to 359), by the per-pixel formula.
        std::array<QRgb, 361> words;
        for (int h = -1; h < 360; ++h) {
            const int v = grayByte(float(h) / 359.0f);
            words[size_t(h + 1)] = packOpaque(v, v, v);
        }
        mapRowsOnto(in, out, [&words](int, const QRgb* row, QRgb* outRow, int n, QRgb mask) {
            hueRow(row, reinterpret_cast<int*>(outRow), n, mask);
            for (int x = 0; x < n; ++x)
                outRow[x] = words[size_t(int(outRow[x]) + 1)];
        });
    } else if (oneByte) {
        const std::array<QRgb, 256> words = grayOfKeyByte(mode);
        mapWords(in, out, [mode, &words](QRgb w) {
            const int r = qRed(w), g = qGreen(w), b = qBlue(w);
            const int key = mode == KvImageFilterColorGray::RgbLow ? qMin(qMin(r, g), b)
                : mode == KvImageFilterColorGray::Saturation       ? hsvSaturation(w)
                                                                   : qMax(qMax(r, g), b);
            return words[size_t(key)];
        });
    } else {
        const bool average = mode == KvImageFilterColorGray::RgbAverage;
        const KvGrayRowFn grayRow = kvDispatch(kGrayRows);
        mapRowsOnto(in, out, [&](int, const QRgb* row, QRgb* outRow, int n, QRgb) {
            grayRow(row, outRow, n, average);
        });
    }
}

} // namespace

KvImageFilterColorGray::KvImageFilterColorGray(const QString& name) : KvImageFilterColor(name) { }

void KvImageFilterColorGray::applyColor(const QImage* src, QImage* dst, int)
{
    if (!src || !dst || src->isNull())
        return;
    // The same image in and out is overwritten in place.
    if (src == dst)
        grayRows(*dst, *dst, grayMode);
    else
        grayRows(withPlainWords(*src), *dst, grayMode);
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
