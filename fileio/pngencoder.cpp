// kvEncodePng: rows packed and filtered here, one deflate call for the data.
#include "fileio/pngencoder.h"

#include "fileio/bytechannels.h"
#include "fileio/codecbuffers.h"
#include "fileio/pngchunks.h"
#include "fileio/pngrowfilter.h"

#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <vector>

namespace {

// The signature and the chunk layout of the format.
const char kSignature[] = "\x89PNG\r\n\x1a\n";
enum ColourType : uint8_t { Grey = 0, Rgb = 2, Rgba = 6 };

// The channels of one packed pixel; a premultiplied image is written as
// ARGB32, as Qt's writer does.
int channelsOf(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied ? 4 : kvByteChannels(format);
}

// Row `y` of `image` as the file's bytes: R G B (A) or grey.
void packRow(const QImage& image, int y, int channels, uint8_t* out)
{
    if (channels == 1) {
        std::memcpy(out, image.constScanLine(y), size_t(image.width()));
        return;
    }
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const int width = image.width();
    for (int x = 0; x < width; ++x) {
        const QRgb p = row[x];
        out[0] = uint8_t(qRed(p));
        out[1] = uint8_t(qGreen(p));
        out[2] = uint8_t(qBlue(p));
        if (channels == 4)
            out[3] = uint8_t(qAlpha(p));
        out += channels;
    }
}

// Rows [first, first + count) as the compressor takes them: each row's
// filter byte and its bytes, written to `out`. The first row is filtered as
// if it were the image's first.
void filterRows(const QImage& image, int channels, KvPngRowFilter::Mode mode, int first, int count,
                uint8_t* out)
{
    const size_t rowBytes = size_t(image.width()) * size_t(channels);
    std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(rowBytes), std::vector<uint8_t>(rowBytes)};
    KvPngRowFilter filter(rowBytes, channels, mode);
    for (int i = 0; i < count; ++i, out += rowBytes + 1) {
        std::vector<uint8_t>& current = rows[i & 1];
        packRow(image, first + i, channels, current.data());
        filter.filter(current.data(), i > 0 ? rows[(i + 1) & 1].data() : nullptr, out);
    }
}

size_t filteredBytes(const QImage& image, int channels, int rows)
{
    return size_t(rows) * (size_t(image.width()) * size_t(channels) + 1);
}

void appendFilteredRows(const QImage& image, int channels, KvPngRowFilter::Mode mode, int first,
                        int count, std::vector<uint8_t>& data)
{
    const size_t at = data.size();
    data.resize(at + filteredBytes(image, channels, count));
    filterRows(image, channels, mode, first, count, data.data() + at);
}

struct CompressorFree
{
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// The zlib stream of `size` bytes of `data`, in `out` (grown as needed);
// its size, 0 when it could not be made.
size_t deflate(const uint8_t* data, size_t size, int compression,
               const std::function<uint8_t*(size_t)>& out)
{
    std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(std::clamp(compression, 0, 9)));
    if (!compressor)
        return 0;
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size);
    return libdeflate_zlib_compress(compressor.get(), data, size, out(bound), bound);
}

size_t deflatedSize(const std::vector<uint8_t>& data, int compression)
{
    std::vector<uint8_t> out;
    return deflate(data.data(), data.size(), compression, [&out](size_t bound) {
        out.resize(bound);
        return out.data();
    });
}

// How the image data is best written, chosen on a few bands of rows spread
// over the image, compressed quickly each way. Filtered rows deflate faster
// than plain ones, so no filtering must win clearly to be chosen; data that
// barely compresses (noise) is stored, since deflating it costs the most
// time of all for a per cent or two.
constexpr int kSampleBands = 8;
constexpr int kSampleRows = 8;
constexpr double kPlainMargin = 0.98;
constexpr double kStoreAbove = 0.98;

struct Plan
{
    KvPngRowFilter::Mode mode = KvPngRowFilter::Unfiltered;
    bool store = false;
};

