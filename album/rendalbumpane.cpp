// Album pane: its set-up, the widgets over the album model and their
// refresh, and the model's operations under the pane's own names.
#include "album/rendalbumpane.h"

#include "album/albumdisplayview.h"
#include "album/albumdroptarget.h"
#include "album/albummodel.h"
#include "album/albumreview.h"
#include "album/albumstatus.h"
#include "album/albumviewkeys.h"
#include "album/corealbumhost.h"
#include "album/rendalbumimageitem.h"
#include "albumlink/albumiconview.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvflowlayout.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvrendermgr.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Connects the album model to its widgets: a finished render is handed to the model, and refresh
// rebuilds the header and the thumbnail list from what the model holds. Rows change with each
// rebuild, so the selected entry, the entries shown last and the newly arrived one are remembered
// as guarded pointers and looked up again. The model's signals are connected before the widgets
// exist, which is why the slots behind them check for null. Scrolling is settled once, in a queued
// call after the rebuilds.
const int kMinPaneWidth = 220;

// A check box's text does not wrap: with a large font the pane keeps the
// room to show it whole.
void keepWholeWidth(QWidget* pane, const QWidget* widest)
{
    // A hint of 260 gives a minimum of 260, one of 180 leaves it at 220.
    pane->setMinimumWidth(qMax(kMinPaneWidth, widest->sizeHint().width()));
}

// How long the host's last render took, when `path` is that render's file.
qint64 renderTimeOf(const QString& path)
{
    KvRenderMgr* renders = kvApp ? kvApp->getRenderMgr() : nullptr;
    // The render manager knows the time of its last render only, so any other path gets -1,
    // meaning no time is known.
    return renders && renders->getLastSavedRenderPath() == path ? renders->getLastRenderTime() : -1;
}

} // namespace

// The commands are built from the model. This works because m_model is declared before m_commands,
// and members are initialized in the order of their declaration.
KvRendAlbumPane::KvRendAlbumPane(QWidget* parent)
    : KvPane(tr("Render Album"), parent),
      m_model(std::make_unique<KvAlbumModel>(std::make_unique<KvCoreAlbumHost>())),
      m_commands(this, *m_model)
{
    setObjectName(QStringLiteral("RenderAlbum"));
    setMinimumSize(kMinPaneWidth, 150);
    // Connected first, so that whatever the model reports during the steps below is heard.
    connectModel();
    kvFollowDisplayView(*m_model);
    createTempFolder();
    // Must come before buildWidgets, which reads the capture switch, the largest render size and
    // the icon size from the preferences.
    loadPreferences();
    buildWidgets();
    QString keptProblem;
    // The problem text is worded to complete the sentence in the message. A failure does not stop
    // the set-up: the pane goes on with a temporary album.
    if (m_model->preferences().keepAlbum() && !m_model->openKeptAlbum(&keptProblem))
        kvShowAlbumStatus(
            QStringLiteral("The kept Render Album %1; this album is temporary").arg(keptProblem));
    if (kvApp && kvApp->getRenderMgr())
        connect(kvApp->getRenderMgr(), &KvRenderMgr::renderFinished, this,
                &KvRendAlbumPane::slotRenderFinished);
    // Kept entries are not to vanish with a quit that did not mean it.
    if (kvApp && kvApp->getInterface())
        kvApp->getInterface()->addCloseQuestion(this, [this] { return m_commands.mayQuit(); });
}

KvRendAlbumPane::~KvRendAlbumPane()
{
    // The entries go while the pane is still whole, for whoever follows them.
    m_model.reset();
}

KvRendAlbumPane* KvRendAlbumPane::findInHost()
{
    if (!kvApp || !kvApp->getInterface() || !kvApp->getInterface()->getPaneMgr())
        return nullptr;
    // The cast also gives null when the pane found under this name is of another class.
    return qobject_cast<KvRendAlbumPane*>(
        kvApp->getInterface()->getPaneMgr()->findPane(QStringLiteral("KvRendAlbumPane")));
}

