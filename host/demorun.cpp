// KvDemoRun: the headless demo, driven through the plug-in's meta-objects.
#include "host/demorun.h"

#include "fileio/imagefilewrite.h"
#include "host/rendercommands.h"
#include "host/rendersizedialog.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpane.h"
#include "kvcore/kvpanemgr.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

const char* const kAlbumPaneClass = "KvRendAlbumPane";
const char* const kEditorClass = "KvEditTextureDlg";
constexpr int kBlendHorizontal = 1;

// Lets layouts and pending paints settle before a screenshot.
KvPane* albumPane()
{
    KvMainWindow* window = kvApp ? kvApp->getInterface() : nullptr;
    return window && window->getPaneMgr()
        ? window->getPaneMgr()->findPane(QString::fromLatin1(kAlbumPaneClass))
        : nullptr;
}

void settle()
{
    // The album makes its copies and thumbnails in the background: they
    // come back before a screenshot.
    QElapsedTimer waited;
    waited.start();
    KvPane* pane = albumPane();
    while (pane && pane->property("writingFiles").toBool() && waited.elapsed() < 30000) {
        QApplication::processEvents();
        QThread::msleep(2);
    }
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

KvDemoRun::KvDemoRun(KvRenderCommands* commands, const QString& folder, QObject* parent)
    : QObject(parent), m_commands(commands), m_folder(QFileInfo(folder).absoluteFilePath())
{
}

void KvDemoRun::start()
{
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("cannot make the folder %1").arg(m_folder));
    if (!albumPane())
        return fail(QStringLiteral("the Render Album plug-in is not loaded (no %1)")
                        .arg(QLatin1String(kAlbumPaneClass)));
    // The offscreen platform has no desktop theme and falls back to a 12 pt
    // font; the screenshots show the windows as a desktop does, at 9 pt.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QFont font = QApplication::font();
        font.setPointSize(9);
        QApplication::setFont(font);
    }
    KvMainWindow* window = kvApp->getInterface();
    // Low at first, so that the album's screenshot is not mostly empty.
    window->resize(1000, 260);
    window->show();
    connect(m_commands, &KvRenderCommands::renderSaved, this, [this] { ++m_rendered; });
    connect(m_commands, &KvRenderCommands::rendersDone, this, &KvDemoRun::rendersDone,
            Qt::QueuedConnection);
    // Fixed seeds: the same three scenes on every run.
    m_commands->setNextSeed(1);
    m_commands->queueRenders(
        kSceneCount, {KvRenderSizeDialog::kDefaultWidth, KvRenderSizeDialog::kDefaultHeight});
}

void KvDemoRun::rendersDone()
{
    disconnect(m_commands, nullptr, this, nullptr);
    if (m_rendered != kSceneCount)
        return fail(
            QStringLiteral("%1 of %2 scenes were rendered").arg(m_rendered).arg(kSceneCount));
    auto* icons = albumPane()->findChild<QListWidget*>(QStringLiteral("RenderAlbumIconView"));
    if (!icons || icons->count() != kSceneCount)
        return fail(QStringLiteral("the album did not capture the %1 renders").arg(kSceneCount));
    settle();
    if (!saveScreenshot(albumPane(), QStringLiteral("album-pane.png")))
        return;
    // The render station: the last render in the frame buffer beside the album.
    kvApp->getInterface()->resize(1100, 620);
    settle();
    if (!saveScreenshot(kvApp->getInterface(), QStringLiteral("main-window.png")))
        return;
    // The editor may grow up to the main window's size.
    kvApp->getInterface()->resize(1400, 960);
    settle();
    if (!editInRenderEditor())
        return;
    succeed();
}

