// KvRenderCommands: the Render menu's commands, the render queue, the frame
// buffer and the render status.
#include "host/rendercommands.h"

#include "host/framebuffer.h"
#include "host/framecommands.h"
#include "host/hostimageread.h"
#include "host/rendersizedialog.h"
#include "host/renderstatus.h"
#include "host/renderwriter.h"
#include "host/reviewviewer.h"
#include "host/scenerenderjob.h"
#include "host/watchedfolders.h"
#include "host/watchedfoldersdialog.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvrendermgr.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStatusBar>

// Runs scene renders from a queue and hands every image, whether traced here or read from a file,
// to the frame buffer and the render manager. A queued render passes from startNext() to the job,
// whose finished signal leads through renderFinished() and the writer to renderWritten(), which
// calls startNext() again until the queue is empty. Dropped files, chosen files and watched
// folders skip that chain and join it in present(). m_beforeRender, m_writing and m_percent carry
// state between these steps, and m_ownRenders tells the host's own files from others.
KvRenderCommands::KvRenderCommands(KvMainWindow* window, const QString& rendersFolder)
    : QObject(window), m_window(window), m_rendersFolder(rendersFolder),
      m_job(std::make_unique<KvSceneRenderJob>()), m_writer(new KvRenderWriter(this)),
      m_lastSize(KvRenderSizeDialog::kDefaultWidth, KvRenderSizeDialog::kDefaultHeight),
      m_nextSeed(QRandomGenerator::global()->generate())
{
    connect(m_job.get(), &KvSceneRenderJob::finished, this, &KvRenderCommands::renderFinished);
    connect(m_writer, &KvRenderWriter::written, this, &KvRenderCommands::renderWritten);
    connect(m_job.get(), &KvSceneRenderJob::previewChanged, this, &KvRenderCommands::showPreview);
    // The percentage is stored first because updateStatus() and showPreview() both read it from
    // the member.
    connect(m_job.get(), &KvSceneRenderJob::progressChanged, this, [this](int percent) {
        m_percent = percent;
        updateStatus();
    });
    // The times move on between progress steps too.
    m_statusTimer.setInterval(500);
    connect(&m_statusTimer, &QTimer::timeout, this, &KvRenderCommands::updateStatus);

    m_folders = new KvWatchedFolders(this);
    connect(m_folders, &KvWatchedFolders::imageReady, this, &KvRenderCommands::folderImageReady);
    // Nobody asked for these files, so a message box would be in the way.
    connect(m_folders, &KvWatchedFolders::imageRefused, this,
            [this](const QString&, const QString&, const QString& reason) {
                qWarning("%s", qPrintable(reason));
                showStatus(reason);
            });

    // Without a window the frame buffer, its commands, the viewer and the status widget all stay
    // null, which is why the methods below test them before use.
    if (m_window) {
        m_frameBuffer = new KvFrameBuffer(m_window);
        m_window->setCentralWidget(m_frameBuffer);
        m_frameCommands = new KvFrameCommands(m_frameBuffer, m_window);
        m_reviewViewer = new KvReviewViewer(m_window, m_frameBuffer, this);
        connect(m_frameBuffer, &KvFrameBuffer::filesDropped, this,
                &KvRenderCommands::announceDroppedFiles);
        m_status = new KvRenderStatus(m_window);
        m_window->statusBar()->addPermanentWidget(m_status);
        connect(m_status, &KvRenderStatus::cancelClicked, this,
                &KvRenderCommands::cancelCurrentRender);
        connect(m_status, &KvRenderStatus::cancelAllClicked, this,
                &KvRenderCommands::cancelRenders);
    }
}

// Defaulted here and not in the header, where KvSceneRenderJob is only declared: the unique_ptr
// needs the complete type to delete the job.
KvRenderCommands::~KvRenderCommands() = default;

QString KvRenderCommands::defaultRendersFolder()
{
    // Qt builds this location from the application's name, so the name has to be set before this
    // is called.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/renders");
}

