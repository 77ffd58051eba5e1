// Album entry: the full image stays in its file, only the thumbnail in memory.
#include "album/rendalbumimageitem.h"

#include "kvcore/kvapp.h"
#include "kvcore/kvimagemgr.h"

#include <QFile>
#include <QImage>

KvRendAlbumImageItem::KvRendAlbumImageItem(const QString& filePath, const QString& name)
    : name(name), filePath(filePath)
{
}

KvRendAlbumImageItem::~KvRendAlbumImageItem()
{
    if (!filePath.isNull() && QFile::exists(filePath))
        QFile::remove(filePath);
}

int KvRendAlbumImageItem::loadImage(QImage& image) const
{
    if (!kvApp || !kvApp->getImageMgr())
        return 1;
    const int result = kvApp->getImageMgr()->loadImage(filePath, image, -1);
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
