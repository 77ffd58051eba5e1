// kvImageFileEndsWhole: looks at the file's first and last bytes only.
#include "fileio/imagefileend.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

constexpr int kTailSize = 1024;

quint32 littleEndian32(const QByteArray& bytes, int at)
{
    if (at + 4 > bytes.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Some writers pad a JPEG after its end marker; the marker must still be
// there, followed by nothing but padding.
bool jpegEndsWhole(const QByteArray& tail)
{
    int end = tail.size();
    while (end > 0 && (tail[end - 1] == '\0' || tail[end - 1] == '\n' || tail[end - 1] == '\r'))
        --end;
    return end >= 2 && uchar(tail[end - 2]) == 0xFF && uchar(tail[end - 1]) == 0xD9;
}

bool pngEndsWhole(const QByteArray& tail)
{
    static const QByteArray iend("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return tail.endsWith(iend);
}

bool bmpEndsWhole(const QByteArray& head, qint64 size)
{
    // The file size the header gives, when it gives one, and the end of the
    // pixel rows of an uncompressed image.
    const quint32 declared = littleEndian32(head, 2);
    if (declared != 0 && size < qint64(declared))
        return false;
    const quint32 headerSize = littleEndian32(head, 14);
    if (headerSize < 40 || head.size() < 34)
        return true;
    const qint64 width = qint32(littleEndian32(head, 18));
    const qint64 height = qint32(littleEndian32(head, 22));
    const int bitsPerPixel = uchar(head[28]) | uchar(head[29]) << 8;
    const quint32 compression = littleEndian32(head, 30);
    if (compression != 0 && compression != 3)
        return true; // run-length data: only the declared size tells
    const qint64 rowBytes = (qAbs(width) * bitsPerPixel + 31) / 32 * 4;
    return size >= qint64(littleEndian32(head, 10)) + rowBytes * qAbs(height);
}

int littleEndian16(const QByteArray& bytes, int at)
{
    return at + 2 > bytes.size() ? 0 : uchar(bytes[at]) | uchar(bytes[at + 1]) << 8;
}

// Uncompressed TGA (types 1, 2 and 3): the ID field, the colour map and the
// pixels follow the 18-byte header; run-length types only tell when decoded.
bool tgaEndsWhole(const QByteArray& head, qint64 size)
{
    const int type = uchar(head[2]);
    if (type < 1 || type > 3)
        return true;
    const qint64 idBytes = uchar(head[0]);
    const qint64 mapBytes = uchar(head[1]) == 0
        ? 0
        : qint64(littleEndian16(head, 5)) * ((uchar(head[7]) + 7) / 8);
    const qint64 pixelBytes = qint64(littleEndian16(head, 12)) * littleEndian16(head, 14)
        * ((uchar(head[16]) + 7) / 8);
    return size >= 18 + idBytes + mapBytes + pixelBytes;
}

} // namespace

bool kvImageDataEndsWhole(QIODevice& device, const QByteArray& format)
{
    const qint64 start = device.pos();
    const qint64 size = device.size();
    const QByteArray head = device.seek(0) ? device.read(64) : QByteArray();
    const bool atTail = device.seek(qMax<qint64>(0, size - kTailSize));
    const QByteArray tail = atTail ? device.read(kTailSize) : QByteArray();
    device.seek(start);
    if (!atTail)
        return false;
    if (head.startsWith("\xFF\xD8"))
        return jpegEndsWhole(tail);
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return pngEndsWhole(tail);
    if (head.startsWith("GIF8"))
        return tail.endsWith(';');
    if (head.startsWith("BM"))
        return bmpEndsWhole(head, size);
    // TGA has no signature: only its reader's format name tells.
    if (format == "tga" && head.size() >= 18)
        return tgaEndsWhole(head, size);
    return true;
}

bool kvImageFileEndsWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        && kvImageDataEndsWhole(file, QFileInfo(path).suffix().toLower().toLatin1());
}
