// Album pane: its slots and commands (the context menu, the entry commands,
// keys, the preference dialogs) and its side of the album source, each
// handing the work to the model or to the album's commands.
#include "album/albummodel.h"
#include "album/albumreview.h"
#include "album/albumviewkeys.h"
#include "album/intsliderdlg.h"
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"
#include "albumlink/albumiconview.h"
#include "albumlink/kveditoropener.h"
#include "kvcore/kvactionmenu.h"
#include "kvcore/kvapp.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

// Turns menu entries, keys, double clicks and calls through the album source into work for the
// model, the album's commands or the editor opener. Most commands first settle on an index: the
// right-clicked entry while a context menu exists, else the current one. That choice rests on
// state which building the menu sets and destroying it clears, so a menu must be deleted after
// use. The preference dialogs share one path, and some callers add a change signal for those who
// follow the album.
void KvRendAlbumPane::buildOptionsMenu(KvActionMenu* menu)
{
    if (!menu)
        return;
    for (const KvAlbumIntPreference& pref : kvAlbumIntPreferences())
        menu->insertAction(QString::fromLatin1(pref.actionClassName), -1);
}

void KvRendAlbumPane::addCommand(QMenu* menu, const QString& text, const QKeySequence& keys,
                                 std::function<void()> run)
{
    QAction* action = menu->addAction(text, this, std::move(run));
    action->setShortcut(keys);
    // Limits the shortcut to the widget that holds the action, so the key shown in the menu does
    // not compete with the view's own handling of it.
    action->setShortcutContext(Qt::WidgetShortcut);
}

QMenu* KvRendAlbumPane::buildIconContextMenu(QListWidgetItem* item)
{
    auto* menu = new QMenu(this);
    // Empty space gives no entry, and the menu then holds only the preferences.
    KvRendAlbumImageItem* entry = item && iconView ? getImageItem(iconView->row(item)) : nullptr;
    if (entry) {
        // The commands act on this entry, wherever later captures move it.
        contextEntry = entry;
        contextMenuOpen = true;
        // The flag lasts as long as the menu object, not just while it is visible. A menu left
        // undeleted would keep commandIndex on contextEntry after the user selected something
        // else.
        connect(menu, &QObject::destroyed, this, [this] { contextMenuOpen = false; });
        // The shortcuts are the view's keys: shown here, taken there.
        addCommand(menu, QStringLiteral("Open in Render Editor"), Qt::Key_Return,
                   [this] { openEntry(commandIndex()); });
        m_review->addEntryActions(menu, m_model->indexOf(entry));
        menu->addSeparator();
        menu->addAction(QStringLiteral("Save As..."), this, &KvRendAlbumPane::fileSaveAs);
        menu->addSeparator();
        addCommand(menu, QStringLiteral("Copy to Clipboard"), QKeySequence::Copy,
                   [this] { editCopyToClipboard(); });
        addCommand(menu, QStringLiteral("Remove Image"), Qt::Key_Delete, [this] { editRemove(); });
        menu->addSeparator();
        // The action holds its own guarded pointer: it does nothing if the entry is gone, and
        // finds the index and the kept state when it is chosen, not when the menu was built.
        const QPointer<KvRendAlbumImageItem> target = entry;
        menu->addAction(entry->isKept() ? QStringLiteral("Don't Keep") : QStringLiteral("Keep"),
                        this, [this, target] {
                            if (target)
                                m_model->setKept(m_model->indexOf(target), !target->isKept());
                        });
        addCommand(menu, QStringLiteral("Rename\u2026"), Qt::Key_F2,
                   [this] { m_commands.rename(commandIndex()); });
        menu->addSeparator();
    }
    QMenu* prefs = menu->addMenu(QStringLiteral("&Preferences"));
    // The id is captured by value because the action runs long after the loop variable is gone.
    for (const KvAlbumIntPreference& pref : kvAlbumIntPreferences())
        prefs->addAction(QString::fromLatin1(pref.menuText), this,
                         [this, id = pref.id] { editIntPreference(id); });
    prefs->addSeparator();
    QAction* lossless = prefs->addAction(QStringLiteral("Lossless Copies (PNG)"), this,
                                         [this](bool on) { m_model->setLosslessCopies(on); });
    lossless->setCheckable(true);
    // The handler is connected to triggered, which setChecked does not emit, so showing the
    // present state does not set the preference again.
    lossless->setChecked(m_model->preferences().losslessCopies());
    QAction* keep = prefs->addAction(QStringLiteral("Keep Album Between Sessions"), this,
                                     [this](bool on) { setKeepAlbum(on); });
    keep->setCheckable(true);
    // Read from the preferences for each new menu, so if the user declines the change, the next
    // menu shows the old state again.
    keep->setChecked(m_model->preferences().keepAlbum());
    return menu;
}

void KvRendAlbumPane::iconContextMenuRequest(QListWidgetItem* item, const QPoint& /*pos*/)
{
    // Makes the right-clicked entry current, so the view highlights the one the menu acts on.
    if (item && iconView)
        iconView->setCurrentItem(item);
    // exec runs an event loop in which the menu may be destroyed. The guarded pointer is null
    // then, and deleting null does nothing.
    QPointer<QMenu> menu = buildIconContextMenu(item);
    menu->exec(QCursor::pos());
    delete menu.data();
}

