// Image buffers as the kernels and the zoom use them: plain 0xAARRGGBB
// words, the metadata a copy carries, blank images to write into, and rows
// that several threads write at once.
#pragma once

#include "engine/freshimage.h"

#include <QColorSpace>
#include <QImage>
#include <QRgb>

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
    QImage out = freshImage(image.width(), image.height(), image.format());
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
