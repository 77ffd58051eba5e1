// KvSceneRenderJob: renders one test scene on a worker thread and hands the
// picture back on the thread that started it, with progress and cancel.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>

class QThread;

class KvSceneRenderJob : public QObject
{
    Q_OBJECT
public:
    explicit KvSceneRenderJob(QObject* parent = nullptr);
    // Cancels a running render and waits for its thread.
    ~KvSceneRenderJob() override;

    // Starts a render; false while another one is running.
    bool start(const QSize& size, quint32 seed);
    bool isRunning() const { return m_thread != nullptr; }

public slots:
    // Asks the worker to stop after its current row; finished() follows with
    // a null image.
    void cancel();

signals:
    void progressChanged(int percent);
    // The rendered scene, or a null image when cancelled.
    void finished(const QImage& image);

private slots:
    void workerDone();

private:
    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_percent{-1};
    QImage m_result;
};
