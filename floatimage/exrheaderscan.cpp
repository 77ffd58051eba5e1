// EXR header walk: magic and version, then per part the attributes as
// name, type, size and value, to an empty name.
#include "floatimage/exrheaderscan.h"

#include <QByteArray>
#include <QIODevice>
#include <QScopeGuard>

#include <cstring>

namespace {

// Checks EXR headers on a peeked prefix of the file, before any decoder runs. kvExrScanHeaders
// hands ever longer prefixes to scanBytes, which moves a Scanner through them, lets readAttribute
// collect the few attributes that matter into a Part, and has checkPart weigh each finished Part
// against the size limit and the file size. Scanner keeps "ran out of bytes" apart from
// "malformed", and only the first leads to another, longer look.
constexpr quint32 kTiledFlag = 0x200;
constexpr quint32 kLongNamesFlag = 0x400;
constexpr quint32 kMultiPartFlag = 0x1000;
constexpr int kMaxParts = 1024;

struct Part
{
    // Boxes hold min x, min y, max x, max y, with the max inclusive, so this default has sides of
    // 0.
    qint32 data[4] = {0, 0, -1, -1};
    qint32 display[4] = {0, 0, -1, -1};
    bool hasData = false;
    bool hasDisplay = false;
    bool tiled = false;
    quint32 tileWidth = 0;
    quint32 tileHeight = 0;
    // Pixel rows stored per chunk; 0 marks a compression value that linesPerChunk does not know.
    int linesPerChunk = 1;
    // Stays -1 when the header has no chunkCount attribute.
    qint64 chunkCount = -1;
};

// A bounds-checked cursor that moves only on a successful read. It refers to the caller's bytes,
// and the pointers from take() point into them, so both are valid only while that array lives
// unchanged.
class Scanner
{
public:
    explicit Scanner(const QByteArray& bytes) : m_bytes(bytes) { }

    // Set when a read wanted more bytes than there are.
    bool ranOut() const { return m_ranOut; }
    bool u32(quint32& v)
    {
        if (m_bytes.size() - m_pos < 4)
            return runOut();
        const uchar* p = reinterpret_cast<const uchar*>(m_bytes.constData()) + m_pos;
        v = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        m_pos += 4;
        return true;
    }
    // A zero-terminated name of at most maxLength characters.
    bool name(QByteArray& out, int maxLength)
    {
        const int end = m_bytes.indexOf('\0', m_pos);
        // With no terminator in sight, a longer look helps only if the name could still be short
        // enough. For a limit of 31, 31 bytes left means more are wanted, while 32 bytes without a
        // zero is a name too long whatever follows.
        if (end < 0 && m_bytes.size() - m_pos <= maxLength)
            return runOut();
        if (end < 0 || end - m_pos > maxLength)
            return false;
        out = m_bytes.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }
    bool take(qint64 n, const char*& data)
    {
        // Comparing n with what is left, rather than adding it to the position, cannot overflow,
        // even for a stored size of 4294967295. It also makes the cast to int below lossless.
        if (n < 0 || n > m_bytes.size() - m_pos)
            return runOut();
        data = m_bytes.constData() + m_pos;
        m_pos += int(n);
        return true;
    }
    qint64 pos() const { return m_pos; }

private:
    bool runOut()
    {
        m_ranOut = true;
        return false;
    }

