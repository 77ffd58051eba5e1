// Album entry: the full image stays in its file, only the thumbnail in memory.
#include "album/rendalbumimageitem.h"

#include "album/albumcopyjob.h"
#include "album/albumhost.h"
#include "album/albumview.h"

#include <QFile>
#include <QImage>

#include <cstdio>

// An entry ties a file path to a stamp of that file and compares the two before it reads, moves,
// copies or deletes anything there. While a copy job is attached, the job supplies the image and
// the stamp; finishCopy takes its results over and lets it go. Moving and copying call finishCopy
// first, so they work on a complete file. Float entries keep float pixels and draw their thumbnail
// through the view; other thumbnails are scaled from an image.
KvRendAlbumImageItem::KvRendAlbumImageItem(const QString& filePath, const QString& name,
                                           KvAlbumHost* host)
    : host(host), name(name), filePath(filePath), stamp(KvAlbumFileStamp::of(filePath))
{
}

KvRendAlbumImageItem::~KvRendAlbumImageItem()
{
    if (m_copy && m_copy->cancel())
        return; // the copy removes the file when it ends
    // The job may have ended without finishCopy being called. The stamp then still dates from
    // construction, so the job's is taken before fileIsOurs compares.
    if (m_copy && m_copy->result().written)
        stamp = m_copy->result().stamp;
    if (deleteFile && !filePath.isNull() && QFile::exists(filePath) && fileIsOurs())
        QFile::remove(filePath);
}

bool KvRendAlbumImageItem::fileIsOurs() const
{
    // An entry made before its file existed has nothing to compare with.
    return !stamp.valid || KvAlbumFileStamp::of(filePath) == stamp;
}

void KvRendAlbumImageItem::setCopy(std::shared_ptr<KvAlbumCopyJob> copy, const QPixmap& placeholder)
{
    m_copy = std::move(copy);
    thumbnail = placeholder;
}

// False also for a copy that has ended but was not taken over yet; m_copy is still set then.
bool KvRendAlbumImageItem::isCopyPending() const
{
    return m_copy && !m_copy->isFinished();
}

bool KvRendAlbumImageItem::finishCopy(int w, int h)
{
    // No job counts as success, so callers need not ask first.
    if (!m_copy)
        return true;
    const KvAlbumCopyJob::Result& result = m_copy->result();
    // The job stays attached after a failure, so a later call fails again.
    if (!result.written)
        return false;
    stamp = result.stamp;
    details.pixelSize = result.pixelSize;
    // The result lives in the job, so what is needed from it is taken before reset.
    const QSize box = m_copy->order().thumbnailBox;
    const QImage small = result.thumbnail;
    KvFloatImage floatSmall = result.floatThumbnail.copy();
    m_copy.reset();
    // A thumbnail made for 100 x 100 is rebuilt for 120 x 90, but kept for w 0. The job must be
    // gone by now, or redrawThumbnail would keep the placeholder.
    if (w > 0 && box != QSize(w, h)) {
        makeThumbnail(w, h);
    } else if (!floatSmall.isNull()) {
        setFloatThumbnail(std::move(floatSmall));
    } else {
        thumbnail = small.isNull() ? QPixmap() : QPixmap::fromImage(small);
    }
    return true;
}

bool KvRendAlbumImageItem::moveFileTo(const QString& path)
{
    if (!finishCopy(0, 0) || !fileIsOurs())
        return false;
    const QByteArray from = QFile::encodeName(filePath);
    const QByteArray to = QFile::encodeName(path);
    // On POSIX systems rename replaces an existing target. The fallback removes it first, because
    // QFile::copy does not overwrite.
    if (::rename(from.constData(), to.constData()) != 0) {
        // Another file system: copy, then drop the old file.
        QFile::remove(path);
        if (!QFile::copy(filePath, path))
            return false;
        QFile::remove(filePath);
    }
    filePath = path;
    stamp = KvAlbumFileStamp::of(path);
    return true;
}

bool KvRendAlbumImageItem::copyFileTo(const QString& path)
{
    if (!finishCopy(0, 0) || !fileIsOurs())
        return false;
    QFile::remove(path);
    if (!QFile::copy(filePath, path))
        return false;
    filePath = path;
    stamp = KvAlbumFileStamp::of(path);
    return true;
}

int KvRendAlbumImageItem::loadImage(QImage& image) const
{
    if (!host || !host->hasImageFiles())
        return 1;
    // This method is const and cannot adopt the job's stamp, so it compares with a local one.
    KvAlbumFileStamp ours = stamp;
    if (m_copy) {
        switch (m_copy->image(&image)) {
        case KvAlbumCopyJob::Image::InMemory:
            return 0;
        case KvAlbumCopyJob::Image::Failed:
            return 1;
        case KvAlbumCopyJob::Image::InFile:
            ours = m_copy->result().stamp;
            break;
        }
    }
    if (ours.valid && !(KvAlbumFileStamp::of(filePath) == ours)) {
        qWarning("KvRendAlbumImageItem: %s is gone or no longer this entry's file",
                 qUtf8Printable(filePath));
        return 1;
    }
    if (isFloat())
        return view->readShown(filePath, image) ? 0 : 1;
    const int result = host->readImage(filePath, image, nullptr);
    if (result == 0)
        toEntryFormat(image);
    return result;
}

QPixmap KvRendAlbumImageItem::makeThumbnail(int w, int h)
{
    if (isFloat()) {
        // A copy on its way brings its own, and the placeholder stays until then.
        if (!isCopyPending())
            setFloatThumbnail(KvAlbumView::readThumbnail(filePath, view->layer(), w, h));
        return thumbnail;
    }
    QImage image;
    // An unreadable file gives an empty thumbnail, not the old one.
    if (loadImage(image) != 0)
        image = QImage();
    thumbnail = thumbnailOf(image, w, h);
    return thumbnail;
}

bool KvRendAlbumImageItem::isFloat() const
{
    return view && KvAlbumView::isFloatEntryFile(filePath);
}

void KvRendAlbumImageItem::redrawThumbnail()
{
    if (!isFloat() || m_copy || floatThumbnail.isNull())
        return;
    const QImage shown = view->shown(floatThumbnail);
    if (!shown.isNull())
        thumbnail = QPixmap::fromImage(shown.convertToFormat(QImage::Format_RGB32));
}

void KvRendAlbumImageItem::setFloatThumbnail(KvFloatImage image)
{
    floatThumbnail = std::move(image);
    // redrawThumbnail ignores null pixels, so the old picture is cleared here.
    if (floatThumbnail.isNull())
        thumbnail = QPixmap();
    redrawThumbnail();
}

void KvRendAlbumImageItem::toEntryFormat(QImage& image)
{
    // Grayscale8 becomes RGB32 and RGBA64 becomes ARGB32.
    if (!image.isNull() && image.format() != QImage::Format_RGB32
        && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
}

QImage KvRendAlbumImageItem::thumbnailImageOf(const QImage& image, int w, int h)
{
    if (image.isNull())
        return QImage();
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    // 1920 x 1080 fitted into 100 x 100 gives 100 x 56.
    return opaque.scaled(w, h, Qt::KeepAspectRatio, Qt::FastTransformation);
}

QPixmap KvRendAlbumImageItem::thumbnailOf(const QImage& image, int w, int h)
{
    const QImage small = thumbnailImageOf(image, w, h);
    return small.isNull() ? QPixmap() : QPixmap::fromImage(small);
}
