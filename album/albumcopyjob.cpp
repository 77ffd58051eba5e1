// Entry copies: decode, thumbnail and write on a worker, with the image in
// memory for whoever asks before the file is there.
#include "album/albumcopyjob.h"

#include "album/albumfloatcopy.h"
#include "album/albumhost.h"
#include "album/albumview.h"
#include "album/rendalbumimageitem.h"

#include <QFile>
#include <QMutexLocker>

// Makes one entry's copy on a worker while other threads query, await or cancel it. The image is
// taken from the order or decoded, published in memory, reduced to a thumbnail and written; float
// sources take runFloat instead, which publishes no image. Each path ends in finish, which settles
// the result and wakes the waiters. The mutex guards the flags and the published image, and the
// result may be read only once m_finished is set.
void KvAlbumCopyJob::run(const KvAlbumHost& host)
{
    QImage image = std::move(m_order.image);
    {
        QMutexLocker lock(&m_mutex);
        if (m_cancelled) {
            // finish locks the same mutex, which is not recursive, so holding it here would
            // deadlock.
            lock.unlock();
            finish(QImage(), QSize());
            return;
        }
    }
    if (m_order.floatSource) {
        runFloat();
        return;
    }
    if (image.isNull() && !decode(host, image)) {
        finish(QImage(), QSize());
        return;
    }
    KvRendAlbumImageItem::toEntryFormat(image);
    {
        // From here image() can serve an exact copy without waiting for the thumbnail or the file.
        // QImage shares its pixels, so this assignment copies none.
        QMutexLocker lock(&m_mutex);
        m_image = image;
        m_decoded = true;
        m_changed.wakeAll();
    }
    const QImage thumbnail = KvRendAlbumImageItem::thumbnailImageOf(
        image, m_order.thumbnailBox.width(), m_order.thumbnailBox.height());
    if (!isCancelled()) {
        QString error;
        // Written without the mutex: readers look at m_result only after finish has set m_finished
        // under the lock.
        m_result.written = host.writeImage(m_order.target, image, m_order.permissions, &error) == 0;
        m_result.error = error;
    }
    finish(thumbnail, image.size());
}

void KvAlbumCopyJob::runFloat()
{
    KvFloatImage pixels;
    QString error;
    if (!KvAlbumView::readLayer(m_order.sourceFile, m_order.layer, m_order.maxSize, pixels,
                                &error)) {
        m_result.unreadable = true;
        m_result.error = error;
        finish(QImage(), QSize());
        return;
    }
    m_result.floatThumbnail = KvAlbumView::thumbnailOf(pixels, m_order.thumbnailBox.width(),
                                                       m_order.thumbnailBox.height());
    if (!isCancelled()) {
        m_result.written = kvWriteFloatCopy(m_order.sourceFile, pixels, m_order.target, &error);
        m_result.error = error;
    }
    // The thumbnail stays null because floatThumbnail already holds the float one.
    finish(QImage(), QSize(pixels.width(), pixels.height()));
}

bool KvAlbumCopyJob::decode(const KvAlbumHost& host, QImage& image)
{
    QString error;
    if (host.readImage(m_order.sourceFile, image, &error) == 0 && !image.isNull())
        return true;
    m_result.unreadable = true;
    m_result.error = error;
    return false;
}

void KvAlbumCopyJob::finish(const QImage& thumbnail, const QSize& size)
{
    // The stamp is taken before locking, so a slow file system does not hold up threads asking for
    // the state.
    const KvAlbumFileStamp stamp = m_result.written ? KvAlbumFileStamp::of(m_order.target)
                                                    : KvAlbumFileStamp();
    QMutexLocker lock(&m_mutex);
    m_result.thumbnail = thumbnail;
    m_result.pixelSize = size;
    m_result.stamp = stamp;
    m_image = QImage();
    // Set on failures too, or a thread waiting in image() for the decode of an exact copy would
    // never wake.
    m_decoded = true;
    m_finished = true;
    // Nobody else will: the entry went while its copy was being made.
    if (m_cancelled)
        QFile::remove(m_order.target);
    m_changed.wakeAll();
}

KvAlbumCopyJob::Image KvAlbumCopyJob::image(QImage* image) const
{
    QMutexLocker lock(&m_mutex);
    // Waits in a loop because m_changed also signals the decode, which is not enough for a copy
    // that is not exact.
    while (!(m_order.exact ? m_decoded : m_finished))
        m_changed.wait(&m_mutex);
    // Only an exact copy gets here unfinished. In the other outcomes `*image` is left untouched.
    if (!m_finished) {
        *image = m_image;
        return Image::InMemory;
    }
    return m_result.written ? Image::InFile : Image::Failed;
}

bool KvAlbumCopyJob::isFinished() const
{
    QMutexLocker lock(&m_mutex);
    return m_finished;
}

void KvAlbumCopyJob::waitForFinished() const
{
    QMutexLocker lock(&m_mutex);
    while (!m_finished)
        m_changed.wait(&m_mutex);
}

bool KvAlbumCopyJob::cancel()
{
    // finish tests m_cancelled and sets m_finished under this same lock, so a cancel that returns
    // true is sure to be seen there.
    QMutexLocker lock(&m_mutex);
    if (m_finished)
        return false;
    m_cancelled = true;
    return true;
}

bool KvAlbumCopyJob::isCancelled() const
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

const KvAlbumCopyJob::Result& KvAlbumCopyJob::result() const
{
    waitForFinished();
    return m_result;
}
