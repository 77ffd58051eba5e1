// Drop target for album thumbnails and for files from outside: an album drag
// reports where it came from (the receiver decides which entry it was), a
// file drop the files' paths.
#include "editor/imagelabel.h"

#include "albumlink/albumdrag.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

KvImageLabel::KvImageLabel(const QString& text, QWidget* parent, const QString& name,
                           Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
    setObjectName(name);
}

void KvImageLabel::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (kvIsAlbumDrag(data) || (data && data->hasUrls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KvImageLabel::dropEvent(QDropEvent* event)
{
    if (kvIsAlbumDrag(event->mimeData())) {
        // The drop itself stays unaccepted: the source keeps its item.
        emit iconDropped(qobject_cast<QWidget*>(event->source()));
        return;
    }
    QStringList paths;
    QStringList notLocal;
    kvDroppedFiles(event->mimeData(), paths, notLocal);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit filesDropped(paths, notLocal);
}