void KvRenderCommands::addToMenu()
{
    // m_renderAction doubles as the mark that the menu is filled, so a second call adds nothing.
    if (m_renderAction || !m_window || !m_window->getActionMgr())
        return;
    QMenu* menu = m_window->getActionMgr()->findMenu(tr("&Render"), true);
    // Nothing has been created yet at this point, so a later call can try again.
    if (!menu)
        return;
    m_renderAction = new QAction(tr("Render"), this);
    m_renderAction->setObjectName(QStringLiteral("KvHostRenderAction"));
    m_renderAction->setShortcut(QKeySequence(Qt::Key_F9));
    m_renderAction->setStatusTip(tr("Render the built-in test scene and announce it as a finished "
                                    "render; while one runs, more wait in a queue"));
    connect(m_renderAction, &QAction::triggered, this, &KvRenderCommands::render);

    m_renderFileAction = new QAction(tr("Render Image File..."), this);
    m_renderFileAction->setObjectName(QStringLiteral("KvHostRenderFileAction"));
    m_renderFileAction->setStatusTip(tr("Announce an existing image file as a finished render"));
    connect(m_renderFileAction, &QAction::triggered, this, &KvRenderCommands::renderImageFile);

    m_watchFolderAction = new QAction(tr("Watch Folder..."), this);
    m_watchFolderAction->setObjectName(QStringLiteral("KvHostWatchFolderAction"));
    m_watchFolderAction->setStatusTip(tr("Announce every new image file that appears in a folder"));
    connect(m_watchFolderAction, &QAction::triggered, this, &KvRenderCommands::watchFolderDialog);

    m_watchedFoldersAction = new QAction(tr("Watched Folders\u2026"), this);
    m_watchedFoldersAction->setObjectName(QStringLiteral("KvHostWatchedFoldersAction"));
    m_watchedFoldersAction->setStatusTip(
        tr("List the watched folders and the renders each announced; add or remove folders"));
    connect(m_watchedFoldersAction, &QAction::triggered, this,
            &KvRenderCommands::showWatchedFolders);

    // Ahead of whatever the plug-ins filed in this menu.
    QAction* first = menu->actions().value(0);
    // With an empty menu `first` is null, and Qt then appends the actions instead of inserting
    // them.
    menu->insertActions(
        first, {m_renderAction, m_renderFileAction, m_watchFolderAction, m_watchedFoldersAction});
    // The separator goes between these commands and the older entries; with no older entries there
    // is nothing to divide.
    if (first)
        menu->insertSeparator(first);
    if (m_frameCommands)
        m_frameCommands->addToMenu();

    // The empty frame buffer tells a newcomer where renders come from.
    if (m_frameBuffer && m_frameBuffer->hint().isEmpty()) {
        QString hint = tr("Render > Render (F9) draws a test scene.\n"
                          "Render > Watch Folder... takes the renders of any other renderer.");
        // The album is looked up just this once, so its sentence appears only if the plug-in that
        // brings the pane was loaded before this call.
        if (m_window->getPaneMgr()
            && m_window->getPaneMgr()->findPane(QStringLiteral("KvRendAlbumPane")))
            hint += QLatin1Char('\n') + tr("Each finished render lands in the Render Album.");
        m_frameBuffer->setHint(hint);
    }
}

bool KvRenderCommands::isBusy() const
{
    // A render whose file is still being written is neither running nor queued, so the writer has
    // to be asked as well.
    return m_job->isRunning() || m_writer->isWriting() || !m_queue.isEmpty();
}

void KvRenderCommands::queueRenders(int count, const QSize& size)
{
    // A size with a width or height of zero or less counts as empty and queues nothing.
    if (size.isEmpty())
        return;
    // Each request fixes its seed when it is queued: with m_nextSeed at 7, three renders get 7, 8
    // and 9, and the next call begins at 10. Past the largest quint32 the seed wraps to 0.
    for (int i = 0; i < count; ++i)
        m_queue.append({size, m_nextSeed++});
    // An idle job has to be started here; for a running one only the number of waiting renders has
    // changed. A count of 0 on an idle job still reaches startNext(), which then emits
    // rendersDone().
    if (!m_job->isRunning())
        startNext();
    else
        updateStatus();
}

