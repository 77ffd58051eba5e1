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
    QAbstractItemView* m_view;
    KvAlbumModel& m_model;
};
