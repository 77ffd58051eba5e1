// Float entries' thumbnails read again off the UI thread, as when the host
// shows another layer: reading a large EXR takes a while, and the album
// does not stall meanwhile. Each result comes back to the UI thread as
// read(), for the album to take while its entry still shows the same file,
// layer and icon size.
#pragma once

#include "base/floatimage.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <memory>

class KvRendAlbumImageItem;

// One thumbnail read: what was asked for, and the float thumbnail (null
// when the file did not read).
struct KvAlbumThumbnailRead
{
    QPointer<KvRendAlbumImageItem> entry;
    QString path;
    QString layer;
    QSize box;
    std::shared_ptr<KvFloatImage> image;
};

class KvAlbumThumbnails : public QObject
{
    Q_OBJECT
public:
    explicit KvAlbumThumbnails(QObject* parent = nullptr);
    // Waits for the reads under way; their results are dropped.
    ~KvAlbumThumbnails() override;

    // Reads `layer` of `entry`'s file, fitted into `box`.
    void request(KvRendAlbumImageItem* entry, const QString& layer, const QSize& box);
    // True while a read has not come back.
    bool isBusy() const { return m_pending > 0; }

signals:
    void read(const KvAlbumThumbnailRead& read);

private:
    QThreadPool m_pool;
    int m_pending = 0;
};
