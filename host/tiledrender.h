// KvTiledRender: one render of the test scene, cut into square tiles that a
// few workers of a thread pool of its own trace from the top down. Each worker
// writes only its own tile's pixels, straight into the image; a finished tile
// is recorded under a lock, so readers on other threads copy out only pixels
// whose writing is complete.
#pragma once

#include "host/testscene.h"

#include <QImage>
#include <QMutex>
#include <QRect>
#include <QThreadPool>
#include <QVector>
#include <QWaitCondition>

#include <atomic>
#include <functional>

class KvTiledRender
{
public:
    static constexpr int kTileSize = 32;

    KvTiledRender(const QSize& size, quint32 seed);
    // Cancels and waits for the workers.
    ~KvTiledRender();
    KvTiledRender(const KvTiledRender&) = delete;
    KvTiledRender& operator=(const KvTiledRender&) = delete;

    // Starts `threadCount` workers (0: one per core). False, with nothing
    // started, for an empty size or an image that cannot be allocated.
    bool start(int threadCount = 0);
    // Workers stop before their next row; the render then counts as cancelled.
    void cancel();
    void wait();

    // Every worker has stopped, after the last tile or a cancel.
    bool isFinished() const;
    bool isCancelled() const { return m_cancel.load(); }
    int tileCount() const { return m_tiles.size(); }
    int tilesDone() const;

    // Copies the tiles finished since the last call into `target`, an image
    // of the render's size; returns how many.
    int copyFinishedTiles(QImage& target);
    // The same into the rows of a picture of the render's size, 32 bits a
    // pixel; a null `bits` takes the tiles without copying them.
    int copyFinishedTiles(uchar* bits, qsizetype bytesPerLine);
    // The whole picture once finished without a cancel; null otherwise.
    QImage image() const;

    // Runs on a worker thread when the last worker stops (set before start).
    void setFinishedCallback(std::function<void()> callback) { m_onFinished = std::move(callback); }

private:
    void work();

    KvTestScene m_scene;
    QImage m_image;
    uchar* m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
    QVector<QRect> m_tiles;
    std::atomic<int> m_nextTile{0};
    std::atomic<bool> m_cancel{false};
    std::function<void()> m_onFinished;

    mutable QMutex m_mutex;
    QWaitCondition m_stopped;
    QVector<int> m_finishedTiles; // guarded by m_mutex, like the two below
    int m_tilesDone = 0;
    int m_activeWorkers = 0;
    bool m_started = false;

    QThreadPool m_pool; // last: destroyed first, so the workers end before the rest
};