void KvRendAlbumPane::connectModel()
{
    KvAlbumModel* model = m_model.get();
    // Passed on as the pane's own signal, without a refresh here; the list is rebuilt on
    // appearanceChanged.
    connect(model, &KvAlbumModel::entriesChanged, this, &KvRendAlbumPane::renderImageListChanged);
    connect(model, &KvAlbumModel::appearanceChanged, this, &KvRendAlbumPane::refresh);
    connect(model, &KvAlbumModel::preferencesChanged, this, &KvRendAlbumPane::showCaptureText);
    connect(model, &KvAlbumModel::statusMessage, this, &kvShowAlbumStatus);
    connect(model, &KvAlbumModel::renderRefused, this, &KvRendAlbumPane::showRefusal);
    // Clears the reason that showRefusal left in the header's tool tip, so it stays readable until
    // a render is accepted again.
    connect(model, &KvAlbumModel::renderAccepted, this, [this] {
        if (headerLabel)
            headerLabel->setToolTip(QString());
    });
}

void KvRendAlbumPane::buildWidgets()
{
    auto* vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    // The check box moves below the header when the pane is too narrow for both.
    auto* hbox = new KvFlowLayout;
    vbox->addLayout(hbox);

    // The text is a placeholder that the first refresh replaces.
    headerLabel = new QLabel(QStringLiteral("heading info"), this);
    headerLabel->setObjectName(QStringLiteral("RenderAlbumRendersLbl"));
    headerLabel->setFixedHeight(20);
    headerLabel->setWhatsThis(tr("<b>Render:</b><br>Displays the number of renders in the album, "
                                 "and the maximum number to maintain."));
    hbox->addWidget(headerLabel);

    captureCheck = new QCheckBox(getCaptureText(), this);
    captureCheck->setObjectName(QStringLiteral("RenderAlbumCaptureRendersCbx"));
    // Set before toggled is connected, so that restoring the saved state does not run captureOnOff
    // and write the preference again.
    captureCheck->setChecked(m_model->preferences().capture());
    captureCheck->setWhatsThis(tr("<b>Capturing Renders:</b><br>Check this box to allow capturing "
                                  "renders to the Album, or uncheck it to temporarily disable the "
                                  "Album."));
    connect(captureCheck, &QCheckBox::toggled, this, &KvRendAlbumPane::captureOnOff);
    hbox->addWidget(captureCheck);
    keepWholeWidth(this, captureCheck);

    iconView = new KvAlbumIconView(this);
    iconView->setObjectName(QStringLiteral("RenderAlbumIconView"));
    // Clicks and the history keys show entries in the host's main view.
    m_review = new KvAlbumReview(*m_model, iconView, this);
    if (kvApp && kvApp->getInterface())
        m_review->addToMenu(kvApp->getInterface()->getActionMgr());
    int x = 0, y = 0;
    getIconSize(x, y);
    iconView->setIconSize(QSize(x, y));
    iconView->setWhatsThis(tr("<b>Render Album Thumbnails:</b><br>Displays a list of thumbnail "
                              "icons for the renders currently in the Album.<br><br>Right-click on "
                              "a thumbnail to display additional options."));
    // The position is in the viewport's coordinates, as itemAt expects it, so the viewport and not
    // the view maps it to the screen.
    connect(iconView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        iconContextMenuRequest(iconView->itemAt(pos), iconView->viewport()->mapToGlobal(pos));
    });
    connect(iconView, &QListWidget::itemDoubleClicked, this, &KvRendAlbumPane::iconDoubleClicked);
    // Clearing and refilling the list changes the current row too. Without the check a rebuild
    // would overwrite selectedEntry, which refreshIconView needs to restore the selection.
    connect(iconView, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!rebuildingView)
            selectedEntry = getImageItem(row);
    });
    // Keys on a thumbnail, and image files dropped from outside.
    new KvAlbumViewKeys(iconView, [this](KvAlbumKeyCommand command) { runKey(command); });
    new KvAlbumDropTarget(iconView, *m_model);
    vbox->addWidget(iconView);
}

