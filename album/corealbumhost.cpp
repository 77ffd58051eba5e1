// Host core services for the album: image files through the safe reader and
// writer, kvApp's temporary folder and the "KvRenderAlbum" settings group.
#include "album/corealbumhost.h"

#include "fileio/imagefilewrite.h"
#include "fileio/safeimagereader.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvimagemgr.h"

#include <QImage>

namespace {

const char* const kSettingsGroup = "KvRenderAlbum";

// Null while there is no application object, so callers have to test the result.
KvImageMgr* imageMgr()
{
    return kvApp ? kvApp->getImageMgr() : nullptr;
}

// A failure is told as the image manager tells its own.
int fail(int result, const QString& why, QString* error)
{
    // Logs the reason even when the caller passed no `error`, and hands `result` back so that a
    // caller can report and return in one statement.
    qWarning("KvImageMgr: %s", qUtf8Printable(why));
    if (error)
        *error = why;
    return result;
}

} // namespace

// The manager's presence stands for image file support as a whole, although reading and writing
// here go through the reader and writer directly and not through the manager object.
bool KvCoreAlbumHost::hasImageFiles() const
{
    return imageMgr() != nullptr;
}

int KvCoreAlbumHost::readImage(const QString& path, QImage& image, QString* error) const
{
    KvSafeImageReader reader(path);
    if (reader.read(image))
        return KvImageMgr::Ok;
    return fail(KvImageMgr::ReadFailed, reader.errorString(), error);
}

int KvCoreAlbumHost::writeImage(const QString& path, const QImage& image, int permissions,
                                QString* error) const
{
    // The format comes from the path's name, and a null image or an unknown format is turned away
    // before the file is touched.
    const QByteArray format = kvImageFormatForPath(path);
    if (image.isNull() || format.isEmpty())
        return fail(KvImageMgr::WriteFailed,
                    QStringLiteral("cannot write '%1': no image or no format").arg(path), error);
    // JPG copies at the host's own quality.
    const int quality = format == "jpg" || format == "jpeg" ? KvImageMgr::defaultJpgQuality : -1;
    // Collected locally and not straight into `error`, which may be null, so that fail() has the
    // reason to log in either case.
    QString why;
    if (!kvWriteImageFile(path, image, format, quality, &why, permissions))
        return fail(KvImageMgr::WriteFailed, why, error);
    return KvImageMgr::Ok;
}

QSize KvCoreAlbumHost::imageFileSize(const QString& path) const
{
    return KvImageMgr::imageFileSize(path);
}

QString KvCoreAlbumHost::tempPath() const
{
    return kvApp ? kvApp->getTempPath() : QString();
}

QString KvCoreAlbumHost::tempPathProblem() const
{
    return kvApp ? kvApp->getTempPathProblem() : QString();
}

bool KvCoreAlbumHost::hasSettings() const
{
    return kvApp != nullptr;
}

int KvCoreAlbumHost::readSetting(const QString& key, int defaultValue) const
{
    return KvAppSettings(QString::fromLatin1(kSettingsGroup)).getIntValue(key, defaultValue);
}

// Without an application object the value is dropped silently; hasSettings() tells beforehand
// whether it would be stored.
void KvCoreAlbumHost::writeSetting(const QString& key, int value)
{
    if (kvApp)
        KvAppSettings(QString::fromLatin1(kSettingsGroup)).setIntValue(key, value);
}
