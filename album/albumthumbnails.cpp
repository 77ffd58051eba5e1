// Thumbnail reads on a pool of their own, results back by queued call.
#include "album/albumthumbnails.h"

#include "album/albumview.h"
#include "album/rendalbumimageitem.h"

namespace {

// Beside the copies, which keep their own single thread.
const int kReadThreads = 2;

} // namespace

KvAlbumThumbnails::KvAlbumThumbnails(QObject* parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(kReadThreads);
}

KvAlbumThumbnails::~KvAlbumThumbnails()
{
    m_pool.waitForDone();
}

void KvAlbumThumbnails::request(KvRendAlbumImageItem* entry, const QString& layer, const QSize& box)
{
    KvAlbumThumbnailRead asked{entry, entry->getFilePath(), layer, box, nullptr};
    ++m_pending;
    m_pool.start([this, asked]() mutable {
        // Not make_shared: its type tag is a unique symbol that would pin
        // the plug-in in memory at unload.
        asked.image.reset(new KvFloatImage(KvAlbumView::readThumbnail(
            asked.path, asked.layer, asked.box.width(), asked.box.height())));
        QMetaObject::invokeMethod(
            this,
            [this, asked] {
                --m_pending;
                emit read(asked);
            },
            Qt::QueuedConnection);
    });
}
