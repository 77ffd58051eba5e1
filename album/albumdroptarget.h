// Image files dropped on the album's thumbnail view from outside become
// entries of the album model, in drop order; the album's own thumbnails are
// not dropped back.
#pragma once

#include <QObject>

class KvAlbumModel;
class QAbstractItemView;

class KvAlbumDropTarget : public QObject
{
    Q_OBJECT
public:
    // Watches `view` and its viewport; a child of `view`.
    KvAlbumDropTarget(QAbstractItemView* view, KvAlbumModel& model);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Both kept from the start: while the view is destroyed it is no longer
    // a scroll area, and its viewport cannot be asked for.
    QObject* m_view;
    QObject* m_viewport;
    KvAlbumModel& m_model;
};
