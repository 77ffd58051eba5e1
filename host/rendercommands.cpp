// KvRenderCommands: the Render menu's commands, the render queue and its
// progress dialog.
#include "host/rendercommands.h"

#include "host/folderwatcher.h"
#include "host/rendersizedialog.h"
#include "host/scenerenderjob.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvrendermgr.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStatusBar>

KvRenderCommands::KvRenderCommands(KvMainWindow* window, const QString& rendersFolder)
    : QObject(window), m_window(window), m_rendersFolder(rendersFolder),
      m_job(std::make_unique<KvSceneRenderJob>()),
      m_lastSize(KvRenderSizeDialog::kDefaultWidth, KvRenderSizeDialog::kDefaultHeight),
      m_nextSeed(QRandomGenerator::global()->generate())
{
    connect(m_job.get(), &KvSceneRenderJob::finished, this, &KvRenderCommands::renderFinished);
}

KvRenderCommands::~KvRenderCommands() = default;

QString KvRenderCommands::defaultRendersFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/renders");
}

void KvRenderCommands::addToMenu()
{
    if (m_renderAction || !m_window || !m_window->getActionMgr())
        return;
    QMenu* menu = m_window->getActionMgr()->findMenu(tr("&Render"), true);
    if (!menu)
        return;
    m_renderAction = new QAction(tr("Render"), this);
    m_renderAction->setObjectName(QStringLiteral("KvHostRenderAction"));
    m_renderAction->setShortcut(QKeySequence(Qt::Key_F9));
    m_renderAction->setStatusTip(
        tr("Render the built-in test scene and announce it as a finished render"));
    connect(m_renderAction, &QAction::triggered, this, &KvRenderCommands::render);

    m_renderFileAction = new QAction(tr("Render Image File..."), this);
    m_renderFileAction->setObjectName(QStringLiteral("KvHostRenderFileAction"));
    m_renderFileAction->setStatusTip(tr("Announce an existing image file as a finished render"));
    connect(m_renderFileAction, &QAction::triggered, this, &KvRenderCommands::renderImageFile);

    m_watchFolderAction = new QAction(tr("Watch Folder..."), this);
    m_watchFolderAction->setObjectName(QStringLiteral("KvHostWatchFolderAction"));
    m_watchFolderAction->setStatusTip(tr("Announce every new image file that appears in a folder"));
    connect(m_watchFolderAction, &QAction::triggered, this, &KvRenderCommands::watchFolderDialog);

    // Ahead of whatever the plug-ins filed in this menu.
    QAction* first = menu->actions().value(0);
    menu->insertActions(first, {m_renderAction, m_renderFileAction, m_watchFolderAction});
    if (first)
        menu->insertSeparator(first);

    // The main window's empty middle tells a newcomer where renders come from.
    auto* central = qobject_cast<QLabel*>(m_window->centralWidget());
    if (central && central->text().isEmpty()) {
        QString hint = tr("Render > Render (F9) draws a test scene.\n"
                          "Render > Watch Folder... takes the renders of any other renderer.");
        if (m_window->getPaneMgr()
            && m_window->getPaneMgr()->findPane(QStringLiteral("KvRendAlbumPane")))
            hint += QLatin1Char('\n') + tr("Each finished render lands in the Render Album.");
        central->setText(hint);
        central->setWordWrap(true); // never wider than the room the docks leave
        central->setEnabled(false); // drawn in the quiet colour of a hint
    }
}

bool KvRenderCommands::isBusy() const
{
    return m_job->isRunning() || !m_queue.isEmpty();
}

void KvRenderCommands::queueRenders(int count, const QSize& size)
{
    if (size.isEmpty())
        return;
    for (int i = 0; i < count; ++i)
        m_queue.append({size, m_nextSeed++});
    if (!m_job->isRunning())
        startNext();
}

