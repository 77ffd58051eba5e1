// Icon-mode list with static items and album drags.
#include "albumlink/albumiconview.h"

#include "albumlink/albumdrag.h"
#include "albumlink/albumthumbnaildelegate.h"

// Sets the list up once, then answers Qt's two drag hooks: mimeTypes() names the single format
// offered and mimeData() packs the dragged item's row into it. That row is used as the album entry
// index, so items must stand in the same order as the entries.
KvAlbumIconView::KvAlbumIconView(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    // Static movement switches dragging off, so dragging is enabled after it.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setSpacing(5);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new KvAlbumThumbnailDelegate(this));
}

QStringList KvAlbumIconView::mimeTypes() const
{
    return {kvAlbumItemMimeType()};
}

QMimeData* KvAlbumIconView::mimeData(const QList<QListWidgetItem*> items) const
{
    if (items.isEmpty())
        return nullptr;
    // Single selection means the first item is the only one dragged.
    return kvMakeAlbumDragData(row(items.first()));
}
