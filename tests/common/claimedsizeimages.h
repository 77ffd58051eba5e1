// Tiny image files whose headers claim a huge size: a real small image
// encoded by Qt, with the width and height in its header rewritten.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstdint>

namespace claimed {

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

inline void putBigEndian(QByteArray& bytes, int at, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char((value >> (8 * (width - 1 - i))) & 0xFF);
}

inline void putLittleEndian(QByteArray& bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

inline quint32 crc32(const char* data, int size)
{
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 0; i < size; ++i) {
        crc ^= uchar(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// IHDR is the first chunk: length at 8, type at 12, width 16, height 20, CRC 29.
inline QByteArray png(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(1, 1, format);
    image.fill(0);
    QByteArray bytes = encoded(image, "png");
    putBigEndian(bytes, 16, quint32(w), 4);
    putBigEndian(bytes, 20, quint32(h), 4);
    putBigEndian(bytes, 29, crc32(bytes.constData() + 12, 17), 4);
    return bytes;
}

// BITMAPINFOHEADER: width at 18, height at 22.
inline QByteArray bmp(int w, int h)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(0);
    QByteArray bytes = encoded(image, "bmp");
    putLittleEndian(bytes, 18, quint32(w));
    putLittleEndian(bytes, 22, quint32(h));
    return bytes;
}

// The SOF0 segment: FF C0, length, precision, height, width.
inline QByteArray jpeg(int w, int h)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(0xFF808080);
    QByteArray bytes = encoded(image, "jpeg");
    const int sof = bytes.indexOf("\xFF\xC0");
    if (sof >= 0) {
        putBigEndian(bytes, sof + 5, quint32(h), 2);
        putBigEndian(bytes, sof + 7, quint32(w), 2);
    }
    return bytes;
}

inline void putLittleEndian16(QByteArray& bytes, int at, quint32 value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// Formats whose reader cannot tell the size before decoding; empty when
// there is no writer for the format here.
inline QByteArray tga(int w, int h)
{
    QByteArray bytes = encoded(QImage(1, 1, QImage::Format_RGB32), "tga");
    if (bytes.size() >= 18) {
        putLittleEndian16(bytes, 12, quint32(w));
        putLittleEndian16(bytes, 14, quint32(h));
    }
    return bytes;
}

// The window xmin, ymin, xmax, ymax from offset 4.
inline QByteArray pcx(int w, int h)
{
    QByteArray bytes = encoded(QImage(1, 1, QImage::Format_RGB32), "pcx");
    if (bytes.size() >= 12) {
        putLittleEndian16(bytes, 4, 0);
        putLittleEndian16(bytes, 6, 0);
        putLittleEndian16(bytes, 8, quint32(w - 1));
        putLittleEndian16(bytes, 10, quint32(h - 1));
    }
    return bytes;
}

inline QByteArray sgi(int w, int h)
{
    QByteArray bytes = encoded(QImage(1, 1, QImage::Format_RGB32), "sgi");
    if (bytes.size() >= 10) {
        putBigEndian(bytes, 6, quint32(w), 2);
        putBigEndian(bytes, 8, quint32(h), 2);
    }
    return bytes;
}

// An icon whose one entry claims 1.8 GB of data at offset 22: Qt's reader
// would ask for that much at once.
inline QByteArray iconClaimingHugeData()
{
    QByteArray bytes("\x00\x00\x01\x00\x01\x00", 6);
    bytes.append("\x10\x10\x00\x00\x01\x00\x20\x00", 8); // 16 x 16, 32 bits
    bytes.append("\x00\x00\x00\x70", 4); // bytes in the entry: 0x70000000
    bytes.append("\x16\x00\x00\x00", 4); // at offset 22
    QImage grey(16, 16, QImage::Format_RGB32);
    grey.fill(0xFF808080);
    return bytes + encoded(grey, "png");
}

} // namespace claimed
