// KvSceneRenderJob: renders one test scene in tiles on a thread pool and, on
// the thread that started it, shows the picture growing a few times a second,
// with its progress and the time it takes; cancel stops it within a row.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <memory>

class KvTiledRender;

class KvSceneRenderJob : public QObject
{
    Q_OBJECT
public:
    static constexpr QRgb kUnrenderedColour = 0xFF2B2B2B;

    explicit KvSceneRenderJob(QObject* parent = nullptr);
    // Cancels a running render and waits for its workers.
    ~KvSceneRenderJob() override;

    // Threads to render on; 0 (the default) uses every core.
    void setThreadCount(int threads) { m_threadCount = threads; }
    // How often, at the most, the growing picture is handed out while
    // rendering; showing a large one takes longer and comes less often.
    void setPreviewInterval(int msec) { m_previewInterval = msec; }

    // Starts a render; false while another one is running or when the
    // image cannot be allocated.
    bool start(const QSize& size, quint32 seed);
    bool isRunning() const { return m_render != nullptr; }
    QSize size() const { return m_size; }
    // Milliseconds since the running (or the last) render started, up to its end.
    qint64 elapsed() const;
    // The picture so far: finished tiles, the rest in kUnrenderedColour.
    QImage preview() const { return m_preview; }

public slots:
    // Asks the workers to stop before their next row; finished() follows
    // with a null image.
    void cancel();

signals:
    void progressChanged(int percent);
    // The picture so far, a few times a second while rendering. It is one
    // picture filling in: a copy shares its pixels while the render runs,
    // and copy() gives one that stays as it is.
    void previewChanged(const QImage& preview);
    // The rendered scene, or a null image when cancelled.
    void finished(const QImage& image);

private slots:
    void workersStopped();

private:
    void updateProgress();
    void updatePreview();

    std::unique_ptr<KvTiledRender> m_render;
    QImage m_preview;
    uchar* m_previewBits = nullptr; // the rows of m_preview, written in place
    QSize m_size;
    QTimer m_previewTimer;
    QElapsedTimer m_clock;
    qint64 m_elapsed = 0;
    int m_previewInterval = 250;
    int m_threadCount = 0;
    int m_percent = -1;
};
