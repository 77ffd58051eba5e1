// Drops of local files on the album view.
#include "album/albumdroptarget.h"

#include "album/albummodel.h"
#include "albumlink/albumdrag.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>

KvAlbumDropTarget::KvAlbumDropTarget(QAbstractItemView* view, KvAlbumModel& model)
    : QObject(view), m_view(view), m_viewport(view->viewport()), m_model(model)
{
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

bool KvAlbumDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    // Drags arrive at the viewport, or at the view when the viewport passes them on.
    const QEvent::Type type = event->type();
    if ((watched != m_view && watched != m_viewport)
        || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    // Only files from outside: the album's own thumbnails are not dropped back.
    if (!drop->mimeData() || !drop->mimeData()->hasUrls()) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type != QEvent::Drop)
        return true;
    QStringList paths;
    QStringList notLocal;
    kvDroppedFiles(drop->mimeData(), paths, notLocal);
    m_model.addDroppedFiles(paths, notLocal);
    return true;
}
