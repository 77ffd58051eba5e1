// kvEncodeTiffDeflate: strips first, the directory and its arrays after.
#include "fileio/tiffdeflatewriter.h"

#include "fileio/bytechannels.h"

#include <QColorSpace>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <vector>

namespace {

// Turns a QImage into a complete little-endian TIFF held in memory, its pixels split into strips
// that are differenced and then zlib-compressed. The public encoder first asks kvTiffDeflateTakes,
// then encode() runs packRow over each strip, compresses it and appends it to a TiffBytes buffer.
// Offsets and sizes are known only once the data is written, so they are gathered along the way,
// and the directory comes last, with its position patched into the header. An empty result stands
// for every refusal or failure.
enum FieldType : uint16_t { Short = 3, Long = 4, Rational = 5, Undefined = 7 };

// Uncompressed bytes per strip: small enough to keep buffers small, large
// enough for deflate to find its matches.
constexpr size_t kStripBytes = size_t(1) << 18;

// Row `y` as stored: samples in order, each less the one to its left.
void packRow(const QImage& image, int y, int samples, uint8_t* out)
{
    const int w = image.width();
    if (samples == 1) {
        std::memcpy(out, image.constScanLine(y), size_t(w));
    } else {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            uint8_t* p = out + size_t(x) * size_t(samples);
            p[0] = uint8_t(qRed(row[x]));
            p[1] = uint8_t(qGreen(row[x]));
            p[2] = uint8_t(qBlue(row[x]));
            if (samples == 4)
                p[3] = uint8_t(qAlpha(row[x]));
        }
    }
    // Runs from the end of the row so that the left neighbour still holds its original value:
    // greys 10, 12, 15 become 10, 2, 3, where a forward pass would give 10, 2, 13. Differences
    // wrap modulo 256, and the first pixel stays as it is. A row one pixel wide skips the loop.
    for (size_t i = size_t(w) * size_t(samples) - 1; i >= size_t(samples); --i)
        out[i] = uint8_t(out[i] - out[i - size_t(samples)]);
}

struct CompressorFree
{
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// The file as it grows: little-endian values appended or patched.
class TiffBytes
{
public:
    void u16(uint16_t v) { append(&v, 2); }
    void u32(uint32_t v) { append(&v, 4); }
    void bytes(const void* data, size_t size)
    {
        const char* p = static_cast<const char*>(data);
        m_out.append(p, int(size));
    }
    // TIFF wants offsets on even bytes. The padding byte is added after a block's size has been
    // recorded, so it never counts as data.
    void align()
    {
        if (m_out.size() & 1)
            m_out.append('\0');
    }
    uint32_t size() const { return uint32_t(m_out.size()); }
    // Overwrites four bytes already appended; `at` must lie at least four bytes before the end.
    void patch32(uint32_t at, uint32_t v) { qToLittleEndian(v, m_out.data() + at); }
    QByteArray take() { return std::move(m_out); }

private:
    // `size` must equal sizeof(T), at most the four bytes of `le`.
    template <typename T> void append(const T* v, size_t size)
    {
        char le[4];
        qToLittleEndian(*v, le);
        m_out.append(le, int(size));
    }
    QByteArray m_out;
};

// One directory entry, twelve bytes once written.
struct Entry
{
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value; // the value itself, or the offset of the values
};

// The resolution as Qt's writer gives it: per centimetre when whole, else
// whole dots per inch.
void resolution(const QImage& image, uint32_t& x, uint32_t& y, uint16_t& unit)
{
    const int dx = image.dotsPerMeterX();
    const int dy = image.dotsPerMeterY();
    // One unit serves both axes, so both must divide evenly. 11800 dots per metre on each gives
    // 118 per centimetre; 11811 gives 300 per inch.
    const bool perCm = dx % 100 == 0 && dy % 100 == 0;
    unit = perCm ? 3 : 2;
    x = uint32_t(std::max(perCm ? dx / 100 : image.logicalDpiX(), 0));
    y = uint32_t(std::max(perCm ? dy / 100 : image.logicalDpiY(), 0));
}

QByteArray encode(const QImage& image, int level)
{
    const int samples = kvByteChannels(image.format());
    const size_t rowBytes = size_t(image.width()) * size_t(samples);
    // A row of 1000 four-byte pixels takes 4000 bytes, so 262144 / 4000 gives 65 rows; a height of
    // 150 then makes strips of 65, 65 and 20. A row longer than kStripBytes still gets a strip to
    // itself. The division relies on the caller having ruled out null images and zero channels.
    const int rowsPerStrip = int(
        std::clamp<size_t>(kStripBytes / rowBytes, 1, size_t(image.height())));
    std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(std::clamp(level, 1, 9)));
    if (!compressor)
        return QByteArray();

