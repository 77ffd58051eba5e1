// Header sizes of TGA, PCX, SGI and Radiance HDR files.
#include "fileio/imageheadersize.h"

#include <QList>

namespace {

int littleEndian16(const QByteArray& bytes, int at)
{
    return uchar(bytes[at]) | (uchar(bytes[at + 1]) << 8);
}

int bigEndian16(const QByteArray& bytes, int at)
{
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

// Radiance HDR: text lines, a blank line, then "-Y height +X width" (the
// signs and the order of X and Y may differ).
QSize radianceSize(const QByteArray& head)
{
    const int blank = head.indexOf("\n\n");
    if (blank < 0)
        return QSize();
    const int end = head.indexOf('\n', blank + 2);
    const QList<QByteArray> words = head.mid(blank + 2, end < 0 ? -1 : end - blank - 2).split(' ');
    if (words.size() != 4)
        return QSize();
    int width = -1;
    int height = -1;
    for (int i = 0; i < 4; i += 2) {
        bool ok = false;
        const int value = words[i + 1].toInt(&ok);
        if (!ok || words[i].size() != 2)
            return QSize();
        (words[i].at(1) == 'X' ? width : height) = value;
    }
    return QSize(width, height);
}

} // namespace

QSize kvHeaderClaimedSize(const QByteArray& format, const QByteArray& head)
{
    if (format == "hdr")
        return radianceSize(head);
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
