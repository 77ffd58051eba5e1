// KvMainWindow: main window, image file dialog and overwrite question.
#include "kvcore/kvmainwindow.h"

#include "kvcore/kvactionmgr.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvwhatsthisaction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

// Sets up the window with a placeholder in the centre. Both managers must exist before
// createStandardActions(), which adds the menu entries through the action manager.
KvMainWindow::KvMainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("KvMainWindow"));
    setWindowTitle(tr("kvhost"));
    // Most of the screen: a plug-in's dialogs may be limited to this window's size.
    QSize size(1024, 720);
    // 1024 x 720 is the minimum: an available area of 1920 x 1080 gives 1728 x 972, while a small
    // screen, or none, leaves the minimum.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.expandedTo(screen->availableSize() * 0.9);
    resize(size);
    setDockNestingEnabled(true);

    auto* placeholder = new QLabel(this);
    placeholder->setObjectName(QStringLiteral("KvMainWindowCentral"));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setAutoFillBackground(true);
    setCentralWidget(placeholder);

    m_paneMgr = new KvPaneMgr(this);
    m_actionMgr = new KvActionMgr(this);
    createStandardActions();
}

// Covers a window destroyed without being closed; after a normal close it saves once more.
KvMainWindow::~KvMainWindow()
{
    // Panes are still alive here; they die with the child widgets after.
    saveLayout();
}

// Entries whose owner has died are removed first, so the list does not keep growing. The owner
// must not be null, because a question without a living owner is skipped.
void KvMainWindow::addCloseQuestion(QObject* owner, CloseQuestion question)
{
    m_closeQuestions.erase(std::remove_if(m_closeQuestions.begin(), m_closeQuestions.end(),
                                          [](const auto& entry) { return !entry.first; }),
                           m_closeQuestions.end());
    m_closeQuestions.append({QPointer<QObject>(owner), std::move(question)});
}

bool KvMainWindow::mayClose()
{
    // A question may be added or its owner go while another one asks.
    const auto questions = m_closeQuestions;
    // The owner is tested just before its question runs, so an owner destroyed by an earlier
    // question is passed over even in this copy.
    for (const auto& [owner, question] : questions)
        if (owner && !question())
            return false;
    return true;
}

// Ignoring the event keeps the window open. The layout is saved only once all questions agree,
// before the base class handles the close.
void KvMainWindow::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    saveLayout();
    QMainWindow::closeEvent(event);
}

void KvMainWindow::showEvent(QShowEvent* event)
{
    m_shown = true;
    QMainWindow::showEvent(event);
}

// The panes' settings are saved in any case; only geometry and dock state depend on the window
// having been shown.
void KvMainWindow::saveLayout()
{
    m_paneMgr->saveAllSettings();
    // A window never shown has no layout of the user's to keep.
    if (!m_shown)
        return;
    KvAppSettings settings(QStringLiteral("KvMainWindow"));
    settings.setValue(QStringLiteral("Geometry"), saveGeometry());
    settings.setValue(QStringLiteral("State"), saveState());
}

// restoreState() finds docks and tool bars by object name, so they must exist already. An empty
// array, as on a first run, is rejected by Qt and leaves the window as built.
void KvMainWindow::restoreLayout()
{
    const KvAppSettings settings(QStringLiteral("KvMainWindow"));
    restoreGeometry(settings.getValue(QStringLiteral("Geometry")).toByteArray());
    restoreState(settings.getValue(QStringLiteral("State")).toByteArray());
}

void KvMainWindow::createStandardActions()
{
    QMenu* file = m_actionMgr->findMenu(tr("&File"), true);
    // Quit goes through close(), so closeEvent() asks the close questions here as well.
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close, QKeySequence::Quit);
    quit->setObjectName(QStringLiteral("KvQuitAction"));
    m_actionMgr->addAction(new KvWhatsThisAction);
}

// Builds one pattern per format, so png and jpg become "*.png *.jpg", followed by a second filter
// for all files.
QString KvMainWindow::imageFileFilter(bool open)
{
    const QList<QByteArray> formats = open ? QImageReader::supportedImageFormats()
                                           : QImageWriter::supportedImageFormats();
    QStringList patterns;
    for (const QByteArray& format : formats)
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return tr("Images (%1)").arg(patterns.join(QLatin1Char(' '))) + QStringLiteral(";;")
        + tr("All files (*)");
}

// `file` changes only on acceptance. ".png" is added after the dialog has closed, so a caller that
// saves should pass the final name to checkExistingFile(), not rely on the dialog. "Render 1"
// becomes "Render 1.png"; "photo.JPG" is compared in lower case and stays as it is where jpg is
// writable.
bool KvMainWindow::doImageDialog(bool open, QString& file, QWidget* parent, const QString& start)
{
    QString chosen = file;
    if (!doFileDialog(open, chosen, parent, start, open ? tr("Open Image") : tr("Save Image"),
                      imageFileFilter(open)))
        return false;
    // The proposed names ("Render 1") carry no extension, and the image
    // manager picks the format by it: such a name is saved as PNG.
    if (!open
        && !QImageWriter::supportedImageFormats().contains(
            QFileInfo(chosen).suffix().toLower().toLatin1()))
        chosen += QStringLiteral(".png");
    file = chosen;
    return true;
}

// Works on a copy, so a cancelled dialog leaves the caller's `file` untouched. A handler replaces
// the dialog entirely and does not receive the title or filter.
bool KvMainWindow::doFileDialog(bool open, QString& file, QWidget* parent, const QString& start,
                                const QString& title, const QString& filter)
{
    QString chosen = file;
    bool accepted = false;
    if (m_imageDialogHandler) {
        accepted = m_imageDialogHandler(open, chosen, start);
    } else {
        QWidget* owner = parent ? parent : this;
        // The overwrite question is checkExistingFile's, so the dialog does not ask.
        chosen = open ? QFileDialog::getOpenFileName(owner, title, start, filter)
                      : QFileDialog::getSaveFileName(owner, title, start, filter, nullptr,
                                                     QFileDialog::DontConfirmOverwrite);
        accepted = !chosen.isEmpty();
    }
    // A handler that accepts but leaves the name empty counts as cancelled.
    if (!accepted || chosen.isEmpty())
        return false;
    file = chosen;
    return true;
}

bool KvMainWindow::checkExistingFile(const QString& file)
{
    const QFileInfo info(file);
    // exists() follows links and is false for a broken one, so the link itself is tested too and
    // still leads to the question.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A folder cannot be replaced by a file, so this refuses without asking.
    if (info.isDir())
        return false;
    if (m_overwriteHandler)
        return m_overwriteHandler(file);
    // Parented to the open modal dialog, if there is one, so that the question appears above it
    // and can be answered.
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    const auto answer = QMessageBox::question(
        parent, tr("File Exists"),
        tr("The file %1 already exists.\nDo you want to replace it?").arg(info.fileName()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Only an explicit Yes permits the write; No is the default button.
    return answer == QMessageBox::Yes;
}
