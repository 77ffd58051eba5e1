// Header sizes of TGA, PCX and SGI files.
#include "fileio/imageheadersize.h"

namespace {

int littleEndian16(const QByteArray& bytes, int at)
{
    return uchar(bytes[at]) | (uchar(bytes[at + 1]) << 8);
}

int bigEndian16(const QByteArray& bytes, int at)
{
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

} // namespace

QSize kvHeaderClaimedSize(const QByteArray& format, const QByteArray& head)
{
    if (head.size() < 18)
        return QSize();
    // TGA: width and height at 12 and 14, little-endian.
    if (format == "tga")
        return QSize(littleEndian16(head, 12), littleEndian16(head, 14));
    // PCX: the inclusive window xmin, ymin, xmax, ymax from offset 4.
    if (format == "pcx")
        return QSize(littleEndian16(head, 8) - littleEndian16(head, 4) + 1,
                     littleEndian16(head, 10) - littleEndian16(head, 6) + 1);
    // SGI: xsize and ysize at 6 and 8, big-endian.
    if (format == "rgb" || format == "rgba" || format == "bw" || format == "sgi")
        return QSize(bigEndian16(head, 6), bigEndian16(head, 8));
    return QSize();
}
