// KvFrameCommands: the actions, their menus and the two ways of saving.
#include "host/framecommands.h"

#include "floatimage/exrwriter.h"
#include "host/framebuffer.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvimageeditor.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvimageview.h"
#include "kvcore/kvmainwindow.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>

namespace {

// Offers saving, copying and editing of the picture a frame buffer shows. One set of actions
// serves both the File menu and the view's context menu, and their enabled state is read again
// when the shown image changes and before either menu opens. Saving runs from the dialog in
// saveAs() to saveTo(), which picks the writer and can also be called on its own with a path.
bool isExrName(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("exr"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The frame buffer is the QObject parent, so Qt deletes this object, and with it the three
// actions, when the frame buffer goes.
KvFrameCommands::KvFrameCommands(KvFrameBuffer* frameBuffer, KvMainWindow* window)
    : QObject(frameBuffer), m_frame(frameBuffer), m_window(window)
{
    m_save = new QAction(tr("Save Frame Buffer As..."), this);
    m_save->setObjectName(QStringLiteral("KvHostSaveFrameAction"));
    m_save->setStatusTip(tr("Save the image the frame buffer shows, as the view shows it; "
                            "an EXR name keeps a float render's values"));
    connect(m_save, &QAction::triggered, this, &KvFrameCommands::saveAs);
    m_copy = new QAction(tr("Copy Frame Buffer"), this);
    m_copy->setObjectName(QStringLiteral("KvHostCopyFrameAction"));
    m_copy->setStatusTip(tr("Copy the image the frame buffer shows to the clipboard"));
    connect(m_copy, &QAction::triggered, this, &KvFrameCommands::copy);
    m_edit = new QAction(tr("Open in Render Editor"), this);
    m_edit->setObjectName(QStringLiteral("KvHostEditFrameAction"));
    m_edit->setStatusTip(tr("Open a Render Editor on the image the frame buffer shows"));
    connect(m_edit, &QAction::triggered, this, &KvFrameCommands::openInEditor);

    KvImageView* view = m_frame->view();
    // Qt emits customContextMenuRequested only under this policy.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &KvFrameCommands::showContextMenu);
    connect(m_frame, &KvFrameBuffer::displayedImageChanged, this, &KvFrameCommands::updateActions);
    // Sets the starting state, as no signal comes until the shown image next changes.
    updateActions();
}

void KvFrameCommands::addToMenu()
{
    if (!m_window || !m_window->getActionMgr())
        return;
    QMenu* menu = m_window->getActionMgr()->findMenu(tr("&File"), true);
    if (!menu)
        return;
    // Ahead of Quit and whatever else the File menu holds.
    QAction* first = menu->actions().value(0);
    // In an empty menu `first` is null; Qt then appends the actions, and the separator below is
    // left out because nothing follows them.
    menu->insertActions(first, {m_save, m_copy, m_edit});
    // Whether an image editor is there can change without displayedImageChanged, so the state is
    // read again at each opening.
    connect(menu, &QMenu::aboutToShow, this, &KvFrameCommands::updateActions);
    if (first)
        menu->insertSeparator(first);
}

void KvFrameCommands::updateActions()
{
    const bool shown = !m_frame->image().isNull();
    m_save->setEnabled(shown);
    m_copy->setEnabled(shown);
    m_edit->setEnabled(shown && kvApp && kvApp->getImageEditor());
}

void KvFrameCommands::openInEditor()
{
    // Checked again although the action is disabled in these cases, since the slot is public and
    // can be called directly.
    KvImageEditor* editor = kvApp ? kvApp->getImageEditor() : nullptr;
    if (!editor || m_frame->image().isNull())
        return;
    // The caption starts with the image's name.
    const QString name = m_frame->caption().section(QStringLiteral("  "), 0, 0);
    if (!editor->editImage(m_frame->image(), name, m_frame->frameImage().path))
        report(tr("No Render Editor could be opened on %1").arg(name));
}

void KvFrameCommands::showContextMenu(const QPoint& pos)
{
    if (m_frame->image().isNull())
        return;
    updateActions(); // a plug-in may have come or gone
    // The menu can live on the stack because exec() blocks until it closes. It does not own the
    // actions, which stay with this object.
    QMenu menu(m_frame);
    menu.addAction(m_save);
    menu.addAction(m_copy);
    menu.addAction(m_edit);
    menu.exec(m_frame->view()->mapToGlobal(pos));
}

// Both the source and the name decide: a float render named "a.EXR" keeps its float values, while
// the same render named "a.png", or an 8-bit image under any name, goes through the image manager
// as the shown 8-bit picture. `error` is written only on failure and may be null.
bool KvFrameCommands::saveTo(const QString& path, QString* error) const
{
    const KvFrameImage& source = m_frame->frameImage();
    if (source.isFloat() && isExrName(path)) {
        KvExrWriter writer(path);
        writer.setPixelType(source.info.pixelType());
        if (writer.write(*source.floatImage))
            return true;
        if (error)
            *error = writer.errorString();
        return false;
    }
    KvImageMgr* images = kvApp ? kvApp->getImageMgr() : nullptr;
    if (images && images->saveImage(path, m_frame->image()) == KvImageMgr::Ok)
        return true;
    if (error)
        *error = images ? images->lastError() : tr("cannot write '%1'").arg(path);
    return false;
}

void KvFrameCommands::saveAs()
{
    if (!m_window || !kvApp || m_frame->image().isNull())
        return;
    KvImageMgr* images = kvApp->getImageMgr();
    const QString start = images->getImageSavePath() + QLatin1Char('/');
    QString file;
    const bool chosen = m_frame->frameImage().isFloat()
        ? m_window->doFileDialog(false, file, m_window, start, tr("Save Image"),
                                 tr("OpenEXR (*.exr);;") + KvMainWindow::imageFileFilter(false))
        : m_window->doImageDialog(false, file, m_window, start);
    if (!chosen)
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".exr"); // a float render's own format
    // Asked after the suffix is settled, so that the name checked is the one written: a float
    // render typed as "shot" is checked as "shot.exr".
    if (!m_window->checkExistingFile(file))
        return;
    QString error;
    if (!saveTo(file, &error)) {
        report(error);
        return;
    }
    // Reached only after a successful save, so a cancelled or failed one leaves the folder the
    // next dialog starts in as it was.
    images->setImageSavePath(QFileInfo(file).absolutePath());
}

void KvFrameCommands::copy()
{
    if (!m_frame->image().isNull())
        QGuiApplication::clipboard()->setImage(m_frame->image());
}

void KvFrameCommands::report(const QString& message) const
{
    QMessageBox::warning(m_window, tr("Save Frame Buffer"), message);
}
