// kvTiffSampleBits: the byte order, the first directory, tag 258.
#include "fileio/tiffsamplebits.h"

#include <QByteArray>
#include <QIODevice>

namespace {

// Finds the sample width without decoding the image: the 8-byte header gives the byte order and
// the offset of the first directory, whose entries are read as one block and searched for the tag.
// TiffBytes::number checks no bounds, so each array's size is tested before its bytes are decoded.
constexpr quint16 kBitsPerSampleTag = 258;
constexpr quint16 kShortType = 3;
constexpr int kEntryBytes = 12;
constexpr int kMostEntries = 4096;

class TiffBytes
{
public:
    TiffBytes(QIODevice& device, bool bigEndian) : m_device(device), m_bigEndian(bigEndian) { }

    QByteArray at(qint64 offset, int bytes)
    {
        return m_device.seek(offset) ? m_device.read(bytes) : QByteArray();
    }
    quint32 number(const QByteArray& b, int at, int width) const
    {
        quint32 value = 0;
        for (int i = 0; i < width; ++i) {
            // Takes the most significant byte first in either order: little-endian bytes 08 00 are
            // read at index 1, then 0, giving 8.
            const int index = m_bigEndian ? at + i : at + width - 1 - i;
            value = value << 8 | uchar(b[index]);
        }
        return value;
    }

private:
    QIODevice& m_device;
    bool m_bigEndian;
};

} // namespace

int kvTiffSampleBits(QIODevice& device)
{
    const qint64 start = device.pos();
    int bits = 0;
    const QByteArray header = device.seek(0) ? device.read(8) : QByteArray();
    const bool little = header.startsWith(QByteArray("II*\0", 4));
    const bool big = header.startsWith(QByteArray("MM\0*", 4));
    if (header.size() == 8 && (little || big)) {
        TiffBytes tiff(device, big);
        const quint32 directory = tiff.number(header, 4, 4);
        const QByteArray countBytes = tiff.at(directory, 2);
        const int count = countBytes.size() == 2 ? int(tiff.number(countBytes, 0, 2)) : 0;
        // A 16-bit count can reach 65535; the cap holds this read to 4096 * 12 = 49152 bytes.
        const QByteArray entries = tiff.at(directory + 2, qMin(count, kMostEntries) * kEntryBytes);
        for (int e = 0; e + kEntryBytes <= entries.size(); e += kEntryBytes) {
            if (tiff.number(entries, e, 2) != kBitsPerSampleTag
                || tiff.number(entries, e + 2, 2) != kShortType)
                continue;
            // Capped while still unsigned, so a huge count cannot turn negative as an int.
            const int samples = int(qMin<quint32>(tiff.number(entries, e + 4, 4), 64));
            // Two samples fit in the entry itself; more lie at its offset.
            const QByteArray values = samples <= 2
                ? entries.mid(e + 8, 4)
                : tiff.at(tiff.number(entries, e + 8, 4), samples * 2);
            for (int s = 0; s < samples && 2 * s + 2 <= values.size(); ++s)
                bits = qMax(bits, int(tiff.number(values, 2 * s, 2)));
            break;
        }
    }
    // Reached on every path, so a mismatched header also puts the caller's position back.
    device.seek(start);
    return bits;
}