// ---- the model under the pane's names --------------------------------------

int KvRendAlbumPane::addImage(QImage* image, QString& name)
{
    return m_model->addImage(image, name);
}

int KvRendAlbumPane::addRenderFile(const QString& path)
{
    // The time is known only if this file is the host's latest saved render; otherwise the model
    // gets -1.
    return m_model->addRenderFile(path, renderTimeOf(path));
}

int KvRendAlbumPane::getImageData(QImage* image, int index)
{
    return m_model->readImage(index, image);
}

bool KvRendAlbumPane::isWritingFiles() const
{
    return m_model->isWritingFiles();
}

int KvRendAlbumPane::getImageCount() const
{
    return m_model->count();
}

KvRendAlbumImageItem* KvRendAlbumPane::getImageItem(int index) const
{
    return m_model->entry(index);
}

void KvRendAlbumPane::getIconSize(int& x, int& y) const
{
    x = m_model->preferences().iconSizeX();
    y = m_model->preferences().iconSizeY();
}

void KvRendAlbumPane::regenerateThumbnails()
{
    m_model->regenerateThumbnails();
}

void KvRendAlbumPane::loadPreferences()
{
    m_model->loadPreferences();
}

void KvRendAlbumPane::savePreferences()
{
    m_model->savePreferences();
}

QString KvRendAlbumPane::getTempFilePath(const QString& name) const
{
    return m_model->files().tempFilePath(name);
}

void KvRendAlbumPane::createTempFolder()
{
    m_model->createTempFolder();
}

void KvRendAlbumPane::slotRenderFinished(bool succeeded)
{
    // A failed render leaves the album and the view as they are.
    if (!succeeded || !kvApp || !kvApp->getRenderMgr())
        return;
    const KvRenderMgr* renders = kvApp->getRenderMgr();
    const QString path = renders->getLastSavedRenderPath();
    if (path.isEmpty())
        return;
    // Files found elsewhere are named after themselves; renders count on.
    if (renders->getLastRenderOrigin() == KvRenderMgr::Origin::File)
        m_model->captureFile(path);
    else
        m_model->captureRender(path, renderTimeOf(path));
    // Runs whatever the model made of the file, so the header and list match it even if nothing
    // was added.
    refresh();
}

void KvRendAlbumPane::editRemoveImage(int index)
{
    // The model's change refreshes the view; without one it refreshes all the same.
    if (!m_model->removeEntry(index))
        refresh();
}

void KvRendAlbumPane::captureOnOff(bool onOff)
{
    m_model->setCapture(onOff);
}

bool KvRendAlbumPane::setKeepAlbum(bool on)
{
    const bool changed = m_commands.setKeepAlbum(on);
    // Only a switch to off that really took place rebuilds the view here; a declined question
    // changes nothing to show.
    if (changed && !on)
        refresh();
    return changed;
}

void KvRendAlbumPane::showRefusal(const QString& message)
{
    // The same message goes to the tool tip, the status display and the render manager. The tool
    // tip is the one that lasts, until renderAccepted clears it.
    if (headerLabel)
        headerLabel->setToolTip(message);
    kvShowAlbumStatus(message);
    if (kvApp && kvApp->getRenderMgr())
        kvApp->getRenderMgr()->refuseRender(message);
}

// ---- the view --------------------------------------------------------------

QString KvRendAlbumPane::getHeaderText()
{
    // With 3 entries and a maximum of 20 this reads " Renders : 3 of 20", leading space included.
    // The album source returns the same text as its title.
    return QStringLiteral(" Renders : %1 of %2")
        .arg(m_model->count())
        .arg(m_model->preferences().maxImages());
}

QString KvRendAlbumPane::getCaptureText() const
{
    return QStringLiteral("Capture Renders (%1 x %2)")
        .arg(m_model->preferences().maxDimX())
        .arg(m_model->preferences().maxDimY());
}

