// The album's copies at work: each entry's copy job runs on a thread pool of
// the album's own, off the UI thread, one after another in the order they
// were started, and comes back to the thread that started it as
// finished(job).
#pragma once

#include "album/albumcopyjob.h"

#include <QObject>
#include <QThreadPool>

#include <memory>

class KvAlbumHost;

class KvAlbumCopies : public QObject
{
    Q_OBJECT
public:
    explicit KvAlbumCopies(const KvAlbumHost& host, QObject* parent = nullptr);
    // Waits for the running jobs: no copy is left half made.
    ~KvAlbumCopies() override;

    std::shared_ptr<KvAlbumCopyJob> start(KvAlbumCopyJob::Order order);
    // True while a job has not yet come back.
    bool isBusy() const { return m_pending > 0; }
    // Waits for every job, then hands back the finished ones at once.
    void finishAll();

signals:
    void finished(const std::shared_ptr<KvAlbumCopyJob>& job);

private:
    void deliver(const std::shared_ptr<KvAlbumCopyJob>& job);

    const KvAlbumHost& m_host;
    QThreadPool m_pool;
    int m_pending = 0;
};