    TiffBytes out;
    out.bytes("II*\0", 4);
    out.u32(0); // the directory's offset, patched at the end
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> counts;
    std::vector<uint8_t> strip(rowBytes * size_t(rowsPerStrip));
    // Sized for the worst case of a full strip, so one buffer serves each strip in turn.
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor.get(), strip.size()));
    for (int y = 0; y < image.height(); y += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, image.height() - y);
        for (int r = 0; r < rows; ++r)
            packRow(image, y + r, samples, strip.data() + size_t(r) * rowBytes);
        const size_t size = libdeflate_zlib_compress(
            compressor.get(), strip.data(), rowBytes * size_t(rows), packed.data(), packed.size());
        // libdeflate returns 0 when the output does not fit.
        if (size == 0)
            return QByteArray();
        // Taken before the bytes are appended, so it is where the strip starts; the first is 8,
        // just past the header.
        offsets.push_back(out.size());
        counts.push_back(uint32_t(size));
        out.bytes(packed.data(), size);
        out.align();
    }

    // The arrays the directory points to.
    const auto arrayOf = [&out](const std::vector<uint32_t>& values) {
        const uint32_t at = out.size();
        for (uint32_t v : values)
            out.u32(v);
        return at;
    };
    // A single value fits in the entry itself, so an array is written only for two or more strips.
    // There is at least one strip, as the height is not zero.
    const uint32_t offsetsAt = offsets.size() > 1 ? arrayOf(offsets) : offsets[0];
    const uint32_t countsAt = counts.size() > 1 ? arrayOf(counts) : counts[0];
    // With one sample this is the bit depth itself; three or four 16-bit values outgrow the
    // entry's four bytes, so it becomes their offset.
    uint32_t bitsAt = 8;
    if (samples > 2) {
        bitsAt = out.size();
        for (int s = 0; s < samples; ++s)
            out.u16(8);
    }
    uint32_t xRes = 0, yRes = 0;
    uint16_t unit = 0;
    resolution(image, xRes, yRes, unit);
    // Two fractions of eight bytes each, numerator before denominator, which is why the vertical
    // one is found at resolutionAt + 8.
    const uint32_t resolutionAt = arrayOf({xRes, 1, yRes, 1});
    const QByteArray profile = image.colorSpace().isValid() ? image.colorSpace().iccProfile()
                                                            : QByteArray();
    const uint32_t profileAt = out.size();
    out.bytes(profile.constData(), size_t(profile.size()));
    out.align();

    // TIFF requires ascending tags; the optional entries below have higher numbers, so appending
    // them keeps the order.
    std::vector<Entry> entries = {
        {256, Long, 1, uint32_t(image.width())},
        {257, Long, 1, uint32_t(image.height())},
        {258, Short, uint32_t(samples), bitsAt},
        {259, Short, 1, 8}, // Deflate
        {262, Short, 1, samples == 1 ? 1u : 2u}, // black is zero, RGB
        {273, Long, uint32_t(offsets.size()), offsetsAt},
        {277, Short, 1, uint32_t(samples)},
        {278, Long, 1, uint32_t(rowsPerStrip)},
        {279, Long, uint32_t(counts.size()), countsAt},
        {282, Rational, 1, resolutionAt},
        {283, Rational, 1, resolutionAt + 8},
        {284, Short, 1, 1}, // samples interleaved
        {296, Short, 1, unit},
        {317, Short, 1, 2}, // horizontal differencing
    };
    if (samples == 4)
        entries.push_back({338, Short, 1, 2}); // unassociated alpha
    if (!profile.isEmpty())
        entries.push_back({34675, Undefined, uint32_t(profile.size()), profileAt});

    const uint32_t directoryAt = out.size();
    out.patch32(4, directoryAt);
    out.u16(uint16_t(entries.size()));
    for (const Entry& e : entries) {
        out.u16(e.tag);
        out.u16(e.type);
        out.u32(e.count);
        // A lone 16-bit value fills the first half of the four-byte field, and zeros fill the
        // rest.
        if (e.type == Short && e.count == 1) {
            out.u16(uint16_t(e.value));
            out.u16(0);
        } else {
            out.u32(e.value);
        }
    }
    out.u32(0); // no next directory
    return out.take();
}

} // namespace

bool kvTiffDeflateTakes(const QImage& image)
{
    // Also guards encode(), which divides by the row size and reads the first strip's offset.
    return !image.isNull() && kvByteChannels(image.format()) > 0;
}

QByteArray kvEncodeTiffDeflate(const QImage& image, int level)
{
    if (!kvTiffDeflateTakes(image))
        return QByteArray();
    try {
        return encode(image, level);
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
}
