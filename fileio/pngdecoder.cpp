// kvDecodePlainPng: chunks checked, data inflated by libdeflate, rows
// unfiltered into the image's own scan lines.
#include "fileio/pngdecoder.h"

#include "fileio/codecbuffers.h"

#include <QIODevice>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

const char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kMaxKeyword = 79;
// Qt's PNG library drops text chunks beyond these; such files are left to it.
constexpr uint32_t kMaxTextChunk = 1 << 20;
constexpr size_t kMaxTexts = 100;

struct Header
{
    int width = 0;
    int height = 0;
    int channels = 0;
};

// Where one IDAT chunk's bytes lie in the file.
struct DataRange
{
    size_t at;
    size_t size;
};

struct Parsed
{
    Header header;
    std::vector<DataRange> data; // the IDAT chunks, in file order
    size_t dataBytes = 0;
    std::vector<std::pair<QString, QString>> texts;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    bool hasResolution = false;
};

uint32_t be32(const char* p)
{
    return qFromBigEndian<uint32_t>(p);
}

bool parseHeader(const char* d, uint32_t size, Header& h)
{
    if (size != 13)
        return false;
    const uint32_t w = be32(d);
    const uint32_t ht = be32(d + 4);
    const int depth = uint8_t(d[8]);
    const int colour = uint8_t(d[9]);
    h.channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
    if (w == 0 || ht == 0 || w > INT32_MAX || ht > INT32_MAX || depth != 8 || h.channels == 0
        || d[10] != 0 || d[11] != 0 || d[12] != 0)
        return false;
    h.width = int(w);
    h.height = int(ht);
    return true;
}

// A keyword and the bytes after its NUL; false when the keyword is not one
// the format allows.
bool splitKeyword(const char* d, uint32_t size, QString& key, const char*& rest)
{
    const void* nul = std::memchr(d, 0, size);
    const size_t length = nul ? size_t(static_cast<const char*>(nul) - d) : 0;
    if (length == 0 || length > size_t(kMaxKeyword))
        return false;
    key = QString::fromLatin1(d, int(length));
    rest = d + length + 1;
    return true;
}

bool parseText(const char* d, uint32_t size, bool international, Parsed& p)
{
    QString key;
    const char* rest = nullptr;
    if (!splitKeyword(d, size, key, rest))
        return false;
    const char* end = d + size;
    if (!international) {
        p.texts.emplace_back(key, QString::fromLatin1(rest, int(end - rest)));
        return true;
    }
    // Only uncompressed international text: flag, method, language, keyword.
    if (end - rest < 2 || rest[0] != 0)
        return false;
    const char* language = rest + 2;
    const void* nul1 = std::memchr(language, 0, size_t(end - language));
    if (!nul1)
        return false;
    const char* translated = static_cast<const char*>(nul1) + 1;
    const void* nul2 = std::memchr(translated, 0, size_t(end - translated));
    if (!nul2)
        return false;
    const char* text = static_cast<const char*>(nul2) + 1;
    p.texts.emplace_back(key, QString::fromUtf8(text, int(end - text)));
    return true;
}

bool parseChunks(const char* file, size_t fileSize, Parsed& p)
{
    if (fileSize < 8 || std::memcmp(file, kSignature, 8) != 0)
        return false;
    const char* at = file + 8;
    const char* end = file + fileSize;
    bool first = true;
    bool dataEnded = false; // a chunk came after the image data
    while (end - at >= 12) {
        const uint32_t size = be32(at);
        if (size > uint32_t(end - at - 12))
            return false;
        const char* type = at + 4;
        const char* d = at + 8;
        if (uint32_t(libdeflate_crc32(0, type, size + 4)) != be32(d + size))
            return false;
        const QByteArray name(type, 4);
        at = d + size + 4;
        const bool isHeader = name == "IHDR";
        if (first != isHeader)
            return false;
        first = false;
        if (name == "IDAT") {
            if (dataEnded)
                return false;
            if (size > 0)
                p.data.push_back({size_t(d - file), size});
            p.dataBytes += size;
            continue;
        }
        dataEnded = p.dataBytes > 0;
        if (isHeader) {
            if (!parseHeader(d, size, p.header))
                return false;
        } else if (name == "IEND") {
            return p.dataBytes > 0;
        } else if (name == "pHYs") {
            if (size != 9 || p.hasResolution || dataEnded)
                return false;
            p.hasResolution = true;
            if (be32(d) > INT32_MAX || be32(d + 4) > INT32_MAX)
                return false;
            if (d[8] == 1) {
                p.dotsPerMeterX = int(be32(d));
                p.dotsPerMeterY = int(be32(d + 4));
            }
        } else if (name == "tEXt" || name == "iTXt") {
            if (size > kMaxTextChunk || p.texts.size() >= kMaxTexts
                || !parseText(d, size, name == "iTXt", p))
                return false;
        } else if (name != "tIME") {
            return false;
        }
    }
    return false;
}

