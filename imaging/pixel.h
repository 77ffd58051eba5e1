// Pixel conventions shared by every kernel: packed words, float colours,
// the float-channel-to-byte rule, packing, the hue remainder and the
// QColor HSV/RGB conversions.
#pragma once

#include "base/kvfloatcolor.h"
#include "base/truncate.h"

#include <QColor>
#include <QColorSpace>
#include <QImage>
#include <QRgb>

#include <cstdint>

// Above 255 becomes 255, then 0 or below becomes 0 (in that order).
inline int clampChannel(int v)
{
    if (v > 255)
        v = 255;
    if (v <= 0)
        v = 0;
    return v;
}

// A float channel (0.0 to 1.0) as a byte: times 255 in single precision,
// truncated, clamped. An overflowed channel (NaN, inf) comes out as 0.
inline int channelToByte(float c)
{
    const float scaled = c * 255.0f;
    return clampChannel(truncToInt(scaled));
}

// An integer channel scaled by a factor in single precision, truncated and
// clamped.
inline int scaledChannel(int v, float factor)
{
    const float scaled = float(v) * factor;
    return clampChannel(truncToInt(scaled));
}

// Truncating remainder by 360; the sign follows the hue (-30 stays -30).
inline int hueRemainder(int h)
{
    return h % 360;
}

inline QRgb packOpaque(int r, int g, int b)
{
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

inline QRgb packArgb(int a, int r, int g, int b)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// The opaque packing of a float colour's red, green and blue.
inline QRgb packFloatColor(const KvFloatColor& c)
{
    return packOpaque(channelToByte(c.red()), channelToByte(c.green()), channelToByte(c.blue()));
}

// byte / 255 in single precision, looked up (identical to the division).
inline float byteToFloat(int byte)
{
    struct Table
    {
        float v[256];
        __attribute__((noinline)) Table()
        {
            for (int i = 0; i < 256; ++i)
                v[i] = float(i) / 255.0f;
        }
    };
    static const Table table;
    return table.v[byte & 0xFF];
}

inline KvFloatColor floatColorOf(QRgb pixel)
{
    return KvFloatColor(byteToFloat(qRed(pixel)), byteToFloat(qGreen(pixel)),
                        byteToFloat(qBlue(pixel)), byteToFloat(qAlpha(pixel)));
}

// Asks for words from to from + count of row (which may lie past the
// image's end) to be brought into the second-level cache. The hardware
// fetches ahead only within a page, so a slow row pass asks for its next
// piece while it computes this one.
inline void prefetchWords(const QRgb* row, int from, int count)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(row) + uintptr_t(from) * sizeof(QRgb);
    for (uintptr_t offset = 0; offset < uintptr_t(count) * sizeof(QRgb); offset += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(start + offset), 0, 2);
}

// What to OR into a word read from a scan line: an RGB32 row may hold any
// alpha byte, but such an image reads opaque.
inline QRgb readMask(const QImage& image)
{
    return image.hasAlphaChannel() ? 0u : 0xFF000000u;
}

// Kernels read and write 32-bit scan lines directly; any other format
// (premultiplied, indexed) is converted first so the words mean 0xAARRGGBB.
inline bool hasPlainWords(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
}

inline QImage withPlainWords(const QImage& image)
{
    if (image.isNull() || hasPlainWords(image))
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                         : QImage::Format_RGB32);
}

// The same in place, for images a kernel writes.
inline void makePlainWords(QImage& image)
{
    if (!image.isNull() && !hasPlainWords(image))
        image = withPlainWords(image);
}

// Gives to the metadata that QImage::copy() carries over: resolution,
// offset, device pixel ratio, colour space and text. The text is added to
// what to holds (a QImage cannot drop a key).
inline void copyMetadata(const QImage& from, QImage& to)
{
    to.setDotsPerMeterX(from.dotsPerMeterX());
    to.setDotsPerMeterY(from.dotsPerMeterY());
    to.setOffset(from.offset());
    to.setDevicePixelRatio(from.devicePixelRatio());
    to.setColorSpace(from.colorSpace());
    for (const QString& key : from.textKeys())
        to.setText(key, from.text(key));
}