void KvRenderCommands::render()
{
    if (isBusy())
        return;
    KvRenderSizeDialog dialog(m_window, m_lastSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_lastSize = dialog.renderSize();
    queueRenders(1, m_lastSize);
}

void KvRenderCommands::cancelRenders()
{
    m_queue.clear();
    m_job->cancel();
}

void KvRenderCommands::startNext()
{
    if (m_queue.isEmpty()) {
        emit rendersDone();
        return;
    }
    const Request request = m_queue.takeFirst();
    if (m_interactive) {
        if (!m_progress) {
            m_progress = new QProgressDialog(tr("Rendering the test scene..."), tr("Cancel"), 0,
                                             100, m_window);
            m_progress->setWindowTitle(tr("Render"));
            m_progress->setWindowModality(Qt::WindowModal);
            m_progress->setAutoReset(false);
            m_progress->setMinimumDuration(0);
            connect(m_progress, &QProgressDialog::canceled, this, &KvRenderCommands::cancelRenders);
            connect(m_job.get(), &KvSceneRenderJob::progressChanged, m_progress,
                    &QProgressDialog::setValue);
        }
        m_progress->setLabelText(tr("Rendering the test scene (%1 x %2)...")
                                     .arg(request.size.width())
                                     .arg(request.size.height()));
        m_progress->setValue(0);
        m_progress->show();
    }
    m_renderClock.start();
    m_job->start(request.size, request.seed);
}

QString KvRenderCommands::nextRenderPath() const
{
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
    if (m_progress && m_queue.isEmpty())
        m_progress->hide();
    KvRenderMgr* renders = kvApp ? kvApp->getRenderMgr() : nullptr;
    if (image.isNull()) {
        // Cancelled: a render that did not succeed.
        m_queue.clear();
        if (renders)
            renders->announceFailedRender();
        showStatus(tr("Render cancelled"));
        emit rendersDone();
        return;
    }
    const QString path = nextRenderPath();
    const bool saved = kvApp && QDir().mkpath(m_rendersFolder)
        && kvApp->getImageMgr()->saveImage(path, image, -1) == KvImageMgr::Ok;
    if (!saved) {
        m_queue.clear();
        if (renders)
            renders->announceFailedRender();
        report(tr("The render could not be saved in %1")
                   .arg(QDir::toNativeSeparators(m_rendersFolder)));
        emit rendersDone();
        return;
    }
    m_ownRenders.insert(QFileInfo(path).absoluteFilePath());
    // A refused render is saved all the same; the status bar says why it
    // went nowhere else.
    if (renders && !renders->announceRender(path, m_renderClock.elapsed()))
        showStatus(renders->getLastRefusal());
    else
        showStatus(tr("Rendered %1").arg(QDir::toNativeSeparators(path)));
    emit renderSaved(path);
    startNext();
}

bool KvRenderCommands::announceImageFile(const QString& path, QString* error)
{
    QImage image;
    if (!kvApp || kvApp->getImageMgr()->loadImage(path, image, -1) != KvImageMgr::Ok) {
        if (error)
            *error = tr("%1 is not an image file that can be read.")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    KvRenderMgr* renders = kvApp->getRenderMgr();
    if (!renders->announceRender(QFileInfo(path).absoluteFilePath())) {
        if (error)
            *error = renders->getLastRefusal();
        return false;
    }
    return true;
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
    images->setImageOpenPath(QFileInfo(file).absolutePath());
}

bool KvRenderCommands::watchFolder(const QString& folder)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    if (watchedFolders().contains(absolute))
        return true;
    auto watcher = std::make_unique<KvFolderWatcher>();
    if (!watcher->watch(absolute))
        return false;
    connect(watcher.get(), &KvFolderWatcher::imageReady, this, [this](const QString& path) {
        // Our own renders were announced already when they were saved.
        if (kvApp && !m_ownRenders.contains(path))
            kvApp->getRenderMgr()->announceRender(path);
    });
    m_watchers.push_back(std::move(watcher));
    return true;
}

QStringList KvRenderCommands::watchedFolders() const
{
    QStringList folders;
    for (const auto& watcher : m_watchers)
        folders << watcher->folder();
    return folders;
}

void KvRenderCommands::watchFolderDialog()
{
    const QString folder = QFileDialog::getExistingDirectory(m_window, tr("Watch Folder"),
                                                             m_rendersFolder);
    if (folder.isEmpty())
        return;
    if (!watchFolder(folder)) {
        report(tr("%1 is not a folder.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    showStatus(tr("Watching %1 for new images").arg(QDir::toNativeSeparators(folder)));
}

void KvRenderCommands::showStatus(const QString& message) const
{
    if (m_window)
        m_window->statusBar()->showMessage(message, 5000);
}

void KvRenderCommands::report(const QString& message) const
{
    // Headless runs have no one to click a message box away.
    if (m_interactive && m_window)
        QMessageBox::information(m_window, tr("Render"), message);
    else
        qWarning("%s", qPrintable(message));
}