Plan plan(const QImage& image, int channels)
{
    const KvPngRowFilter::Mode modes[] = {KvPngRowFilter::Sub, KvPngRowFilter::Unfiltered,
                                          KvPngRowFilter::Adaptive};
    std::vector<uint8_t> samples[3];
    const int rows = std::min(kSampleRows, image.height());
    const int bands = std::min(kSampleBands, image.height() / rows);
    for (int band = 0; band < bands; ++band) {
        const int first = (image.height() - rows) * band / std::max(bands - 1, 1);
        for (int m = 0; m < 3; ++m)
            appendFilteredRows(image, channels, modes[m], first, rows, samples[m]);
    }
    double sizes[3];
    for (int m = 0; m < 3; ++m)
        sizes[m] = double(deflatedSize(samples[m], 1));
    const double smallest = *std::min_element(sizes, sizes + 3);
    sizes[1] /= kPlainMargin;
    Plan p;
    p.store = smallest >= kStoreAbove * double(samples[1].size());
    p.mode = p.store ? KvPngRowFilter::Unfiltered
                     : modes[std::min_element(sizes, sizes + 3) - sizes];
    return p;
}

QByteArray header(const QImage& image, int channels)
{
    char ihdr[13];
    qToBigEndian(uint32_t(image.width()), ihdr);
    qToBigEndian(uint32_t(image.height()), ihdr + 4);
    ihdr[8] = 8; // bits per sample
    ihdr[9] = char(channels == 1 ? Grey : channels == 3 ? Rgb : Rgba);
    ihdr[10] = ihdr[11] = ihdr[12] = 0; // deflate, adaptive filters, no interlace
    QByteArray out(kSignature, 8);
    kvAppendPngChunk(out, "IHDR", ihdr, sizeof ihdr);
    if (!kvAppendPngMetadata(out, image))
        return QByteArray();
    return out;
}

// Chunks larger than this are split; readers take any size, this keeps
// each under the format's 2^31 limit and the buffers small.
constexpr size_t kIdatBytes = size_t(1) << 20;

// The compressed image data, in the Stream buffer; its size, 0 when it
// could not be made.
size_t imageStream(const QImage& image, int channels, int compression, KvCodecBuffers& buffers)
{
    const Plan p = compression > 0 ? plan(image, channels) : Plan{KvPngRowFilter::Unfiltered, true};
    const size_t size = filteredBytes(image, channels, image.height());
    uint8_t* const rows = buffers.get(KvCodecBuffers::Rows, size);
    filterRows(image, channels, p.mode, 0, image.height(), rows);
    return deflate(rows, size, p.store ? 0 : compression,
                   [&buffers](size_t bound) { return buffers.get(KvCodecBuffers::Stream, bound); });
}

bool encode(QIODevice& device, const QImage& given, int compression, QString& reason)
{
    const QImage image = given.format() == QImage::Format_ARGB32_Premultiplied
        ? given.convertToFormat(QImage::Format_ARGB32)
        : given;
    const int channels = channelsOf(image.format());
    KvCodecBuffers buffers;
    const size_t size = imageStream(image, channels, compression, buffers);
    const char* const stream = reinterpret_cast<const char*>(
        buffers.get(KvCodecBuffers::Stream, size));
    QByteArray out = header(image, channels);
    if (size == 0 || out.isEmpty()) {
        reason = QStringLiteral("not enough memory");
        return false;
    }
    // The data goes out a chunk at a time, never copied whole.
    for (size_t at = 0; at < size; at += kIdatBytes) {
        kvAppendPngChunk(out, "IDAT", stream + at, std::min(kIdatBytes, size - at));
        if (device.write(out) != out.size()) {
            reason = device.errorString();
            return false;
        }
        out.clear();
    }
    kvAppendPngChunk(out, "IEND", nullptr, 0);
    if (device.write(out) == out.size())
        return true;
    reason = device.errorString();
    return false;
}

} // namespace

bool kvPngEncoderTakes(const QImage& image)
{
    return !image.isNull() && channelsOf(image.format()) > 0 && kvPngTextKeysFit(image)
        && image.offset().isNull();
}

bool kvWritePng(QIODevice& device, const QImage& image, int compression, QString& reason)
{
    if (!kvPngEncoderTakes(image)) {
        reason = QStringLiteral("the image is not one the PNG encoder takes");
        return false;
    }
    try {
        return encode(device, image, compression, reason);
    } catch (const std::bad_alloc&) {
        reason = QStringLiteral("not enough memory");
        return false;
    }
}