void KvRenderCommands::render()
{
    KvRenderSizeDialog dialog(m_window, m_lastSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Remembered only after the dialog was accepted, so cancelling it keeps the earlier size as
    // the next suggestion.
    m_lastSize = dialog.renderSize();
    queueRenders(1, m_lastSize);
}

void KvRenderCommands::cancelCurrentRender()
{
    // The queue is left alone: the cancelled job reports a null image to renderFinished(), which
    // starts the next request.
    m_job->cancel();
}

void KvRenderCommands::cancelRenders()
{
    // The queue is emptied before the job is cancelled, because renderFinished() answers a cancel
    // with startNext(), which would otherwise take up the next request.
    m_queue.clear();
    m_job->cancel();
}

void KvRenderCommands::startNext()
{
    // The loop ends at the first request that starts. One that cannot start is reported and
    // dropped, so an oversized render does not hold up those behind it.
    while (!m_queue.isEmpty()) {
        const Request request = m_queue.takeFirst();
        if (!m_job->start(request.size, request.seed)) {
            report(tr("There is not enough memory for a %1 x %2 render.")
                       .arg(request.size.width())
                       .arg(request.size.height()));
            continue;
        }
        // Taken before the first preview replaces the picture, so that a cancel can put the old
        // image and caption back.
        if (m_frameBuffer)
            m_beforeRender = {m_frameBuffer->frameImage(), m_frameBuffer->caption()};
        // Reset before showPreview(), whose caption would otherwise begin with the percentage of
        // the previous render.
        m_percent = 0;
        showPreview(m_job->preview());
        m_statusTimer.start();
        updateStatus();
        return;
    }
    // Reached only with an empty queue, whether it was empty from the start or every request left
    // in it failed to start.
    m_statusTimer.stop();
    if (m_status)
        m_status->hide();
    emit rendersDone();
}

void KvRenderCommands::updateStatus()
{
    // The timer also ticks while a finished render is being written. showProgress() makes the
    // widget visible, so without the isRunning() test a late tick could bring it back with stale
    // figures.
    if (m_status && m_job->isRunning())
        m_status->showProgress(m_percent, m_job->elapsed(), m_queue.size());
}

void KvRenderCommands::showPreview(const QImage& preview)
{
    if (!m_frameBuffer)
        return;
    // The size comes from the job, since the request has already left the queue; the caption reads
    // like "Rendering 640 x 480  42 %".
    const QSize size = m_job->size();
    m_frameBuffer->showImage(
        preview, tr("Rendering %1 x %2  %3 %").arg(size.width()).arg(size.height()).arg(m_percent));
}

QString KvRenderCommands::nextRenderPath() const
{
    // Gives the lowest free number, padded to four digits: with render-0001.png and
    // render-0003.png present it returns render-0002.png. After 9999 the name simply grows to five
    // digits. A folder that does not exist yet yields render-0001.png.
    const QDir dir(m_rendersFolder);
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(
            QStringLiteral("render-%1.png").arg(n, 4, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(path))
            return path;
    }
}

void KvRenderCommands::renderFinished(const QImage& image)
{
    if (image.isNull()) {
        // Cancelled: nothing was saved and nothing is announced.
        if (m_frameBuffer)
            m_frameBuffer->showImage(m_beforeRender.image, m_beforeRender.caption);
        m_beforeRender = {};
        // Size and percentage are read before startNext(), which may replace both with those of
        // the next render.
        const QSize size = m_job->size();
        showStatus(tr("Render cancelled: %1 x %2 at %3 %")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(m_percent));
        startNext();
        return;
    }
    // This render completed, so the earlier picture will not be restored and its memory can go.
    m_beforeRender = {};
    // The file is written off this thread: the window stays live meanwhile,
    // and Cancel All drops the queue behind this render at once.
    const QString path = nextRenderPath();
    // The writer's signal brings back just the path and the result, so the image waits here for
    // renderWritten().
    m_writing = image;
    // Noted before the file exists: if the renders folder is itself watched, folderImageReady()
    // may see the file early and must already know it, or it would be announced twice.
    m_ownRenders.insert(QFileInfo(path).absoluteFilePath());
    // The conditions are tested in order, so the folder is made before the write begins. If one
    // fails, renderWritten() is called directly with an empty error, so the queue does not stall
    // waiting for a signal.
    if (!kvApp || !QDir().mkpath(m_rendersFolder) || !m_writer->write(path, image))
        renderWritten(path, false, QString());
}

void KvRenderCommands::renderWritten(const QString& path, bool ok, const QString& error)
{
    // The local copy shares its pixels with the member, so clearing the member costs nothing and
    // leaves it free for the next render.
    const QImage image = m_writing;
    m_writing = QImage();
    if (!ok) {
        // No render of ours stands at this path, so an image that turns up there later is treated
        // like any other file.
        m_ownRenders.remove(QFileInfo(path).absoluteFilePath());
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        // One failed save drops all waiting renders too. The startNext() below then hides the
        // status and emits rendersDone(), unless something was queued in the meantime.
        m_queue.clear();
        if (m_frameBuffer)
            m_frameBuffer->showImage(
                image, tr("Not saved  %1 x %2").arg(image.width()).arg(image.height()));
        if (KvRenderMgr* renders = kvApp ? kvApp->getRenderMgr() : nullptr)
            renders->announceFailedRender();
        report(tr("The render could not be saved in %1")
                   .arg(QDir::toNativeSeparators(m_rendersFolder)));
        startNext();
        return;
    }
    // A refused render is saved all the same; the status bar says why it
    // went nowhere else.
    QString refusal;
    if (present(path, image, m_job->elapsed(), &refusal))
        showStatus(tr("Rendered %1").arg(QDir::toNativeSeparators(path)));
    else
        showStatus(refusal);
    // Emitted after a refusal too, because the file has been saved either way.
    emit renderSaved(path);
    startNext();
}

bool KvRenderCommands::present(const QString& path, const KvFrameImage& image, qint64 renderMsec,
                               QString* refusal)
{
    // m_ownRenders holds absolute paths, so the path is made absolute before it is looked up and
    // announced.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (m_frameBuffer) {
        const QString caption = KvFrameBuffer::captionFor(QFileInfo(path).fileName(), image.size(),
                                                          renderMsec);
        // `image` is const, so the path is set on a copy.
        KvFrameImage shown = image;
        shown.path = absolute;
        // A render on its way keeps the frame buffer; cancelling it shows this.
        if (m_job->isRunning())
            m_beforeRender = {shown, caption};
        else
            m_frameBuffer->showImage(shown, caption);
    }
    // Without a render manager there is no one to refuse, and showing the image counts as success.
    // A refusal comes after the image was shown and does not take it back.
    KvRenderMgr* renders = kvApp ? kvApp->getRenderMgr() : nullptr;
    const auto origin = m_ownRenders.contains(absolute) ? KvRenderMgr::Origin::Rendered
                                                        : KvRenderMgr::Origin::File;
    if (!renders || renders->announceRender(absolute, renderMsec, origin))
        return true;
    if (refusal)
        *refusal = renders->getLastRefusal();
    return false;
}

