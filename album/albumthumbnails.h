// Float entries' thumbnails read again off the UI thread, as when the host
// shows another layer: reading a large EXR takes a while, and the album
// does not stall meanwhile. Each result comes back to the UI thread and is
// taken by its entry while that still shows the same file and layer.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <memory>

class KvAlbumView;
class KvRendAlbumImageItem;

class KvAlbumThumbnails : public QObject
{
    Q_OBJECT
public:
    explicit KvAlbumThumbnails(std::shared_ptr<const KvAlbumView> view, QObject* parent = nullptr);
    // Waits for the reads under way; their results are dropped.
    ~KvAlbumThumbnails() override;

    // Reads `entry`'s file in the view's current layer, fitted into `box`.
    void request(KvRendAlbumImageItem* entry, const QSize& box);
    // True while a read has not come back.
    bool isBusy() const { return m_pending > 0; }

signals:
    // An entry took its new thumbnail.
    void thumbnailChanged();

private:
    std::shared_ptr<const KvAlbumView> m_view;
    QThreadPool m_pool;
    int m_pending = 0;
};
