// KvImageMgr: image files through the safe reader and writer.
#include "kvcore/kvimagemgr.h"

#include "fileio/imagefilewrite.h"
#include "fileio/safeimagereader.h"
#include "kvcore/kvappsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <iterator>

namespace {

// Loads and saves image files through the reader and writer helpers, turning their outcome into a
// result code and a kept error text. Both paths report failure through fail() and clear the text
// on success. Encoding options and remembered folders are not cached: each call goes to the
// settings group named here, so a change takes effect at the next save.
const char settingsGroup[] = "KvImageMgr";

} // namespace

KvImageMgr::KvImageMgr(QObject* parent)
    : QObject(parent),
      m_maxImageSize(KvSafeImageReader::defaultMaxSide, KvSafeImageReader::defaultMaxSide)
{
}

int KvImageMgr::loadImage(const QString& path, QImage& image, int)
{
    KvSafeImageReader reader(path);
    // The limit has to be set before read(), which is where an oversized image is turned down.
    reader.setMaxSize(m_maxImageSize);
    if (!reader.read(image))
        return fail(ReadFailed, reader.errorString());
    m_lastError.clear();
    return Ok;
}

int KvImageMgr::saveImage(const QString& path, const QImage& image, int quality, int permissions)
{
    if (image.isNull())
        return fail(NullImage, QStringLiteral("cannot write '%1': no image to write").arg(path));
    // Only the text after the last dot counts, in lower case to match Qt's format names:
    // "Photo.JPG" gives "jpg". A name without a suffix is refused before anything is written.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return fail(
            UnknownFormat,
            QStringLiteral("cannot write '%1': no image format has that extension").arg(path));
    KvImageWriteOptions options = writeOptions();
    // Any negative quality keeps the stored one; 0 is a real quality and replaces it.
    if (quality >= 0)
        options.quality = quality;

    QString error;
    if (!kvWriteImageFile(path, image, format, options, &error, permissions))
        return fail(WriteFailed, error);
    m_lastError.clear();
    return Ok;
}

// Returns `result` unchanged so that a caller can record, log and return the failure in one
// statement.
int KvImageMgr::fail(int result, const QString& error)
{
    m_lastError = error;
    qWarning("KvImageMgr: %s", qUtf8Printable(error));
    return result;
}

QSize KvImageMgr::imageFileSize(const QString& path)
{
    // Uses a reader of its own, so neither maxImageSize() nor lastError() plays a part.
    return KvSafeImageReader(path).headerSize();
}

KvImageWriteOptions KvImageMgr::writeOptions() const
{
    const KvAppSettings stored{QLatin1String(settingsGroup)};
    KvImageWriteOptions options;
    // The file can be edited by hand, so numbers are forced into range: a stored -5 becomes 0. A
    // missing SaveQuality gives 95.
    options.quality = qBound(
        0, stored.getIntValue(QStringLiteral("SaveQuality"), defaultJpgQuality), kImageQualityMax);
    options.pngCompression = qBound(
        0, stored.getIntValue(QStringLiteral("PngCompression"), options.pngCompression),
        kPngCompressionMax);
    const int tiff = stored.getIntValue(QStringLiteral("TiffCompression"),
                                        int(options.tiffCompression));
    // An unknown number keeps the default instead of being clamped, because the nearest valid
    // number would name an unrelated compression. The table of names must therefore have one entry
    // for each enumerator.
    if (tiff >= 0 && tiff < int(std::size(kTiffCompressionNames)))
        options.tiffCompression = KvImageWriteOptions::Tiff(tiff);
    return options;
}

bool KvImageMgr::setWriteOptions(const KvImageWriteOptions& options)
{
    KvAppSettings stored{QLatin1String(settingsGroup)};
    // The chain stops at the first failed write: later keys are not tried, and earlier ones keep
    // their new values.
    return stored.setIntValue(QStringLiteral("SaveQuality"), options.quality)
        && stored.setIntValue(QStringLiteral("PngCompression"), options.pngCompression)
        && stored.setIntValue(QStringLiteral("TiffCompression"), int(options.tiffCompression));
}

QString KvImageMgr::rememberedFolder(const char* key) const
{
    // The home folder stands in only while the key is absent; a stored empty string is returned as
    // it is.
    return KvAppSettings(QLatin1String(settingsGroup))
        .getStringValue(QLatin1String(key), QDir::homePath());
}

void KvImageMgr::rememberFolder(const char* key, const QString& folder)
{
    KvAppSettings(QLatin1String(settingsGroup)).setStringValue(QLatin1String(key), folder);
}

QString KvImageMgr::getImageOpenPath() const
{
    return rememberedFolder("OpenPath");
}

void KvImageMgr::setImageOpenPath(const QString& folder)
{
    rememberFolder("OpenPath", folder);
}

QString KvImageMgr::getImageSavePath() const
{
    return rememberedFolder("SavePath");
}

void KvImageMgr::setImageSavePath(const QString& folder)
{
    rememberFolder("SavePath", folder);
}