bool KvDemoRun::editInRenderEditor()
{
    KvPane* pane = albumPane();
    auto* icons = pane->findChild<QListWidget*>(QStringLiteral("RenderAlbumIconView"));
    icons->setCurrentRow(0);
    // As a double-click on the first thumbnail does.
    QMetaObject::invokeMethod(pane, "editViewImage", Q_ARG(QImage*, nullptr), Q_ARG(int, 0));
    m_editor = findEditor();
    if (!m_editor) {
        fail(QStringLiteral("the Render Editor did not open"));
        return false;
    }
    if (!QMetaObject::invokeMethod(m_editor, "imageMenu1Changed", Q_ARG(int, 1))
        || !chooseHorizontalBlend(m_editor)) {
        fail(QStringLiteral("the Render Editor does not take an image source or a blend type"));
        return false;
    }
    m_editor->resize(m_editor->maximumSize().boundedTo({1360, 920}));
    settle();
    const bool done = saveResult(m_editor) && showViewPage(m_editor, QStringLiteral("Results"))
        && saveScreenshot(m_editor, QStringLiteral("editor-results.png"))
        && showViewPage(m_editor, QStringLiteral("Compare"))
        && saveScreenshot(m_editor, QStringLiteral("editor-compare.png"));
    m_editor->close();
    return done;
}

bool KvDemoRun::chooseHorizontalBlend(QWidget* editor)
{
    // Through the blend type menu, as a user would, so that its button shows
    // the choice; the menu ends in blendTypeChanged(1) like the direct call.
    for (QMenu* menu : editor->findChildren<QMenu*>()) {
        QAction* horizontal = nullptr;
        bool hasMultiply = false;
        for (QAction* action : menu->actions()) {
            if (action->text() == QLatin1String("Horizontal"))
                horizontal = action;
            hasMultiply = hasMultiply || action->text() == QLatin1String("Multiply");
        }
        if (horizontal && hasMultiply) {
            horizontal->trigger();
            return true;
        }
    }
    return QMetaObject::invokeMethod(editor, "blendTypeChanged", Q_ARG(int, kBlendHorizontal));
}

QWidget* KvDemoRun::findEditor() const
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits(kEditorClass) && widget->isVisible())
            return widget;
    return nullptr;
}

bool KvDemoRun::saveResult(QWidget* editor)
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("result.png"));
    KvMainWindow* window = kvApp->getInterface();
    // The editor's own Save As, with its file dialog answered.
    window->setImageDialogHandler([path](bool, QString& file, const QString&) {
        file = path;
        return true;
    });
    window->setOverwriteHandler([](const QString&) { return true; });
    // Nobody is there to close a message box: one would mean there was no result.
    bool refused = false;
    QTimer guard;
    connect(&guard, &QTimer::timeout, this, [&refused] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refused = true;
            box->reject();
        }
    });
    guard.start(0);
    QFile::remove(path);
    QMetaObject::invokeMethod(editor, "fileSaveAs");
    guard.stop();
    window->setImageDialogHandler({});
    window->setOverwriteHandler({});
    if (refused || !QFileInfo::exists(path)) {
        fail(QStringLiteral("the Render Editor saved no result"));
        return false;
    }
    m_written << path;
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    std::fflush(stdout);
    return true;
}

bool KvDemoRun::showViewPage(QWidget* editor, const QString& title)
{
    for (QTabWidget* tabs : editor->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == title) {
                tabs->setCurrentIndex(i);
                settle();
                return true;
            }
        }
    }
    fail(QStringLiteral("the Render Editor has no %1 page").arg(title));
    return false;
}

bool KvDemoRun::saveScreenshot(QWidget* widget, const QString& name)
{
    const QString path = QDir(m_folder).filePath(name);
    // Through the checked writer, so a full disk is an error, not a cut-short picture.
    QString error;
    if (!kvWriteImageFile(path, widget->grab().toImage(), "png", -1, &error)) {
        fail(error.isEmpty() ? QStringLiteral("cannot write %1").arg(path) : error);
        return false;
    }
    m_written << path;
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    std::fflush(stdout);
    return true;
}

void KvDemoRun::fail(const QString& reason)
{
    qWarning("kvhost --demo: %s", qPrintable(reason));
    emit finished(1);
}

void KvDemoRun::succeed()
{
    emit finished(0);
}
