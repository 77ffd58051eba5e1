// KvRenderCommands: the host's Render menu and its render station. "Render"
// traces the built-in test scene on every core, shows it filling in in the
// main window's frame buffer with its progress in the status bar, saves the
// PNG and announces it to the render manager; more renders queue behind it.
// "Render Image File..." announces an existing image file; "Watch Folder..."
// and "Watched Folders…" keep folders whose new images are announced, so
// renders from any other renderer land in the album too. Every announced
// image is shown in the frame buffer.
#pragma once

#include "host/frameimage.h"

#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QVector>

#include <memory>

class KvFrameBuffer;
class KvFrameCommands;
class KvMainWindow;
class KvRenderStatus;
class KvReviewViewer;
class KvRenderWriter;
class KvSceneRenderJob;
class KvWatchedFolders;
class KvWatchedFoldersDialog;
class QAction;

class KvRenderCommands : public QObject
{
    Q_OBJECT
public:
    // Renders are saved into `rendersFolder` (made when needed). The frame
    // buffer becomes the window's central widget and the render status goes
    // into its status bar.
    KvRenderCommands(KvMainWindow* window, const QString& rendersFolder);
    ~KvRenderCommands() override;

    // The renders folder of a normal run, in the user's data folder.
    static QString defaultRendersFolder();
    QString rendersFolder() const { return m_rendersFolder; }

    // Adds the commands to the main window's "&Render" menu and puts the
    // start hint into the frame buffer.
    void addToMenu();
    QAction* renderAction() const { return m_renderAction; }
    QAction* renderFileAction() const { return m_renderFileAction; }
    QAction* watchFolderAction() const { return m_watchFolderAction; }
    QAction* watchedFoldersAction() const { return m_watchedFoldersAction; }

    KvFrameBuffer* frameBuffer() const { return m_frameBuffer; }
    KvReviewViewer* reviewViewer() const { return m_reviewViewer; }
    KvFrameCommands* frameCommands() const { return m_frameCommands; }
    KvRenderStatus* renderStatus() const { return m_status; }
    KvSceneRenderJob* renderJob() const { return m_job.get(); }
    KvWatchedFolders* watchedFolderList() const { return m_folders; }

    // Scene seeds are handed out one after another from `seed`, so each
    // render differs; by default the first one is chosen at random.
    void setNextSeed(quint32 seed) { m_nextSeed = seed; }
    // Interactive runs report failures in message boxes; others write
    // warnings.
    void setInteractive(bool interactive) { m_interactive = interactive; }

    // Queues `count` renders of `size` behind the running one, without asking.
    void queueRenders(int count, const QSize& size);
    bool isBusy() const;
    // Renders waiting behind the running one.
    int queuedCount() const { return m_queue.size(); }
    // Announces an existing image file as a finished render; false (with a
    // message in `error`) when it does not read as an image or a listener
    // such as the album refused it.
    bool announceImageFile(const QString& path, QString* error = nullptr);
    // Files dropped on the frame buffer, announced in turn; those that
    // cannot be taken are reported together.
    void announceDroppedFiles(const QStringList& paths);
    // Starts announcing the new image files of `folder`; false when it is
    // not a folder. A folder already watched is not watched twice.
    bool watchFolder(const QString& folder);
    QStringList watchedFolders() const;

public slots:
    // The menu commands; they ask through dialogs.
    void render();
    void renderImageFile();
    void watchFolderDialog();
    void showWatchedFolders();
    // Stops the running render; the queued ones follow.
    void cancelCurrentRender();
    // Stops the running render and drops the queued ones.
    void cancelRenders();

signals:
    // A scene was rendered, saved to `path` and announced.
    void renderSaved(const QString& path);
    // The queue is empty again (after success, failure or cancel).
    void rendersDone();

private:
    struct Request
    {
        QSize size;
        quint32 seed = 0;
    };
    struct Shown
    {
        KvFrameImage image;
        QString caption;
    };
    void startNext();
    void renderFinished(const QImage& image);
    // The finished render's file was written (or not): announce it.
    void renderWritten(const QString& path, bool ok, const QString& error);
    void showPreview(const QImage& preview);
    void updateStatus();
    void folderImageReady(const QString& folder, const QString& path, const KvFrameImage& image);
    // Shows the image and announces it; false, with the reason, when a
    // listener such as the album refused it.
    bool present(const QString& path, const KvFrameImage& image, qint64 renderMsec,
                 QString* refusal = nullptr);
    QString nextRenderPath() const;
    void report(const QString& message) const;
    void showStatus(const QString& message) const;

    KvMainWindow* m_window = nullptr;
    QString m_rendersFolder;
    std::unique_ptr<KvSceneRenderJob> m_job;
    KvRenderWriter* m_writer = nullptr;
    QVector<Request> m_queue;
    KvFrameBuffer* m_frameBuffer = nullptr;
    KvFrameCommands* m_frameCommands = nullptr;
    KvReviewViewer* m_reviewViewer = nullptr;
    KvRenderStatus* m_status = nullptr;
    QTimer m_statusTimer;
    KvWatchedFolders* m_folders = nullptr;
    KvWatchedFoldersDialog* m_foldersDialog = nullptr;
    QAction* m_renderAction = nullptr;
    QAction* m_renderFileAction = nullptr;
    QAction* m_watchFolderAction = nullptr;
    QAction* m_watchedFoldersAction = nullptr;
    Shown m_beforeRender; // what the frame buffer showed before the running render
    QImage m_writing; // the finished render while its file is written
    QSize m_lastSize;
    quint32 m_nextSeed = 0;
    int m_percent = 0;
    QSet<QString> m_ownRenders;
    bool m_interactive = true;
};
