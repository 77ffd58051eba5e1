// Thumbnail reads on a pool of their own, results back by queued call.
#include "album/albumthumbnails.h"

#include "album/albumview.h"
#include "album/rendalbumimageitem.h"

#include <QPointer>

namespace {

// Beside the copies, which keep their own single thread.
const int kReadThreads = 2;

} // namespace

KvAlbumThumbnails::KvAlbumThumbnails(std::shared_ptr<const KvAlbumView> view, QObject* parent)
    : QObject(parent), m_view(std::move(view))
{
    m_pool.setMaxThreadCount(kReadThreads);
}

KvAlbumThumbnails::~KvAlbumThumbnails()
{
    m_pool.waitForDone();
}

void KvAlbumThumbnails::request(KvRendAlbumImageItem* entry, const QSize& box)
{
    const QPointer<KvRendAlbumImageItem> target = entry;
    const QString path = entry->getFilePath();
    const QString layer = m_view->layer();
    ++m_pending;
    m_pool.start([this, target, path, layer, box] {
        // Not make_shared: its type tag is a unique symbol that would pin
        // the plug-in in memory at unload.
        const std::shared_ptr<KvFloatImage> result(
            new KvFloatImage(KvAlbumView::readThumbnail(path, layer, box.width(), box.height())));
        QMetaObject::invokeMethod(
            this,
            [this, target, path, layer, result] {
                --m_pending;
                // Another file or layer meanwhile: a later read brings that one.
                if (!target || target->getFilePath() != path || m_view->layer() != layer)
                    return;
                target->setFloatThumbnail(std::move(*result));
                emit thumbnailChanged();
            },
            Qt::QueuedConnection);
    });
}
