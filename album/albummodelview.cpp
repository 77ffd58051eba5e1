// Album model: entries made from float files, shown through the host's
// display settings.
#include "album/albummodel.h"
#include "album/albumview.h"
#include "album/rendalbumimageitem.h"

void KvAlbumModel::setViewSettings(const KvViewSettings& settings, const QString& layer,
                                   const QString& ocioConfigPath)
{
    const QString oldLayer = m_view->layer();
    if (!m_view->set(settings, layer, ocioConfigPath))
        return;
    bool redrawn = false;
    for (KvRendAlbumImageItem* item : qAsConst(m_entries)) {
        if (!item->isFloat() || item->copy())
            continue; // a copy on its way brings its thumbnail
        // Another layer is read again off the UI thread; other settings only
        // draw the small float thumbnail again.
        if (layer != oldLayer)
            m_thumbnails.request(item, layer, QSize(m_prefs.iconSizeX(), m_prefs.iconSizeY()));
        else
            item->redrawThumbnail();
        redrawn = true;
    }
    if (redrawn) {
        emit appearanceChanged();
        emit thumbnailsArrived(); // the editor's strip draws them again too
    }
}

void KvAlbumModel::takeThumbnail(const KvAlbumThumbnailRead& read)
{
    // Another file, layer or icon size meanwhile: a later read or the
    // rebuilt thumbnails bring that one.
    KvRendAlbumImageItem* item = read.entry.data();
    if (!item || item->getFilePath() != read.path || read.layer != m_view->layer()
        || read.box != QSize(m_prefs.iconSizeX(), m_prefs.iconSizeY()))
        return;
    item->setFloatThumbnail(std::move(*read.image));
    emit appearanceChanged();
    emit thumbnailsArrived();
}