void KvRendAlbumPane::showCaptureText()
{
    // The preferences can change before buildWidgets has made the check box; it then starts with
    // the right text anyway.
    if (!captureCheck)
        return;
    captureCheck->setText(getCaptureText());
    // The dimensions are part of the text, so going from 800 to 1920 makes it wider and the
    // minimum width must be worked out again.
    keepWholeWidth(this, captureCheck);
}

QListWidget* KvRendAlbumPane::getIconView() const
{
    return iconView;
}

void KvRendAlbumPane::refresh()
{
    if (headerLabel)
        headerLabel->setText(getHeaderText());
    refreshIconView();
}

void KvRendAlbumPane::refreshIconView()
{
    if (!iconView)
        return;
    // The selection follows its entry through the rebuild, the view keeps
    // its place, and an entry that arrived meanwhile is scrolled to.
    const QPointer<KvRendAlbumImageItem> current = selectedEntry;
    // Only the first rebuild of a turn saves the scroll position and queues settleScroll. With the
    // bar at 340, a second rebuild before settling could read the value of a list not laid out
    // yet; this way 340 is restored, once.
    if (!scrollPending) {
        scrollPending = true;
        scrollBefore = iconView->verticalScrollBar()->value();
        QMetaObject::invokeMethod(this, &KvRendAlbumPane::settleScroll, Qt::QueuedConnection);
    }
    // From here until the flag is cleared, row changes come from the rebuild and not from the
    // user, and the view's handler ignores them.
    rebuildingView = true;
    iconView->clear();
    int x = 0, y = 0;
    getIconSize(x, y);
    iconView->setIconSize(QSize(x, y));
    QList<QPointer<KvRendAlbumImageItem>> shown;
    for (int i = 0; i < m_model->count(); ++i) {
        KvRendAlbumImageItem* entry = m_model->entry(i);
        // Giving the view as parent appends the item, so row i in the view is entry i in the
        // model. Commands that turn a row into an entry rely on this.
        auto* item = new QListWidgetItem(QIcon(entry->getThumbnail()), entry->getName(), iconView);
        item->setToolTip(m_model->entryToolTip(i));
        item->setData(KvAlbumIconView::KeptRole, entry->isKept());
        // The first fill marks nothing as arrived, or opening the pane would scroll to its last
        // entry. If several entries are new, the last one wins.
        if (viewFilled && !shownEntries.contains(entry))
            arrivedEntry = entry;
        shown.append(entry);
    }
    shownEntries = shown;
    viewFilled = true;
    // Looked up anew because the entry may have moved; if it was deleted, the guarded pointer is
    // null and no row is made current.
    const int row = m_model->indexOf(current);
    if (row >= 0)
        iconView->setCurrentRow(row);
    rebuildingView = false;
    selectedEntry = current;
}

void KvRendAlbumPane::settleScroll()
{
    // Once the view is laid out, after every rebuild of this turn.
    scrollPending = false;
    if (!iconView)
        return;
    // The layout is forced now because the scroll bar clamps a value to its range, which is right
    // only after the items are placed.
    iconView->doItemsLayout();
    iconView->verticalScrollBar()->setValue(scrollBefore);
    // A row outside the list gives a null item, so without an arrival the restored position
    // stands.
    if (QListWidgetItem* item = iconView->item(m_model->indexOf(arrivedEntry)))
        iconView->scrollToItem(item);
    // Forgotten once handled, or every later refresh would scroll to it again.
    arrivedEntry = nullptr;
}

void KvRendAlbumPane::resizeEvent(QResizeEvent* event)
{
    KvPane::resizeEvent(event);
    // A resize rebuilds the whole list, not just its layout; settleScroll keeps the place while
    // the pane is dragged.
    refresh();
}

int KvRendAlbumPane::currentIndex() const
{
    if (!iconView || !iconView->currentItem())
        return -1;
    return iconView->row(iconView->currentItem());
}

int KvRendAlbumPane::commandIndex() const
{
    // The entry is looked up by pointer at the time of the command: if it moves from row 2 to row
    // 1 while the menu is open, the command gets 1.
    return contextMenuOpen ? m_model->indexOf(contextEntry) : currentIndex();
}
