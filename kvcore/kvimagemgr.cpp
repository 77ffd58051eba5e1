// KvImageMgr: image files through QImageReader/QImageWriter, written
// atomically through QSaveFile.
#include "kvcore/kvimagemgr.h"

#include "kvcore/kvappsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace {

const char settingsGroup[] = "KvImageMgr";

} // namespace

KvImageMgr::KvImageMgr(QObject* parent) : QObject(parent) { }

int KvImageMgr::loadImage(const QString& path, QImage& image, int)
{
    QImageReader reader(path);
    QImage read;
    if (!reader.read(&read)) {
        qWarning("KvImageMgr: cannot read %s: %s", qUtf8Printable(path),
                 qUtf8Printable(reader.errorString()));
        return ReadFailed;
    }
    image = read;
    return Ok;
}

int KvImageMgr::saveImage(const QString& path, const QImage& image, int quality)
{
    if (image.isNull()) {
        qWarning("KvImageMgr: no image to write to %s", qUtf8Printable(path));
        return NullImage;
    }
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        qWarning("KvImageMgr: no image format for the name %s", qUtf8Printable(path));
        return UnknownFormat;
    }
    if (quality < 0 && (format == "jpg" || format == "jpeg"))
        quality = defaultJpgQuality;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("KvImageMgr: cannot write %s: %s", qUtf8Printable(path),
                 qUtf8Printable(file.errorString()));
        return WriteFailed;
    }
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        qWarning("KvImageMgr: cannot write %s: %s", qUtf8Printable(path),
                 qUtf8Printable(writer.errorString()));
        file.cancelWriting();
        return WriteFailed;
    }
    if (!file.commit()) {
        qWarning("KvImageMgr: cannot write %s: %s", qUtf8Printable(path),
                 qUtf8Printable(file.errorString()));
        return WriteFailed;
    }
    return Ok;
}

QSize KvImageMgr::imageFileSize(const QString& path)
{
    QImageReader reader(path);
    return reader.canRead() ? reader.size() : QSize();
}

QString KvImageMgr::rememberedFolder(const char* key) const
{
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