// An image of the same size, format and metadata as image whose words are
// not set: for kernels that write every word, where a copy would be wasted.
inline QImage blankLike(const QImage& image)
{
    if (image.isNull())
        return QImage();
    QImage out(image.size(), image.format());
    if (!out.isNull())
        copyMetadata(image, out);
    return out;
}

// out becomes blankLike(image), keeping out's own buffer when it already has
// one of that size and format that no other image shares (and the same text
// keys): a fresh buffer for a large image costs a page fault per 4 KiB on
// its first write.
inline void reuseBlankLike(const QImage& image, QImage& out)
{
    if (!image.isNull() && !out.isNull() && out.isDetached() && out.size() == image.size()
        && out.format() == image.format() && out.constBits() != image.constBits()
        && out.textKeys() == image.textKeys()) {
        copyMetadata(image, out);
        return;
    }
    out = blankLike(image);
}

// The rows of an image that several bands write at once. scanLine()
// detaches on every call, which is not safe from several threads: this
// detaches once, up front, on the calling thread.
class KvWritableRows
{
public:
    explicit KvWritableRows(QImage& image)
        : m_bits(image.isNull() ? nullptr : image.bits()), m_stride(image.bytesPerLine())
    {
    }
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(m_bits + y * m_stride); }

private:
    uchar* m_bits;
    qsizetype m_stride;
};

// QColor keeps channels as 16-bit values and rounds them back to bytes.
// Its rounding is d + 0.5 truncated for the values met here, which are
// never negative.
inline int qcolorRound(double d)
{
    return truncToInt(d + 0.5);
}

inline int qcolorByte(int wide)
{
    return (wide + 128) / 257;
}

// What QColor's HSV arithmetic computes from bytes alone, worked out once.
struct KvHsvTables
{
    double unit[256]; // byte as QColor's 16-bit channel, 0.0 to 1.0
    uint8_t saturation[256][256]; // [max][min] of the RGB bytes; 0 unless max > min
    uint8_t valueByte[256]; // the value channel back as a byte
    uint8_t lowByte[256][256]; // [s][v]: v(1 - s) as a byte
    // Per hue, QColor's sector i = trunc(hue / 60) and f = hue / 60 - i:
    // the falling or rising channel is v(1 - s * ramp) with ramp f in the
    // odd sectors and 1 - f in the even ones; order says which of v, that
    // channel and v(1 - s) go to red, green and blue.
    double ramp[360];
    uint8_t order[360][3];

