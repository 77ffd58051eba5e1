// KvAlbumReview: album entries through the core's main view.
#include "album/albumreview.h"

#include "album/albummodel.h"
#include "album/rendalbumimageitem.h"
#include "albumlink/kveditoropener.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvmainview.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>

namespace {

// Shows album entries in the host's main view and opens the editor on what that view shows.
// Clicks, menu actions and the step keys end in showEntry(), which reads the full image and sets
// m_shown, the position that the next step counts from. The main view is looked up again for each
// request, so a host without one gets a plain refusal. Requests from the host come in through
// editImage(), which finds or makes an album entry and passes its index to the installed opener.
KvMainView* mainView()
{
    return kvApp ? kvApp->getMainView() : nullptr;
}

} // namespace

KvAlbumReview::KvAlbumReview(KvAlbumModel& model, QListWidget* view, QObject* parent)
    : QObject(parent), m_model(model), m_view(view)
{
    if (kvApp)
        kvApp->setImageEditor(this);
    // The row is used as the entry index, so the list has to show the entries in the model's
    // order.
    connect(m_view, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showEntry(m_view->row(item)); });
    // An entry that leaves the album can no longer be the one shown.
    connect(&m_model, &KvAlbumModel::entriesChanged, this, [this] {
        if (m_shown >= m_model.count())
            m_shown = -1;
    });
}

QAction* KvAlbumReview::makeAction(const QString& text, const QString& objectName,
                                   const QKeySequence& key, void (KvAlbumReview::*slot)())
{
    // Owned by this object, as QMenu::addAction() does not take ownership of an action it is
    // given.
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    action->setShortcut(key);
    action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

KvAlbumReview::~KvAlbumReview()
{
    // Cleared only if still ours, so an editor registered later stays in place.
    if (kvApp && kvApp->getImageEditor() == this)
        kvApp->setImageEditor(nullptr);
}

void KvAlbumReview::addToMenu(KvActionMgr* actions)
{
    QMenu* menu = actions ? actions->findMenu(tr("&View"), true) : nullptr;
    if (!menu)
        return;
    menu->addAction(makeAction(tr("Previous Render"), QStringLiteral("KvAlbumPreviousRender"),
                               QKeySequence(Qt::ALT | Qt::Key_Left), &KvAlbumReview::showPrevious));
    menu->addAction(makeAction(tr("Next Render"), QStringLiteral("KvAlbumNextRender"),
                               QKeySequence(Qt::ALT | Qt::Key_Right), &KvAlbumReview::showNext));
    menu->addAction(makeAction(tr("Last Render"), QStringLiteral("KvAlbumLastRender"),
                               QKeySequence(Qt::ALT | Qt::Key_Home),
                               &KvAlbumReview::showLastRender));
}

void KvAlbumReview::addEntryActions(QMenu* menu, int index)
{
    if (!mainView() || !m_model.entry(index))
        return;
    // The index is captured by value, so the menu is good only for the album as it stood when the
    // menu was built.
    menu->addAction(tr("Show in Frame Buffer"), this, [this, index] { showEntry(index); });
    menu->addAction(tr("Mark as A"), this, [this, index] { markEntry(index, 0); });
    menu->addAction(tr("Mark as B"), this, [this, index] { markEntry(index, 1); });
}

bool KvAlbumReview::showEntry(int index)
{
    KvMainView* view = mainView();
    if (!view)
        return false;
    const KvRendAlbumImageItem* entry = m_model.entry(index);
    if (!entry) {
        // An index without an entry, such as -1, means the last render, which has no thumbnail to
        // select.
        m_shown = -1;
        m_view->clearSelection();
        view->showLastRender();
        return true;
    }
    QImage image;
    // Read before anything changes, so a failed read leaves the shown entry and the selection as
    // they were.
    if (m_model.readImage(index, &image) != 0)
        return false;
    m_shown = index;
    m_view->setCurrentRow(index);
    view->showImage(image, entry->getName(), entry->getFilePath());
    return true;
}

void KvAlbumReview::showPrevious()
{
    const int count = m_model.count();
    if (count == 0)
        return;
    // With 5 entries, stepping back from the last render (-1) shows 4, then 3, and so on down to
    // 0, where it stays.
    showEntry(m_shown < 0 ? count - 1 : qMax(0, m_shown - 1));
}

void KvAlbumReview::showNext()
{
    if (m_shown < 0)
        return;
    // With 5 entries, 3 leads to 4, and 4 leads to -1, the last render; from there the check above
    // stops.
    showEntry(m_shown + 1 < m_model.count() ? m_shown + 1 : -1);
}

bool KvAlbumReview::markEntry(int index, int side)
{
    KvMainView* view = mainView();
    const KvRendAlbumImageItem* entry = m_model.entry(index);
    QImage image;
    // Marking reads the image afresh and leaves m_shown and the selection alone, so stepping goes
    // on from the same entry.
    if (!view || !entry || m_model.readImage(index, &image) != 0)
        return false;
    view->markSide(side, image, entry->getName());
    return true;
}

int KvAlbumReview::entryOfFile(const QString& path) const
{
    if (path.isEmpty())
        return -1;
    const QString wanted = QFileInfo(path).absoluteFilePath();
    // Runs from the end so that the newest of several entries made from one file wins. Paths are
    // compared as absolute text, so a symbolic link and its target count as different files.
    for (int i = m_model.count() - 1; i >= 0; --i) {
        const KvRendAlbumImageItem* entry = m_model.entry(i);
        if (QFileInfo(entry->getFilePath()).absoluteFilePath() == wanted
            || (!entry->getDetails().sourceFile.isEmpty()
                && QFileInfo(entry->getDetails().sourceFile).absoluteFilePath() == wanted))
            return i;
    }
    return -1;
}

bool KvAlbumReview::editImage(const QImage& image, const QString& name, const QString& filePath)
{
    // Checked first, so that no entry is added when there is no editor to open it.
    KvEditorOpener* opener = KvEditorOpener::installed();
    if (!opener)
        return false;
    int index = entryOfFile(filePath);
    // Not in the album: it comes in as a dropped file or a pasted image does.
    if (index < 0 && !filePath.isEmpty() && QFileInfo::exists(filePath))
        index = m_model.addImageFile(filePath);
    // Also reached when the file was refused above, so the picture the host holds can still be
    // edited.
    if (index < 0 && !image.isNull()) {
        // addImage() takes a changeable image and name, while the ones given here are const.
        QImage copy = image;
        QString entryName = name;
        index = m_model.addImage(&copy, entryName);
    }
    if (index < 0)
        return false;
    opener->openEditor(index);
    return true;
}
