// KvRenderCommands: the host's Render menu. "Render" draws the built-in test
// scene on a worker thread and announces the saved PNG to the render manager;
// "Render Image File..." announces an existing image file; "Watch Folder..."
// announces every new image file that appears in a folder, so renders from
// any other renderer land in the album too.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class KvFolderWatcher;
class KvMainWindow;
class KvSceneRenderJob;
class QAction;
class QImage;
class QProgressDialog;

class KvRenderCommands : public QObject
{
    Q_OBJECT
public:
    // Renders are saved into `rendersFolder` (made when needed).
    KvRenderCommands(KvMainWindow* window, const QString& rendersFolder);
    ~KvRenderCommands() override;

    // The renders folder of a normal run, in the user's data folder.
    static QString defaultRendersFolder();
    QString rendersFolder() const { return m_rendersFolder; }

    // Adds the three commands to the main window's "&Render" menu.
    void addToMenu();
    QAction* renderAction() const { return m_renderAction; }
    QAction* renderFileAction() const { return m_renderFileAction; }
    QAction* watchFolderAction() const { return m_watchFolderAction; }

    // Scene seeds are handed out one after another from `seed`, so each
    // render differs; by default the first one is chosen at random.
    void setNextSeed(quint32 seed) { m_nextSeed = seed; }
    // Interactive runs show a progress dialog with a cancel button and
    // report failures in message boxes; others write warnings.
    void setInteractive(bool interactive) { m_interactive = interactive; }

    // Renders `count` scenes of `size` one after another, without asking.
    void queueRenders(int count, const QSize& size);
    bool isBusy() const;
    // Announces an existing image file as a finished render; false (with a
    // message in `error`) when it does not read as an image or a listener
    // such as the album refused it.
    bool announceImageFile(const QString& path, QString* error = nullptr);
    // Starts announcing the new image files of `folder`; false when it is
    // not a folder. A folder already watched is not watched twice.
    bool watchFolder(const QString& folder);
    QStringList watchedFolders() const;

public slots:
    // The menu commands; they ask through dialogs.
    void render();
    void renderImageFile();
    void watchFolderDialog();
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
    void startNext();
    void renderFinished(const QImage& image);
    QString nextRenderPath() const;
    void report(const QString& message) const;
    void showStatus(const QString& message) const;

    KvMainWindow* m_window = nullptr;
    QString m_rendersFolder;
    std::unique_ptr<KvSceneRenderJob> m_job;
    QVector<Request> m_queue;
    QProgressDialog* m_progress = nullptr;
    std::vector<std::unique_ptr<KvFolderWatcher>> m_watchers;
    QAction* m_renderAction = nullptr;
    QAction* m_renderFileAction = nullptr;
    QAction* m_watchFolderAction = nullptr;
    QSize m_lastSize;
    quint32 m_nextSeed = 0;
    QSet<QString> m_ownRenders;
    bool m_interactive = true;
    QElapsedTimer m_renderClock; // the running render's time
};
