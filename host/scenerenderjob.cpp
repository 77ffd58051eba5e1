// The worker writes m_result only before its thread ends; workerDone() reads it
// after QThread::finished has come through the event loop, so no lock is needed.
#include "host/scenerenderjob.h"

#include "host/testscene.h"

#include <QThread>

KvSceneRenderJob::KvSceneRenderJob(QObject* parent) : QObject(parent) { }

KvSceneRenderJob::~KvSceneRenderJob()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

bool KvSceneRenderJob::start(const QSize& size, quint32 seed)
{
    if (m_thread)
        return false;
    m_cancel = false;
    m_percent = -1;
    m_result = QImage();
    m_thread = QThread::create([this, size, seed]() {
        m_result = renderTestScene(size, seed, [this](int done, int total) {
            const int percent = int(qint64(done) * 100 / total);
            // Signals are queued to this object's thread; emit only on change.
            if (m_percent.exchange(percent) != percent)
                emit progressChanged(percent);
            return !m_cancel.load();
        });
    });
    connect(m_thread, &QThread::finished, this, &KvSceneRenderJob::workerDone,
            Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void KvSceneRenderJob::cancel()
{
    m_cancel = true;
}

void KvSceneRenderJob::workerDone()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    const QImage image = m_cancel ? QImage() : m_result;
    m_result = QImage();
    emit finished(image);
}
