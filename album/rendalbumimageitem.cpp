// Album entry: the full image stays in its file, only the thumbnail in memory.
#include "album/rendalbumimageitem.h"

#include "album/albumhost.h"

#include <QFile>
#include <QImage>

#include <cstdio>
#include <sys/stat.h>

KvRendAlbumImageItem::KvRendAlbumImageItem(const QString& filePath, const QString& name,
                                           KvAlbumHost* host)
    : host(host), name(name), filePath(filePath), stamp(stampOf(filePath))
{
}

KvRendAlbumImageItem::~KvRendAlbumImageItem()
{
    if (deleteFile && !filePath.isNull() && QFile::exists(filePath) && fileIsOurs())
        QFile::remove(filePath);
}

bool KvRendAlbumImageItem::FileStamp::operator==(const FileStamp& other) const
{
    return valid == other.valid && device == other.device && inode == other.inode
        && size == other.size && modifiedNs == other.modifiedNs;
}

KvRendAlbumImageItem::FileStamp KvRendAlbumImageItem::stampOf(const QString& path)
{
    FileStamp result;
    struct stat info = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return result;
    result.valid = true;
    result.device = quint64(info.st_dev);
    result.inode = quint64(info.st_ino);
    result.size = qint64(info.st_size);
    result.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec);
    return result;
}

bool KvRendAlbumImageItem::fileIsOurs() const
{
    // An entry made before its file existed has nothing to compare with.
    return !stamp.valid || stampOf(filePath) == stamp;
}

bool KvRendAlbumImageItem::moveFileTo(const QString& path)
{
    if (!fileIsOurs())
        return false;
    const QByteArray from = QFile::encodeName(filePath);
    const QByteArray to = QFile::encodeName(path);
    if (::rename(from.constData(), to.constData()) != 0) {
        // Another file system: copy, then drop the old file.
        QFile::remove(path);
        if (!QFile::copy(filePath, path))
            return false;
        QFile::remove(filePath);
    }
    filePath = path;
    stamp = stampOf(path);
    return true;
}

bool KvRendAlbumImageItem::copyFileTo(const QString& path)
{
    if (!fileIsOurs())
        return false;
    QFile::remove(path);
    if (!QFile::copy(filePath, path))
        return false;
    filePath = path;
    stamp = stampOf(path);
    return true;
}

int KvRendAlbumImageItem::loadImage(QImage& image) const
{
    if (!host || !host->hasImageFiles())
        return 1;
    if (!fileIsOurs()) {
        qWarning("KvRendAlbumImageItem: %s is gone or no longer this entry's file",
                 qUtf8Printable(filePath));
        return 1;
    }
    const int result = host->loadImage(filePath, image);
    // Whoever reads an entry may rely on 32-bit scan lines.
    if (result == 0 && image.format() != QImage::Format_RGB32
        && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    return result;
}

QPixmap KvRendAlbumImageItem::makeThumbnail(int w, int h)
{
    QImage image;
    if (loadImage(image) != 0)
        image = QImage();
    thumbnail = thumbnailOf(image, w, h);
    return thumbnail;
}

QPixmap KvRendAlbumImageItem::thumbnailOf(const QImage& image, int w, int h)
{
    if (image.isNull())
        return QPixmap();
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    return QPixmap::fromImage(opaque.scaled(w, h, Qt::KeepAspectRatio, Qt::FastTransformation));
}
