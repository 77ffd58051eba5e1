// PNG chunks: checksummed with libdeflate's CRC-32, the profile deflated.
#include "fileio/pngchunks.h"

#include <QColorSpace>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <libdeflate.h>

namespace {

constexpr int kMaxKeyword = 79;

void appendUint32(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// Latin-1 conversion puts a substitute for characters it lacks, so only a key that survives the
// round trip passes: "é" does, "€" does not. Once it passes, its UTF-16 length is also its byte
// count, which makes the limit of 79 exact.
bool fitsKeyword(const QString& key)
{
    return !key.isEmpty() && key.size() <= kMaxKeyword && !key.contains(QChar(0))
        && QString::fromLatin1(key.toLatin1()) == key;
}

void appendResolution(QByteArray& out, const QImage& image)
{
    // One axis set is enough for the chunk; the other is then written as 0. The clamp keeps a
    // negative value from wrapping to a huge unsigned one.
    if (image.dotsPerMeterX() <= 0 && image.dotsPerMeterY() <= 0)
        return;
    char phys[9];
    qToBigEndian(uint32_t(std::max(image.dotsPerMeterX(), 0)), phys);
    qToBigEndian(uint32_t(std::max(image.dotsPerMeterY(), 0)), phys + 4);
    phys[8] = 1; // per metre
    kvAppendPngChunk(out, "pHYs", phys, sizeof phys);
}

// True also when there is no profile to write; false only when the compressor cannot be made or
// gives no output.
bool appendProfile(QByteArray& out, const QImage& image)
{
    if (!image.colorSpace().isValid())
        return true;
    const QByteArray profile = image.colorSpace().iccProfile();
    if (profile.isEmpty())
        return true;
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
    if (!compressor)
        return false;
    QByteArray data("ICC profile");
    data.append('\0').append('\0'); // name's end, deflate
    // The buffer is grown to the worst case first, then cut to the real size. The stream starts at
    // 13: 11 bytes of name, its NUL and the method byte.
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size_t(profile.size()));
    const int start = data.size();
    data.resize(start + int(bound));
    const size_t size = libdeflate_zlib_compress(
        compressor, profile.constData(), size_t(profile.size()), data.data() + start, bound);
    libdeflate_free_compressor(compressor);
    if (size == 0)
        return false;
    data.truncate(start + int(size));
    kvAppendPngChunk(out, "iCCP", data.constData(), size_t(data.size()));
    return true;
}

void appendText(QByteArray& out, const QString& key, const QString& value)
{
    // The key is converted unchecked, so kvPngTextKeysFit must have accepted the image beforehand.
    QByteArray data = key.toLatin1();
    data.append('\0');
    const QByteArray latin1 = value.toLatin1();
    // A value with a NUL takes the iTXt path too, even when Latin-1 holds all of it.
    if (QString::fromLatin1(latin1) == value && !latin1.contains('\0')) {
        data.append(latin1);
        kvAppendPngChunk(out, "tEXt", data.constData(), size_t(data.size()));
        return;
    }
    // Not compressed, no language, no translated keyword.
    data.append('\0').append('\0').append('\0').append('\0');
    data.append(value.toUtf8());
    kvAppendPngChunk(out, "iTXt", data.constData(), size_t(data.size()));
}

} // namespace

void kvAppendPngChunk(QByteArray& out, const char type[4], const char* data, size_t size)
{
    appendUint32(out, uint32_t(size));
    // An offset, not a pointer, since the appends may move the buffer. The checksum covers type
    // and data but not the length: an empty IEND is 12 bytes, 4 of them checksummed.
    const int start = out.size();
    out.append(type, 4);
    // `data` may be null when `size` is 0, as for IEND.
    if (size > 0)
        out.append(data, int(size));
    appendUint32(out, uint32_t(libdeflate_crc32(0, out.constData() + start, size + 4)));
}

bool kvPngTextKeysFit(const QImage& image)
{
    const QStringList keys = image.textKeys();
    return std::all_of(keys.begin(), keys.end(), fitsKeyword);
}

bool kvAppendPngMetadata(QByteArray& out, const QImage& image)
{
    appendResolution(out, image);
    // On failure `out` may already hold the pHYs chunk, so the caller has to discard it.
    if (!appendProfile(out, image))
        return false;
    for (const QString& key : image.textKeys())
        appendText(out, key, image.text(key));
    return true;
}
