// kvWriteImageFile: our PNG encoder or QImageWriter, on a KvSafeFileWriter.
#include "fileio/imagefilewrite.h"

#include "fileio/builtinimageformats.h"
#include "fileio/pngencoder.h"
#include "fileio/safefilewriter.h"
#include "fileio/tiffdeflatewriter.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <new>

namespace {

// Qt's icon writer scales anything larger down to 256 pixels without a word.
constexpr int kIconMaxSide = 256;

// Deflate's level in TIFF files, PNG's default: smaller than LZW in about its time.
constexpr int kTiffDeflateLevel = 4;

// The TIFF writer's own compression values.
constexpr int kTiffNoCompression = 0;
// Also what a Deflate request falls back to when kvTiffDeflateTakes refuses the image.
constexpr int kTiffLzw = 1;

const QString kNoMemory = QStringLiteral("not enough memory");

// Returns an empty string when the format can hold the image. `format` must already be in lower
// case, as the comparison is exact. Each side is checked by itself: 256 x 256 passes, 257 x 10
// does not.
QString formatProblem(const QImage& image, const QByteArray& format)
{
    if ((format == "ico" || format == "cur")
        && (image.width() > kIconMaxSide || image.height() > kIconMaxSide))
        return QStringLiteral("an icon can be at most %1 x %1 pixels; the image is %2 x %3")
            .arg(kIconMaxSide)
            .arg(image.width())
            .arg(image.height());
    return QString();
}

bool writeBytes(QIODevice& device, const QByteArray& bytes, QString& reason)
{
    // Empty bytes mean that the encoder gave nothing, which is reported as lack of memory. Without
    // this test, writing 0 of 0 bytes would pass as success below.
    if (bytes.isEmpty()) {
        reason = kNoMemory;
        return false;
    }
    // A short write counts as a failure, not only the -1 of a device error.
    if (device.write(bytes) == bytes.size())
        return true;
    reason = device.errorString();
    return false;
}

bool writeWithQt(QIODevice& device, const QImage& image, const QByteArray& format,
                 const KvImageWriteOptions& options, QString& reason)
{
    QImageWriter writer(&device, format);
    if (format == "jpg" || format == "jpeg" || format == "webp")
        writer.setQuality(options.quality);
    // Deflate is not passed to Qt's writer: any setting but None becomes LZW here, which is how an
    // image that kvTiffDeflateTakes refused still gets compressed.
    if (format == "tif" || format == "tiff")
        writer.setCompression(options.tiffCompression == KvImageWriteOptions::Tiff::None
                                  ? kTiffNoCompression
                                  : kTiffLzw);
    if (writer.write(image))
        return true;
    reason = writer.errorString();
    return false;
}

} // namespace

// Picks the encoder by format, then by whether that encoder takes the image; Qt's writer gets the
// rest. A failure may leave part of the data on the device, so the caller has to discard it.
bool kvWriteImage(QIODevice& device, const QImage& image, const QByteArray& givenFormat,
                  const KvImageWriteOptions& options, QString& reason)
{
    // The comparisons below and in writeWithQt are exact, so "PNG" has to become "png" first.
    const QByteArray format = givenFormat.toLower();
    try {
        if (format == "png" && kvPngEncoderTakes(image))
            return kvWritePng(device, image, options.pngCompression, reason);
        if ((format == "tif" || format == "tiff")
            && options.tiffCompression == KvImageWriteOptions::Tiff::Deflate
            && kvTiffDeflateTakes(image))
            return writeBytes(device, kvEncodeTiffDeflate(image, kTiffDeflateLevel), reason);
        return writeWithQt(device, image, format, options, reason);
    } catch (const std::bad_alloc&) {
        // Running out of memory while encoding becomes an ordinary failure, so callers need no
        // handler of their own.
        reason = kNoMemory;
        return false;
    }
}

std::unique_ptr<KvSafeFileWriter> kvStartImageFile(const QString& path, const QImage& image,
                                                   const QByteArray& format,
                                                   const KvImageWriteOptions& options,
                                                   QString* error, int permissions)
{
    // Checked before the writer exists, so a refused image leaves the disk untouched.
    const QString problem = formatProblem(image, format.toLower());
    if (!problem.isEmpty()) {
        if (error)
            *error = QStringLiteral("cannot write '%1': %2").arg(path, problem);
        return nullptr;
    }
    auto file = std::make_unique<KvSafeFileWriter>(path);
    file->setPermissions(permissions);
    QString reason;
    if (file->open()) {
        QString writeReason;
        // A failed device write is the real reason; the writer only saw -1.
        if (kvWriteImage(*file, image, format, options, writeReason) && !file->failed())
            return file;
        // Only an encoder's failure is worded here. When the device failed, `reason` stays empty
        // and the writer's own text is taken below, as it is when open() fails.
        if (!file->failed())
            reason = QStringLiteral("cannot write '%1': %2").arg(path, writeReason);
        file->cancelWriting();
    }
    // This reads the text after cancelWriting(), so the writer must keep its error through the
    // cancel.
    if (reason.isEmpty())
        reason = file->errorString();
    if (error)
        *error = reason;
    return nullptr;
}

bool kvFinishImageFile(KvSafeFileWriter& file, QString* error)
{
    if (file.commit())
        return true;
    // Taken before the cancel below, which gives up the temporary file; the caller still owns the
    // writer itself.
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

bool kvWriteImageFile(const QString& path, const QImage& image, const QByteArray& format,
                      const KvImageWriteOptions& options, QString* error, int permissions)
{
    const std::unique_ptr<KvSafeFileWriter> file = kvStartImageFile(path, image, format, options,
                                                                    error, permissions);
    // A null file means the first step has already set `error`, and the second is skipped.
    return file && kvFinishImageFile(*file, error);
}

bool kvWriteImageFile(const QString& path, const QImage& image, const QByteArray& format,
                      int quality, QString* error, int permissions)
{
    KvImageWriteOptions options;
    // 0 is a real quality, so only negative values keep the default of 95.
    if (quality >= 0)
        options.quality = quality;
    return kvWriteImageFile(path, image, format, options, error, permissions);
}

QByteArray kvImageFormatForPath(const QString& path)
{
    // Only the part after the last dot counts: "shot.v2.PNG" gives "png".
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (kvIsBuiltinImageFormat(suffix))
        return suffix;
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}
