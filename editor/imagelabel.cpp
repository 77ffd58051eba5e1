// Drop target for album thumbnails: accepts only the album's own drag type and
// reports where the drag came from; the receiver decides which entry it was.
#include "editor/imagelabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>

#include "albumlink/albumdrag.h"

KvImageLabel::KvImageLabel(const QString& text, QWidget* parent, const QString& name,
                           Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
    setObjectName(name);
}

void KvImageLabel::dragEnterEvent(QDragEnterEvent* event)
{
    if (kvIsAlbumDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KvImageLabel::dropEvent(QDropEvent* event)
{
    // The drop itself stays unaccepted: the source keeps its item.
    emit iconDropped(qobject_cast<QWidget*>(event->source()));
}