    // Out of line, so that hsvTables() stays small enough to inline into
    // every pixel loop.
    __attribute__((noinline)) KvHsvTables()
    {
        for (int i = 0; i < 256; ++i)
            unit[i] = double(i * 257) / 65535.0;
        for (int mx = 0; mx < 256; ++mx) {
            for (int mn = 0; mn < 256; ++mn) {
                const double delta = unit[mx] - unit[mn];
                saturation[mx][mn] = mx > mn
                    ? uint8_t(qcolorByte(qcolorRound((delta / unit[mx]) * 65535.0)))
                    : 0;
            }
        }
        for (int v = 0; v < 256; ++v) {
            valueByte[v] = uint8_t(qcolorByte(qcolorRound(unit[v] * 65535.0)));
            for (int s = 0; s < 256; ++s)
                lowByte[s][v] = uint8_t(
                    qcolorByte(qcolorRound(unit[v] * (1.0 - unit[s]) * 65535.0)));
        }
        // Indices into {v, the ramp channel, v(1 - s)} for sectors 0 to 5.
        static const uint8_t sectorOrder[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1},
                                                  {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
        for (int h = 0; h < 360; ++h) {
            const double hh = double(h * 100) / 6000.0;
            const int sector = truncToInt(hh);
            const double f = hh - sector;
            ramp[h] = (sector & 1) ? f : 1.0 - f;
            for (int c = 0; c < 3; ++c)
                order[h][c] = sectorOrder[sector][c];
        }
    }
};

inline const KvHsvTables& hsvTables()
{
    static const KvHsvTables tables;
    return tables;
}

// QColor::setRgb(word) then getHsv, with QColor's own arithmetic (hue -1
// for greys) but without constructing colours per pixel. The test walks
// every word and compares with QColor.
inline void rgbToHsv(QRgb pixel, int& h, int& s, int& v)
{
    const KvHsvTables& t = hsvTables();
    const int ri = qRed(pixel);
    const int gi = qGreen(pixel);
    const int bi = qBlue(pixel);
    const int maxi = qMax(qMax(ri, gi), bi);
    const int mini = qMin(qMin(ri, gi), bi);
    v = maxi;
    if (maxi == mini) {
        h = -1;
        s = 0;
        return;
    }
    s = t.saturation[maxi][mini];
    const double r = t.unit[ri];
    const double g = t.unit[gi];
    const double b = t.unit[bi];
    const double delta = t.unit[maxi] - t.unit[mini];
    // QColor's three cases, (g - b) / delta, 2 + (b - r) / delta and
    // 4 + (r - g) / delta, chosen without branches: on a photograph the
    // largest channel changes from pixel to pixel. Adding 0.0 changes no
    // value here (g - b is never -0.0).
    const bool redMax = ri == maxi;
    const bool greenMax = !redMax && gi == maxi;
    const double x = redMax ? g : greenMax ? b : r;
    const double y = redMax ? b : greenMax ? r : g;
    const double base = redMax ? 0.0 : greenMax ? 2.0 : 4.0;
    double hue = base + (x - y) / delta;
    hue *= 60.0;
    hue += hue < 0.0 ? 360.0 : 0.0;
    h = qcolorRound(hue * 100.0) / 100;
}

// The value and the saturation that rgbToHsv gives, for callers that need
// no hue.
inline int hsvValue(QRgb pixel)
{
    return qMax(qMax(qRed(pixel), qGreen(pixel)), qBlue(pixel));
}

inline int hsvSaturation(QRgb pixel)
{
    const int maxi = qMax(qMax(qRed(pixel), qGreen(pixel)), qBlue(pixel));
    const int mini = qMin(qMin(qRed(pixel), qGreen(pixel)), qBlue(pixel));
    return hsvTables().saturation[maxi][mini];
}

// QColor::setHsv(h, s, v, 255) then getRgb, likewise checked against QColor
// on every input. Out of range, Qt warns and holds an invalid colour, which
// reads black: this gives black without the warning. A hue above 359 is
// reduced modulo 360, as Qt does.
// QColor's 16-bit falling or rising channel, from its doubles, for a hue of
// 0 to 359 and s and v of 0 to 255.
inline int rampChannel(int hue, int s, int v)
{
    const KvHsvTables& t = hsvTables();
    return qcolorRound(t.unit[v] * (1.0 - (t.unit[s] * t.ramp[hue])) * 65535.0);
}

// The channels of a colour (hue 0 to 359, s 1 to 255) whose falling or
// rising channel is wide: v, that channel and v(1 - s) as the hue's sector
// arranges them.
inline void arrangeHsvParts(int hue, int s, int v, int wide, int& r, int& g, int& b)
{
    const KvHsvTables& t = hsvTables();
    const int parts[3] = {t.valueByte[v], qcolorByte(wide), t.lowByte[s][v]};
    r = parts[t.order[hue][0]];
    g = parts[t.order[hue][1]];
    b = parts[t.order[hue][2]];
}

inline void hsvToRgb(int h, int s, int v, int& r, int& g, int& b)
{
    if (h < -1 || s < 0 || s > 255 || v < 0 || v > 255) {
        r = g = b = 0;
        return;
    }
    if (s == 0 || h == -1) {
        r = g = b = hsvTables().valueByte[v];
        return;
    }
    const int hue = h % 360;
    arrangeHsvParts(hue, s, v, rampChannel(hue, s, v), r, g, b);
}