    const QByteArray& m_bytes;
    int m_pos = 0;
    bool m_ranOut = false;
};

// Values sit at arbitrary offsets, so the bytes are copied rather than read through a cast
// pointer. The caller must have checked that the value holds 4 * (index + 1) bytes.
qint32 i32At(const char* p, int index)
{
    quint32 v;
    std::memcpy(&v, p + 4 * index, 4); // the format and the machine are little-endian
    return qint32(v);
}

int linesPerChunk(uchar compression)
{
    switch (compression) {
    case 0: // none
    case 1: // RLE
    case 2: // ZIPS
        return 1;
    case 3: // ZIP
    case 5: // PXR24
        return 16;
    case 4: // PIZ
    case 6: // B44
    case 7: // B44A
    case 8: // DWAA
        return 32;
    case 9: // DWAB
        return 256;
    default:
        return 0;
    }
}

// Reads what follows an attribute's name. take() moves past the value before it is looked at, so
// unknown attributes are skipped, and so is a known name with another type or size. A dataWindow
// of the wrong size therefore leaves hasData false, and checkPart rejects the part.
bool readAttribute(Scanner& in, const QByteArray& name, int maxName, Part& part)
{
    QByteArray type;
    quint32 size = 0;
    const char* value = nullptr;
    if (!in.name(type, maxName) || !in.u32(size) || !in.take(qint64(size), value))
        return false;
    if (type == "box2i" && size == 16 && (name == "dataWindow" || name == "displayWindow")) {
        qint32* box = name == "dataWindow" ? part.data : part.display;
        for (int i = 0; i < 4; ++i)
            box[i] = i32At(value, i);
        (name == "dataWindow" ? part.hasData : part.hasDisplay) = true;
    } else if (type == "tiledesc" && size == 9 && name == "tiles") {
        part.tileWidth = quint32(i32At(value, 0));
        part.tileHeight = quint32(i32At(value, 1));
    } else if (type == "compression" && size == 1 && name == "compression") {
        part.linesPerChunk = linesPerChunk(uchar(value[0]));
    } else if (type == "string" && name == "type") {
        const QByteArray kind(value, int(size));
        part.tiled = kind == "tiledimage" || kind == "deeptile";
    } else if (type == "int" && size == 4 && name == "chunkCount") {
        part.chunkCount = i32At(value, 0);
    }
    return true;
}

// Length along axis 0 (x) or 1 (y): 0 to 1919 gives 1920. The 64-bit arithmetic matters because
// the difference of two 32-bit corners can exceed 32 bits.
long long side(const qint32* box, int axis)
{
    return (long long)box[2 + axis] - box[axis] + 1;
}

bool checkPart(const Part& part, int index, const QSize& limit, qint64 fileSize,
               KvFloatReadProblem& problem)
{
    const QString damaged = QStringLiteral("damaged header in part %1").arg(index);
    if (!part.hasData || !part.hasDisplay || part.linesPerChunk == 0)
        return problem.set(KvFloatReadStatus::Damaged, damaged);
    for (const qint32* box : {part.display, part.data}) {
        const long long w = side(box, 0), h = side(box, 1);
        if (w < 1 || h < 1)
            return problem.set(KvFloatReadStatus::Damaged, damaged);
        if (w > limit.width() || h > limit.height())
            return problem.set(KvFloatReadStatus::TooLarge,
                               kvTooLargeReason(w, h, limit.width(), limit.height()));
    }
    // Each chunk has an eight-byte entry in the offset table.
    long long chunks = 0;
    const long long w = side(part.data, 0), h = side(part.data, 1);
    if (part.tiled) {
        if (part.tileWidth < 1 || part.tileHeight < 1)
            return problem.set(KvFloatReadStatus::Damaged, damaged);
        // Both divisions round up, since a partly filled tile is still a chunk: a width of 100
        // with tiles 32 wide takes 131 / 32 = 4 columns. Only tiles at full resolution are
        // counted.
        chunks = ((w + part.tileWidth - 1) / part.tileWidth)
            * ((h + part.tileHeight - 1) / part.tileHeight);
    } else {
        // Rounded up as well: 100 rows at 16 per chunk make 115 / 16 = 7 chunks.
        chunks = (h + part.linesPerChunk - 1) / part.linesPerChunk;
    }
    // The stored count can only raise the computed one, so a small or negative value does not
    // weaken the check.
    if (part.chunkCount >= 0)
        chunks = qMax(chunks, (long long)part.chunkCount);
    if (chunks * 8 > fileSize)
        return problem.set(KvFloatReadStatus::Damaged,
                           QStringLiteral("the file ends early in part %1").arg(index));
    return true;
}

} // namespace

namespace {

// Headers are small; one that does not fit in the first 16 MB is not one of
// a file we want. The walk starts on the first 64 KB and looks further
// only when the headers go on.
constexpr qint64 kFirstLook = 64 << 10;
constexpr qint64 kLongestLook = 16 << 20;

bool scanBytes(const QByteArray& bytes, qint64 fileSize, const QSize& limit, bool& ranOut,
               KvFloatReadProblem& problem);

} // namespace

// Each round scans again from the first byte with four times the bytes: 64 KB, 256 KB, 1 MB, 4 MB,
// 16 MB. Peeking leaves the device's position alone, so OpenEXR can read from the same place
// afterwards.
bool kvExrScanHeaders(QIODevice& device, const QSize& limit, KvFloatReadProblem& problem)
{
    const qint64 fileSize = device.size();
    for (qint64 look = kFirstLook;; look *= 4) {
        const QByteArray bytes = device.peek(qMin(fileSize, qMin(look, kLongestLook)));
        bool ranOut = false;
        if (scanBytes(bytes, fileSize, limit, ranOut, problem))
            return true;
        // More bytes can help only if the scan ran out and this look was shorter than both the
        // file and the 16 MB cap. A 100 KB file is seen whole on the second look, and running out
        // there is final.
        if (!ranOut || bytes.size() >= qMin(fileSize, kLongestLook))
            return false;
    }
}

namespace {

bool scanBytes(const QByteArray& bytes, qint64 fileSize, const QSize& limit, bool& ranOut,
               KvFloatReadProblem& problem)
{
    Scanner in(bytes);
    // Hands the scanner's state to the caller on every return below, so no exit can forget it.
    const auto ended = qScopeGuard([&] { ranOut = in.ranOut(); });
    quint32 magic = 0, version = 0;
    if (!in.u32(magic) || !in.u32(version) || magic != 20000630u)
        return problem.set(KvFloatReadStatus::Damaged, QStringLiteral("not an OpenEXR file"));
    const bool multiPart = version & kMultiPartFlag;
    const int maxName = (version & kLongNamesFlag) ? 255 : 31;
    const QString early = QStringLiteral("the file ends early");
    for (int index = 0; index < kMaxParts; ++index) {
        Part part;
        // The version's tiled flag counts only for a single-part file; in a multi-part file each
        // part's "type" attribute decides.
        part.tiled = !multiPart && (version & kTiledFlag);
        QByteArray name;
        for (;;) {
            if (!in.name(name, maxName)
                || (!name.isEmpty() && !readAttribute(in, name, maxName, part)))
                return problem.set(KvFloatReadStatus::Damaged,
                                   in.ranOut() ? early : QStringLiteral("damaged header"));
            if (name.isEmpty())
                break;
        }
        if (!checkPart(part, index, limit, fileSize, problem))
            return false;
        if (!multiPart)
            return true;
        // An empty header ends the list of parts.
        const qint64 at = in.pos();
        // If the bytes stop exactly at the end of a header, the loop goes on, the next name() runs
        // out, and the caller takes a longer look.
        if (bytes.size() > at && bytes.at(int(at)) == '\0')
            return true;
    }
    return problem.set(KvFloatReadStatus::Damaged, QStringLiteral("damaged header"));
}

} // namespace