bool KvRenderCommands::announceImageFile(const QString& path, QString* error)
{
    KvFrameImage image;
    // kvApp is tested first because the same expression goes on to use its display view, whose
    // current layer is passed to the reader.
    if (!kvApp || !kvHostReadImage(path, image, error, kvApp->getDisplayView()->layer()))
        return false;
    // -1 stands for an unknown render time, as the file does not come from this host's job.
    return present(path, image, -1, error);
}

void KvRenderCommands::announceDroppedFiles(const QStringList& paths)
{
    // Each file is shown as it is announced, so the last one stays; the
    // ones that cannot be taken are named together.
    QStringList errors;
    for (const QString& path : paths) {
        QString error;
        if (!announceImageFile(path, &error))
            errors << error;
    }
    // One report for the whole batch, with a line for each refused file, so that an interactive
    // run shows a single box.
    if (!errors.isEmpty())
        report(errors.join(QLatin1Char('\n')));
}

void KvRenderCommands::renderImageFile()
{
    if (!m_window || !kvApp)
        return;
    KvImageMgr* images = kvApp->getImageMgr();
    QString file;
    if (!m_window->doImageDialog(true, file, m_window,
                                 images->getImageOpenPath() + QLatin1Char('/')))
        return;
    QString error;
    if (!announceImageFile(file, &error)) {
        report(error);
        return;
    }
    // The folder is remembered only when the image was accepted; a failed attempt leaves the
    // dialog's starting place as it was.
    images->setImageOpenPath(QFileInfo(file).absolutePath());
}

void KvRenderCommands::folderImageReady(const QString& folder, const QString& path,
                                        const KvFrameImage& image)
{
    // Our own renders were announced already when they were saved.
    if (m_ownRenders.contains(path))
        return;
    m_folders->countAnnounced(folder);
    QString refusal;
    if (!present(path, image, -1, &refusal))
        showStatus(refusal);
}

bool KvRenderCommands::watchFolder(const QString& folder)
{
    return m_folders->add(folder);
}

QStringList KvRenderCommands::watchedFolders() const
{
    return m_folders->folders();
}

void KvRenderCommands::watchFolderDialog()
{
    const QString folder = QFileDialog::getExistingDirectory(m_window, tr("Watch Folder"),
                                                             m_rendersFolder);
    // The dialog returns an empty path when it is cancelled.
    if (folder.isEmpty())
        return;
    if (!watchFolder(folder)) {
        report(tr("%1 is not a folder.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    showStatus(tr("Watching %1 for new images").arg(QDir::toNativeSeparators(folder)));
}

void KvRenderCommands::showWatchedFolders()
{
    // Made at first use and then kept. It is shown without blocking, so a later call may find it
    // open behind other windows; raising and activating it brings it forward.
    if (!m_foldersDialog) {
        m_foldersDialog = new KvWatchedFoldersDialog(m_folders, m_window);
        m_foldersDialog->setAddStart(m_rendersFolder);
    }
    m_foldersDialog->show();
    m_foldersDialog->raise();
    m_foldersDialog->activateWindow();
}

void KvRenderCommands::showStatus(const QString& message) const
{
    // The message goes away after five seconds; the render status is a permanent widget, which Qt
    // does not cover with temporary messages.
    if (m_window)
        m_window->statusBar()->showMessage(message, 5000);
}

// In an interactive run this returns only when the box is closed, and the event loop keeps running
// meanwhile, so other slots of this object can be called before the caller goes on.
void KvRenderCommands::report(const QString& message) const
{
    // Headless runs have no one to click a message box away.
    if (m_interactive && m_window)
        QMessageBox::information(m_window, tr("Render"), message);
    else
        qWarning("%s", qPrintable(message));
}
