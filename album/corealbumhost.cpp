// Host core services for the album: kvApp's image manager, temporary folder
// and the "KvRenderAlbum" settings group.
#include "album/corealbumhost.h"

#include "kvcore/kvapp.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvimagemgr.h"

namespace {

const char* const kSettingsGroup = "KvRenderAlbum";

KvImageMgr* imageMgr()
{
    return kvApp ? kvApp->getImageMgr() : nullptr;
}

} // namespace

bool KvCoreAlbumHost::hasImageFiles() const
{
    return imageMgr() != nullptr;
}

int KvCoreAlbumHost::loadImage(const QString& path, QImage& image)
{
    KvImageMgr* mgr = imageMgr();
    return mgr ? mgr->loadImage(path, image, -1) : int(KvImageMgr::ReadFailed);
}

int KvCoreAlbumHost::saveImage(const QString& path, const QImage& image, int permissions)
{
    KvImageMgr* mgr = imageMgr();
    return mgr ? mgr->saveImage(path, image, -1, permissions) : int(KvImageMgr::WriteFailed);
}

QString KvCoreAlbumHost::lastImageError() const
{
    KvImageMgr* mgr = imageMgr();
    return mgr ? mgr->lastError() : QString();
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

void KvCoreAlbumHost::writeSetting(const QString& key, int value)
{
    if (kvApp)
        KvAppSettings(QString::fromLatin1(kSettingsGroup)).setIntValue(key, value);
}
