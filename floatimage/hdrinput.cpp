// Radiance HDR input: the header is read line by line within a bound, the
// size checked, then one scan line at a time is decoded into the image.
#include "floatimage/hdrinput.h"

#include <QIODevice>
#include <QList>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxLineLength = 4096;
constexpr int kMaxHeaderBytes = 65536;
constexpr int kMaxRunLengthWidth = 0x7FFF;

// The resolution line: scan lines along the first axis, pixels along the
// second; a sign says from which end each runs.
struct Layout
{
    bool rowsAreY = true; // scan lines are rows (Y first), not columns
    bool firstFromStart = true; // -Y: from the top; +X: from the left
    bool secondFromStart = true;
    int scanLines = 0;
    int scanLength = 0;

    QSize size() const
    {
        return rowsAreY ? QSize(scanLength, scanLines) : QSize(scanLines, scanLength);
    }
};

// Reads through a buffer, remembering whether the data ran out.
class Input
{
public:
    explicit Input(QIODevice& device) : m_device(device) { }

    bool readLine(QByteArray& line)
    {
        line = m_device.readLine(kMaxLineLength + 1);
        m_used += line.size();
        if (!line.endsWith('\n'))
            return false;
        line.chop(1);
        return m_used <= kMaxHeaderBytes;
    }
    bool read(uchar* to, int n)
    {
        if (m_device.read(reinterpret_cast<char*>(to), n) != n) {
            m_ended = true;
            return false;
        }
        return true;
    }
    int byte()
    {
        uchar b;
        return read(&b, 1) ? b : -1;
    }
    bool ended() const { return m_ended || m_device.atEnd(); }

private:
    QIODevice& m_device;
    qint64 m_used = 0;
    bool m_ended = false;
};

bool parseAxis(const QByteArray& sign, const QByteArray& count, char& axis, bool& fromStart,
               int& value)
{
    if (sign.size() != 2 || (sign[0] != '-' && sign[0] != '+')
        || (sign[1] != 'X' && sign[1] != 'Y'))
        return false;
    bool ok = false;
    value = count.toInt(&ok);
    axis = sign[1];
    // Y grows upwards, so -Y starts at the top; X starts at the left.
    fromStart = (axis == 'Y') == (sign[0] == '-');
    return ok && value > 0;
}

bool parseResolution(const QByteArray& line, Layout& layout)
{
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() != 4)
        return false;
    char first = 0, second = 0;
    if (!parseAxis(parts[0], parts[1], first, layout.firstFromStart, layout.scanLines)
        || !parseAxis(parts[2], parts[3], second, layout.secondFromStart, layout.scanLength)
        || first == second)
        return false;
    layout.rowsAreY = first == 'Y';
    return true;
}

bool readHeader(Input& in, const QSize& limit, Layout& layout, KvFloatReadProblem& problem)
{
    const QString damaged = QStringLiteral("damaged header");
    QByteArray line;
    if (!in.readLine(line) || !kvIsHdr(line))
        return problem.set(KvFloatReadStatus::Damaged, QStringLiteral("not a Radiance HDR file"));
    for (;;) {
        if (!in.readLine(line))
            return problem.set(KvFloatReadStatus::Damaged, damaged);
        if (line.isEmpty())
            break;
        if (line.startsWith("FORMAT=") && line.trimmed() != "FORMAT=32-bit_rle_rgbe")
            return problem.set(KvFloatReadStatus::Unsupported,
                               QStringLiteral("pixels in a format other than RGBE"));
    }
    if (!in.readLine(line) || !parseResolution(line, layout))
        return problem.set(KvFloatReadStatus::Damaged, damaged);
    const QSize size = layout.size();
    if (size.width() > limit.width() || size.height() > limit.height())
        return problem.set(
            KvFloatReadStatus::TooLarge,
            kvTooLargeReason(size.width(), size.height(), limit.width(), limit.height()));
    return true;
}

