// kvCheckIcoDirectory: six-byte header, sixteen-byte entries, each entry's
// own header.
#include "fileio/icodirectory.h"

#include <QByteArray>
#include <QIODevice>

#include <climits>

namespace {

constexpr int kHeaderBytes = 6;
constexpr int kEntryBytes = 16;

quint32 littleEndian32(const QByteArray& b, int at)
{
    // Going through uchar keeps bytes of 0x80 and above from being sign-extended; the caller must
    // ensure four bytes exist at `at`.
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint32 bigEndian32(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

QByteArray readAt(QIODevice& device, qint64 at, int bytes)
{
    // A failed seek gives an empty array and a short file fewer bytes, so callers check the size.
    return device.seek(at) ? device.read(bytes) : QByteArray();
}

// The sides the image at `at` claims: a PNG's IHDR, or a bitmap header whose
// height counts the mask too.
QSize entryImageSize(QIODevice& device, qint64 at)
{
    const QByteArray head = readAt(device, at, 24);
    // Sides above INT_MAX are clamped, since the cast to int could turn them negative.
    if (head.size() >= 24 && head.startsWith("\x89PNG\r\n\x1A\n"))
        return QSize(int(qMin<quint32>(bigEndian32(head, 16), INT_MAX)),
                     int(qMin<quint32>(bigEndian32(head, 20), INT_MAX)));
    if (head.size() < 12)
        return QSize();
    // Read as signed, so a negative side ends as -1 or 0 and the caller rejects it. A stored
    // height of 64 gives 32.
    const qint64 width = qint32(littleEndian32(head, 4));
    const qint64 height = qint32(littleEndian32(head, 8));
    return QSize(int(qBound<qint64>(-1, width, INT_MAX)),
                 int(qBound<qint64>(-1, height / 2, INT_MAX)));
}

} // namespace

KvIcoCheck kvCheckIcoDirectory(QIODevice& device)
{
    KvIcoCheck check;
    const qint64 start = device.pos();
    const qint64 size = device.size();
    const QByteArray header = readAt(device, 0, kHeaderBytes);
    // A short header counts as zero icons, which is reported as damage below. Bytes 2, 1 give 258.
    const int count = header.size() == kHeaderBytes ? (uchar(header[4]) | uchar(header[5]) << 8)
                                                    : 0;
    const QByteArray entries = readAt(device, kHeaderBytes, count * kEntryBytes);
    if (count == 0 || entries.size() < count * kEntryBytes) {
        check.problem = QStringLiteral("the icon directory is damaged or incomplete");
    }
    for (int i = 0; check.problem.isEmpty() && i < count; ++i) {
        const quint32 bytes = littleEndian32(entries, i * kEntryBytes + 8);
        const quint32 offset = littleEndian32(entries, i * kEntryBytes + 12);
        // The sum is taken in 64 bits: in 32, offset 0xFFFFFFF0 plus 0x20 bytes would wrap to 16
        // and pass.
        if (bytes == 0 || qint64(offset) + qint64(bytes) > size) {
            check.problem = QStringLiteral("icon %1 lies outside the file").arg(i + 1);
            break;
        }
        const QSize sides = entryImageSize(device, offset);
        if (!sides.isValid() || sides.isEmpty()) {
            check.problem = QStringLiteral("icon %1 is damaged").arg(i + 1);
            break;
        }
        // Width and height grow separately: 16x64 and 48x32 give 48x64, which no single icon need
        // have.
        check.largest = check.largest.expandedTo(sides);
    }
    // Failures only break out of the loop, so the caller's position is put back for them too.
    device.seek(start);
    return check;
}
