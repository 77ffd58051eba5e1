// KvSceneRenderJob: the workers only ever touch the tiled render; the preview,
// the progress and the result are made on this object's thread.
#include "host/scenerenderjob.h"

#include "host/tiledrender.h"

#include <QMetaObject>

namespace {

// A picture of `size` in `colour` whose rows stay at *bits: copies of it
// share them, and they live until the last copy goes.
QImage sharedCanvas(const QSize& size, QRgb colour, uchar** bits)
{
    auto* owner = new QImage(size, QImage::Format_RGB32);
    if (owner->isNull()) {
        delete owner;
        return QImage();
    }
    owner->fill(colour);
    *bits = owner->bits();
    return QImage(
        *bits, owner->width(), owner->height(), owner->bytesPerLine(), QImage::Format_RGB32,
        [](void* held) { delete static_cast<QImage*>(held); }, owner);
}

} // namespace

KvSceneRenderJob::KvSceneRenderJob(QObject* parent) : QObject(parent)
{
    connect(&m_previewTimer, &QTimer::timeout, this, &KvSceneRenderJob::updatePreview);
}

KvSceneRenderJob::~KvSceneRenderJob() = default;

bool KvSceneRenderJob::start(const QSize& size, quint32 seed)
{
    if (m_render)
        return false;
    auto render = std::make_unique<KvTiledRender>(size, seed);
    uchar* previewBits = nullptr;
    const QImage preview = sharedCanvas(size, kUnrenderedColour, &previewBits);
    if (preview.isNull())
        return false;
    // Queued: a stopped render is taken down on this thread. A call posted
    // to a job destroyed meanwhile is dropped with it.
    render->setFinishedCallback(
        [this] { QMetaObject::invokeMethod(this, "workersStopped", Qt::QueuedConnection); });
    if (!render->start(m_threadCount))
        return false;
    m_render = std::move(render);
    m_preview = preview;
    m_previewBits = previewBits;
    m_size = size;
    m_percent = -1;
    m_elapsed = 0;
    m_clock.start();
    m_previewTimer.start(m_previewInterval);
    return true;
}

qint64 KvSceneRenderJob::elapsed() const
{
    return m_render && m_clock.isValid() ? m_clock.elapsed() : m_elapsed;
}

void KvSceneRenderJob::cancel()
{
    if (m_render)
        m_render->cancel();
}

void KvSceneRenderJob::updateProgress()
{
    const int percent = int(qint64(m_render->tilesDone()) * 100 / m_render->tileCount());
    if (percent != m_percent) {
        m_percent = percent;
        emit progressChanged(percent);
    }
}

void KvSceneRenderJob::updatePreview()
{
    if (!m_render)
        return;
    // Progress first, so that whoever shows the picture has its percentage.
    updateProgress();
    // Into the rows the window shows, not a copy of a picture of many
    // megapixels; the cost of showing counts the copying of the tiles too.
    QElapsedTimer cost;
    cost.start();
    if (m_render->copyFinishedTiles(m_previewBits, m_preview.bytesPerLine()) > 0) {
        emit previewChanged(m_preview);
        // Showing a picture of many megapixels takes a while on this
        // thread; it may have a fifth of the time, the window the rest.
        if (m_previewTimer.isActive())
            m_previewTimer.setInterval(qMax(m_previewInterval, int(cost.elapsed() * 5)));
    }
}

void KvSceneRenderJob::workersStopped()
{
    if (!m_render || !m_render->isFinished())
        return;
    m_previewTimer.stop();
    m_elapsed = m_clock.elapsed();
    const bool cancelled = m_render->isCancelled();
    const QImage image = cancelled ? QImage() : m_render->image();
    if (!image.isNull()) {
        // Every tile is in the picture: it is the last preview as it is,
        // without copying the last tiles into the one the window holds.
        updateProgress();
        m_preview = image;
        m_previewBits = nullptr;
        emit previewChanged(m_preview);
    }
    m_render.reset();
    emit finished(image);
}