// One scan line of RGBE quadruples into `line`.
bool readScanLine(Input& in, std::vector<uchar>& line, int length)
{
    uchar* px = line.data();
    if (!in.read(px, 4))
        return false;
    const bool runLength = length >= 8 && length <= kMaxRunLengthWidth && px[0] == 2 && px[1] == 2
        && !(px[2] & 0x80) && ((px[2] << 8) | px[3]) == length;
    if (runLength) {
        // Each component on its own, in runs (count > 128) and literals.
        for (int c = 0; c < 4; ++c) {
            for (int x = 0; x < length;) {
                int count = in.byte();
                if (count <= 0)
                    return false;
                const bool run = count > 128;
                if (run)
                    count -= 128;
                if (x + count > length)
                    return false;
                int value = run ? in.byte() : 0;
                for (int i = 0; i < count; ++i, ++x) {
                    if (!run)
                        value = in.byte();
                    if (value < 0)
                        return false;
                    px[x * 4 + c] = uchar(value);
                }
            }
        }
        return true;
    }
    // Flat pixels, where (1, 1, 1, n) repeats the pixel before, n shifted
    // left by 8 bits more for each such marker in a row.
    int shift = 0;
    for (int x = 0; x < length;) {
        uchar* p = px + x * 4;
        if (x > 0 && !in.read(p, 4))
            return false;
        if (p[0] == 1 && p[1] == 1 && p[2] == 1) {
            if (x == 0 || shift > 16)
                return false;
            const long long count = (long long)p[3] << shift;
            if (x + count > length)
                return false;
            for (long long i = 0; i < count; ++i, ++x)
                std::memcpy(px + x * 4, px + (x - 1) * 4, 4);
            shift += 8;
            continue;
        }
        shift = 0;
        ++x;
    }
    return true;
}

float component(uchar mantissa, uchar exponent)
{
    return exponent == 0 ? 0.0f : std::ldexp(float(mantissa) + 0.5f, int(exponent) - 136);
}

} // namespace

bool kvIsHdr(const QByteArray& start)
{
    return start.startsWith("#?");
}

bool kvHdrReadSize(QIODevice& device, const QSize& limit, QSize& size, KvFloatReadProblem& problem)
{
    Input in(device);
    Layout layout;
    if (!readHeader(in, limit, layout, problem))
        return false;
    size = layout.size();
    return true;
}

bool kvHdrRead(QIODevice& device, const QSize& limit, KvFloatImage& image,
               KvFloatReadProblem& problem)
{
    Input in(device);
    Layout layout;
    if (!readHeader(in, limit, layout, problem))
        return false;
    // Every scan line starts with a whole pixel or a run-length marker of
    // four bytes: a file shorter than that is cut, whatever its size says.
    if (device.bytesAvailable() < qint64(layout.scanLines) * 4)
        return problem.set(KvFloatReadStatus::Damaged, QStringLiteral("the file ends early"));
    KvFloatImage out;
    if (!out.allocate(layout.size().width(), layout.size().height()))
        return problem.set(KvFloatReadStatus::OutOfMemory);
    out.setChannelNames({QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"), QString()});
    std::vector<uchar> line(size_t(layout.scanLength) * 4);
    for (int i = 0; i < layout.scanLines; ++i) {
        if (!readScanLine(in, line, layout.scanLength))
            return problem.set(KvFloatReadStatus::Damaged,
                               in.ended() ? QStringLiteral("the file ends early")
                                          : QStringLiteral("damaged data in scan line %1").arg(i));
        const int a = layout.firstFromStart ? i : layout.scanLines - 1 - i;
        for (int j = 0; j < layout.scanLength; ++j) {
            const int b = layout.secondFromStart ? j : layout.scanLength - 1 - j;
            const uchar* p = line.data() + size_t(j) * 4;
            float* to = layout.rowsAreY ? out.pixel(b, a) : out.pixel(a, b);
            to[0] = component(p[0], p[3]);
            to[1] = component(p[1], p[3]);
            to[2] = component(p[2], p[3]);
            to[3] = 1.0f;
        }
    }
    image = std::move(out);
    return true;
}