void KvRendAlbumPane::iconDoubleClicked(QListWidgetItem* /*item*/)
{
    // The current entry decides, not the item passed in; with none there is nothing to open.
    const int index = currentIndex();
    if (index >= 0)
        editViewImage(nullptr, index);
}

void KvRendAlbumPane::openEntry(int index)
{
    if (index < 0 || !kvApp)
        return;
    // Modal unless Ctrl is held; the entry becomes the editor's Primary image.
    if (KvEditorOpener* opener = KvEditorOpener::installed())
        opener->openEditor(index);
    // Also runs when no opener is installed.
    refresh();
}

void KvRendAlbumPane::runKey(KvAlbumKeyCommand command)
{
    switch (command) {
    case KvAlbumKeyCommand::Remove:
        editRemove();
        break;
    case KvAlbumKeyCommand::Open:
        // Takes the double click's path, so Return and a double click open the same entry.
        iconDoubleClicked(iconView->currentItem());
        break;
    case KvAlbumKeyCommand::Copy:
        editCopyToClipboard();
        break;
    case KvAlbumKeyCommand::Rename:
        m_commands.rename(commandIndex());
        break;
    case KvAlbumKeyCommand::Undo:
        undoRemove();
        break;
    }
}

void KvRendAlbumPane::editViewImage(QImage* /*image*/, int /*position*/)
{
    // The current entry decides; the arguments are kept for scripts.
    openEntry(currentIndex());
}

void KvRendAlbumPane::fileSaveAs()
{
    m_commands.saveAs(commandIndex());
}

void KvRendAlbumPane::editCopyToClipboard()
{
    m_commands.copyToClipboard(commandIndex());
}

void KvRendAlbumPane::editRemove()
{
    removeAsked(commandIndex());
}

void KvRendAlbumPane::removeAsked(int index)
{
    // The view refreshes whether or not the user agreed.
    if (!m_model->removeEntry(m_commands.confirmRemove(index), KvAlbumModel::Removal::Undoable))
        refresh();
}

void KvRendAlbumPane::undoRemove()
{
    const int index = m_model->undoRemove();
    // A negative index means nothing was brought back, so selection and view stay as they are.
    if (index < 0)
        return;
    // Set before the refresh, which carries selectedEntry through the rebuild and makes its row
    // current.
    selectedEntry = m_model->entry(index);
    refresh();
}

void KvRendAlbumPane::iconMoved() { }

void KvRendAlbumPane::editExternal() { }

void KvRendAlbumPane::editIntPreference(KvAlbumIntPref id)
{
    // The dialog starts at the present value and changes this local copy; the model sees it only
    // after Accept.
    int value = m_model->preferences().value(id);
    if (KvIntSliderDlg::runPreference(this, kvAlbumIntPreference(id), value))
        m_model->setIntPreference(id, value);
    refresh();
}

void KvRendAlbumPane::editPrefsIconSize()
{
    editIntPreference(KvAlbumIntPref::IconSize);
}

void KvRendAlbumPane::editPrefsRendCnt()
{
    editIntPreference(KvAlbumIntPref::RenderCount);
}

void KvRendAlbumPane::editPrefsMaxRendSize()
{
    editIntPreference(KvAlbumIntPref::RenderSize);
}

void KvRendAlbumPane::editIconSize()
{
    editPrefsIconSize();
    // Sent even if the dialog was cancelled, so followers must not take it as proof of a change.
    emit renderImageListChanged();
}

void KvRendAlbumPane::editRendCnt()
{
    editPrefsRendCnt();
    emit renderImageListChanged();
}

void KvRendAlbumPane::editRendSize()
{
    editPrefsMaxRendSize();
    emit renderImageListChanged();
}

QMetaObject::Connection KvRendAlbumPane::connectEntriesChanged(QObject* receiver,
                                                               std::function<void()> slot)
{
    // Followers attach to the pane's signal, not the model's, so they also hear the preference
    // edits above. The connection ends with the receiver.
    return connect(this, &KvRendAlbumPane::renderImageListChanged, receiver, std::move(slot));
}

QString KvRendAlbumPane::albumTitle()
{
    return getHeaderText();
}

QListWidget* KvRendAlbumPane::thumbnailView() const
{
    return getIconView();
}

void KvRendAlbumPane::removeEntryImage(int index)
{
    // Takes the same way as the menu and the Delete key, so removal through the album source also
    // asks for a kept entry and can be undone.
    removeAsked(index);
}

void KvRendAlbumPane::editIconSizePreference()
{
    // Calls editIconSize rather than editPrefsIconSize, because only the former tells the
    // followers; the two methods below do likewise.
    editIconSize();
}

void KvRendAlbumPane::editRenderCountPreference()
{
    editRendCnt();
}

void KvRendAlbumPane::editRenderSizePreference()
{
    editRendSize();
}