inline uint8_t paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes row filter `type` in place; `above` is the previous row, unfiltered.
bool unfilter(int type, uint8_t* row, const uint8_t* above, size_t size, size_t bpp)
{
    switch (type) {
    case 0:
        return true;
    case 1:
        for (size_t i = bpp; i < size; ++i)
            row[i] = uint8_t(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < size; ++i)
            row[i] = uint8_t(row[i] + above[i]);
        return true;
    case 3:
        for (size_t i = 0; i < size; ++i)
            row[i] = uint8_t(row[i] + ((unsigned(i >= bpp ? row[i - bpp] : 0) + above[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < size; ++i)
            row[i] = uint8_t(
                row[i]
                + paeth(i >= bpp ? row[i - bpp] : 0, above[i], i >= bpp ? above[i - bpp] : 0));
        return true;
    default:
        return false;
    }
}

void storeRow(const uint8_t* row, int channels, int width, uchar* line, size_t lineBytes)
{
    if (channels == 1) {
        // The padding too: a reused buffer holds an older image's bytes.
        std::memcpy(line, row, size_t(width));
        std::memset(line + width, 0, lineBytes - size_t(width));
        return;
    }
    QRgb* out = reinterpret_cast<QRgb*>(line);
    for (int x = 0; x < width; ++x, row += channels)
        out[x] = qRgba(row[0], row[1], row[2], channels == 4 ? row[3] : 255);
}

// Whether the inflated rows of an RGB file fit at the end of the image's
// own buffer: 4 bytes a pixel there against 3 and a filter byte a row, so
// row y, expanded front to back into its place, never reaches the bytes of
// a row still to come (nor, pixel by pixel, those of its own still to be
// read). The frame then needs no second buffer of its size.
bool rowsFitInImage(const QImage& image, int channels, size_t total)
{
    return channels == 3 && image.bytesPerLine() == qsizetype(image.width()) * 4
        && size_t(image.sizeInBytes()) >= total;
}

struct DecompressorFree
{
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Moves the IDAT chunks' bytes to the start of the file, joined: the
// file's own buffer holds the compressed stream, no second copy of it.
const char* joinData(char* file, const Parsed& p)
{
    size_t to = 0;
    for (const DataRange& range : p.data) {
        std::memmove(file + to, file + range.at, range.size);
        to += range.size;
    }
    return file;
}

// Decodes the file's bytes, which it overwrites.
bool decode(char* file, size_t fileSize, KvCodecBuffers& buffers, QImage& image)
{
    Parsed p;
    if (!parseChunks(file, fileSize, p))
        return false;
    const Header& h = p.header;
    const size_t rowBytes = size_t(h.width) * size_t(h.channels);
    if (rowBytes + 1 > SIZE_MAX / size_t(h.height))
        return false;
    const size_t total = size_t(h.height) * (rowBytes + 1);
    QImage out = KvCodecBuffers::image(h.width, h.height,
                                       h.channels == 1       ? QImage::Format_Grayscale8
                                           : h.channels == 3 ? QImage::Format_RGB32
                                                             : QImage::Format_ARGB32);
    if (out.isNull())
        return false;
    const bool inPlace = rowsFitInImage(out, h.channels, total);
    uint8_t* const raw = inPlace ? out.bits() + (size_t(out.sizeInBytes()) - total)
                                 : buffers.get(KvCodecBuffers::Rows, total);
    std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater
        || libdeflate_zlib_decompress(inflater.get(), joinData(file, p), p.dataBytes, raw, total,
                                      nullptr)
            != LIBDEFLATE_SUCCESS)
        return false;
    // In place, row y's pixels overwrite the row above's bytes: that row is
    // kept aside for the next row's filter.
    std::vector<uint8_t> previous(rowBytes);
    for (int y = 0; y < h.height; ++y) {
        uint8_t* row = raw + size_t(y) * (rowBytes + 1);
        const uint8_t* above = inPlace || y == 0 ? previous.data() : row - rowBytes;
        if (!unfilter(row[0], row + 1, above, rowBytes, size_t(h.channels)))
            return false;
        if (inPlace)
            std::memcpy(previous.data(), row + 1, rowBytes);
        storeRow(row + 1, h.channels, h.width, out.scanLine(y), size_t(out.bytesPerLine()));
    }
    // Each axis as Qt's reader sets it: only a resolution given per metre.
    if (p.dotsPerMeterX > 0)
        out.setDotsPerMeterX(p.dotsPerMeterX);
    if (p.dotsPerMeterY > 0)
        out.setDotsPerMeterY(p.dotsPerMeterY);
    for (const auto& text : p.texts)
        out.setText(text.first, text.second);
    image = std::move(out);
    return true;
}

} // namespace

bool kvDecodePlainPng(const QByteArray& file, QImage& image)
{
    try {
        KvCodecBuffers buffers;
        const size_t size = size_t(file.size());
        char* const copy = reinterpret_cast<char*>(buffers.get(KvCodecBuffers::Stream, size));
        std::memcpy(copy, file.constData(), size);
        return decode(copy, size, buffers, image);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool kvDecodePlainPng(QIODevice& device, QImage& image)
{
    if (device.isSequential())
        return kvDecodePlainPng(device.readAll(), image);
    const qint64 size = device.size() - device.pos();
    if (size <= 0)
        return false;
    try {
        KvCodecBuffers buffers;
        char* const file = reinterpret_cast<char*>(
            buffers.get(KvCodecBuffers::Stream, size_t(size)));
        qint64 read = 0;
        while (read < size) {
            const qint64 n = device.read(file + read, size - read);
            if (n <= 0)
                return false;
            read += n;
        }
        // A file that grew while it was read is left to Qt's reader.
        return device.atEnd() && decode(file, size_t(size), buffers, image);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
