// KvTiledRender: tiles of the test scene over a thread pool. Which worker
// traces a tile never changes its pixels, so any thread count gives the same
// picture.
#include "host/tiledrender.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cstring>

KvTiledRender::KvTiledRender(const QSize& size, quint32 seed) : m_scene(size, seed) { }

// The workers use the tiles, the scene and the image rows of this object, so they must be gone
// before its members are. Cancelling first keeps the wait short.
KvTiledRender::~KvTiledRender()
{
    cancel();
    m_pool.waitForDone();
}

bool KvTiledRender::start(int threadCount)
{
    // m_started is not reset here or when the workers end, so one object renders once.
    if (m_started || !m_scene.isValid())
        return false;
    const QSize size = m_scene.size();
    m_image = QImage(size, QImage::Format_RGB32);
    if (m_image.isNull())
        return false;
    // Taken once here: scanLine() from the workers would detach the image
    // concurrently.
    m_bits = m_image.bits();
    m_bytesPerLine = m_image.bytesPerLine();
    // Tiles at the right and bottom edges are cut to the image: with tiles of 64, a width of 150
    // would give 64, 64 and 22.
    for (int y = 0; y < size.height(); y += kTileSize)
        for (int x = 0; x < size.width(); x += kTileSize)
            m_tiles.append(QRect(x, y, kTileSize, kTileSize) & QRect(QPoint(0, 0), size));

    const int threads = threadCount > 0 ? threadCount : std::max(1, QThread::idealThreadCount());
    // More workers than tiles would find nothing to do: 16 threads for 6 tiles start 6.
    const int workers = std::min(threads, int(m_tiles.size()));
    m_pool.setMaxThreadCount(workers);
    {
        // The full count is set before the first worker starts; counting them one by one could let
        // a quick worker reach zero while others had yet to begin.
        QMutexLocker lock(&m_mutex);
        m_started = true;
        m_activeWorkers = workers;
    }
    for (int i = 0; i < workers; ++i)
        m_pool.start([this] { work(); });
    return true;
}

void KvTiledRender::work()
{
    for (;;) {
        // The atomic step gives each index to one worker. The counter runs past the end, as each
        // worker may draw one index too many before it stops.
        const int index = m_nextTile.fetch_add(1);
        if (index >= m_tiles.size() || m_cancel.load())
            break;
        // A tile broken off by cancel is not listed, so copyFinishedTiles() does not hand it out
        // half traced.
        if (!m_scene.traceTile(m_tiles[index], m_bits, m_bytesPerLine, &m_cancel))
            break;
        QMutexLocker lock(&m_mutex);
        m_finishedTiles.append(index);
        ++m_tilesDone;
    }
    bool last = false;
    {
        QMutexLocker lock(&m_mutex);
        last = --m_activeWorkers == 0;
        if (last)
            m_stopped.wakeAll();
    }
    // Runs on the last worker's thread and outside the lock, so the callback may call
    // isFinished(). It must not destroy this object there: the destructor would wait for the very
    // worker it runs on.
    if (last && m_onFinished)
        m_onFinished();
}

void KvTiledRender::cancel()
{
    m_cancel = true;
}

void KvTiledRender::wait()
{
    QMutexLocker lock(&m_mutex);
    while (m_started && m_activeWorkers > 0)
        m_stopped.wait(&m_mutex);
}

bool KvTiledRender::isFinished() const
{
    QMutexLocker lock(&m_mutex);
    return m_started && m_activeWorkers == 0;
}

int KvTiledRender::tilesDone() const
{
    QMutexLocker lock(&m_mutex);
    return m_tilesDone;
}

int KvTiledRender::copyFinishedTiles(QImage& target)
{
    const bool fits = target.size() == m_image.size() && target.depth() == 32;
    return copyFinishedTiles(fits ? target.bits() : nullptr, target.bytesPerLine());
}

int KvTiledRender::copyFinishedTiles(uchar* bits, qsizetype bytesPerLine)
{
    QVector<int> finished;
    {
        QMutexLocker lock(&m_mutex);
        // Swapping keeps the lock short, so the workers are not held up by the copying, and each
        // finished tile is handed out once.
        finished.swap(m_finishedTiles);
    }
    if (!bits)
        return 0;
    // The lock taken above orders these reads after the workers' writes.
    for (int index : finished) {
        const QRect& tile = m_tiles[index];
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            std::memcpy(bits + y * bytesPerLine + tile.left() * 4,
                        m_bits + y * m_bytesPerLine + tile.left() * 4, size_t(tile.width()) * 4);
    }
    return finished.size();
}

QImage KvTiledRender::image() const
{
    if (!isFinished() || isCancelled() || tilesDone() != m_tiles.size())
        return QImage();
    // Shares the pixels without copying them; the workers have stopped writing by now, and the
    // returned image outlives this object.
    return m_image;
}
