// Album thumbnail drag data: the entry index as decimal text under our own type.
#include "albumlink/albumdrag.h"

#include <QMimeData>
#include <QUrl>

// Writes and reads the album's drag data and sorts dropped links. An entry index such as 12
// travels as the bytes "12"; kvAlbumDragIndex() checks the type through kvIsAlbumDrag() before it
// reads them back.
QString kvAlbumItemMimeType()
{
    return QStringLiteral("application/x-kv-album-item");
}

QMimeData* kvMakeAlbumDragData(int index)
{
    auto* data = new QMimeData;
    data->setData(kvAlbumItemMimeType(), QByteArray::number(index));
    return data;
}

bool kvIsAlbumDrag(const QMimeData* data)
{
    return data && data->hasFormat(kvAlbumItemMimeType());
}

int kvAlbumDragIndex(const QMimeData* data)
{
    if (!kvIsAlbumDrag(data))
        return -1;
    bool ok = false;
    const int index = data->data(kvAlbumItemMimeType()).toInt(&ok);
    // Text that is no number gives -1, the same as no album drag.
    return ok ? index : -1;
}

void kvDroppedFiles(const QMimeData* data, QStringList& paths, QStringList& notLocal)
{
    // Results are appended, and null data leaves both lists unchanged.
    if (!data)
        return;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
        else
            notLocal << url.toDisplayString();
    }
}
