// KvAlbumStripController: the strip's thumbnails, its context menu and the
// album preferences it offers.
#include "editor/albumstripcontroller.h"

#include "albumlink/albumiconview.h"
#include "albumlink/kvalbumsource.h"
#include "editor/albumstrippanel.h"
#include "editor/editorpreferences.h"
#include "editor/editorscreen.h"
#include "editor/editorsession.h"
#include "editor/idmenu.h"

#include <QCursor>
#include <QListWidgetItem>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace {

// Position of `entry` in the album, -1 when it is gone.
int entryIndex(const KvAlbumSource* album, const QObject* entry)
{
    for (int i = 0; entry && i < album->entryCount(); ++i)
        if (album->entryObject(i) == entry)
            return i;
    return -1;
}

} // namespace

KvAlbumStripController::KvAlbumStripController(KvEditorSession& session, QWidget* editor)
    : m_session(session), m_editor(editor)
{
}

KvAlbumSource* KvAlbumStripController::findAlbum() const
{
    return KvAlbumSource::findInHost();
}

QImage* KvAlbumStripController::readImage(int index) const
{
    KvAlbumSource* album = findAlbum();
    auto image = std::make_unique<QImage>();
    if (!album || !album->readEntryImage(index, *image))
        return nullptr;
    return image.release();
}

KvAlbumStripPanel* KvAlbumStripController::buildStrip(QWidget* parent)
{
    KvAlbumSource* album = findAlbum();
    if (!album)
        return nullptr;
    m_strip = new KvAlbumStripPanel(parent);
    m_strip->showAlbum(*album, stripHeightCap(m_editor));
    album->connectEntriesChanged(this, [this] { albumChanged(sender()); });
    // A thumbnail that arrives changes no entry: the menus and the Compare
    // choices stay as they are.
    album->connectThumbnailsArrived(this, [this] {
        KvAlbumSource* current = findAlbum();
        if (m_strip && current)
            m_strip->showThumbnails(*current, stripHeightCap(m_editor));
    });
    connect(m_strip, &KvAlbumStripPanel::contextMenuRequested, this,
            &KvAlbumStripController::showContextMenu);
    return m_strip;
}

KvAlbumIconView* KvAlbumStripController::stripView() const
{
    return m_strip ? m_strip->view() : nullptr;
}

void KvAlbumStripController::fillAlbumMenu(KvIdMenu* menu, int firstId) const
{
    const QListWidget* view = stripView();
    if (!menu || !view)
        return;
    for (int row = 0; row < view->count(); ++row)
        menu->insertItem(view->item(row)->text(), firstId + row);
}

void KvAlbumStripController::albumChanged(QObject* source)
{
    auto* album = qobject_cast<KvAlbumSource*>(source);
    if (!album)
        return;
    if (m_strip)
        m_strip->showAlbum(*album, stripHeightCap(m_editor));
    // The layers keep the images they hold; only the menus follow the album.
    emit entriesChanged();
}

QMenu* KvAlbumStripController::buildContextMenu(QListWidgetItem* item)
{
    auto* menu = new QMenu(m_editor);
    if (item && stripView()) {
        stripView()->setCurrentItem(item);
        m_session.state.albumContextIndex = stripView()->row(item);
        followContextEntry(menu);
        menu->addAction(QStringLiteral("Set as Primary Image"), this,
                        [this] { m_hooks.selectedToLayer(0); });
        menu->addAction(QStringLiteral("Set as Secondary Image"), this,
                        [this] { m_hooks.selectedToLayer(1); });
        menu->addSeparator();
        menu->addAction(QStringLiteral("Save Image As..."), this, [this] { m_hooks.saveAs(); });
        menu->addAction(QStringLiteral("Copy to Clipboard"), this, [this] { m_hooks.copy(); });
        menu->addAction(QStringLiteral("Remove Image"), this,
                        &KvAlbumStripController::removeCurrentEntry);
        menu->addSeparator();
    }
    QMenu* prefs = menu->addMenu(QStringLiteral("&Preferences"));
    prefs->addAction(QStringLiteral("Icon Size..."), this, &KvAlbumStripController::editIconSize);
    prefs->addAction(QStringLiteral("Number of Renders..."), this,
                     &KvAlbumStripController::editRenderCount);
    prefs->addAction(QStringLiteral("Maximum Render Size..."), this,
                     &KvAlbumStripController::editRenderSize);
    prefs->addSeparator();
    // The editor's own switches.
    for (int i = 0; i < KvEditorPreferences::kSwitchCount; ++i) {
        const KvEditorPreferences::Switch which = KvEditorPreferences::switchAt(i);
        QAction* action = prefs->addAction(KvEditorPreferences::switchText(which));
        action->setCheckable(true);
        action->setChecked(KvEditorPreferences::isOn(which));
        connect(action, &QAction::toggled, this, [this, which](bool on) {
            KvEditorPreferences::setOn(which, on);
            m_session.applyNewLayerPreferences();
        });
    }
    return menu;
}

void KvAlbumStripController::followContextEntry(QMenu* menu)
{
    // A render may land while the menu is open and shift the entries: the
    // menu's commands follow the clicked entry, or lose it once it is gone.
    // Connected after the strip's own refill, so this runs after it.
    KvAlbumSource* album = findAlbum();
    if (!album)
        return;
    int& contextIndex = m_session.state.albumContextIndex;
    const QPointer<QObject> entry = album->entryObject(contextIndex);
    album->connectEntriesChanged(menu, [this, album, entry, &contextIndex] {
        contextIndex = entryIndex(album, entry);
        if (stripView())
            stripView()->setCurrentRow(contextIndex);
    });
}

void KvAlbumStripController::showContextMenu(QListWidgetItem* item)
{
    // The chosen command runs inside exec, while the context index still
    // names the clicked entry.
    QPointer<KvAlbumStripController> self(this);
    QPointer<QMenu> menu = buildContextMenu(item);
    menu->exec(QCursor::pos());
    if (!self)
        return; // the command closed the editor
    delete menu.data();
    m_session.state.albumContextIndex = -1;
}

void KvAlbumStripController::editIconSize()
{
    KvAlbumSource* album = findAlbum();
    if (!album)
        return;
    // Let the view shrink; the change signal refills it at the new size.
    if (stripView())
        stripView()->setMinimumHeight(1);
    album->editIconSizePreference();
    m_editor->resize(m_editor->minimumSize());
}

void KvAlbumStripController::editRenderCount()
{
    if (KvAlbumSource* album = findAlbum())
        album->editRenderCountPreference();
}

void KvAlbumStripController::editRenderSize()
{
    if (KvAlbumSource* album = findAlbum())
        album->editRenderSizePreference();
}

void KvAlbumStripController::removeCurrentEntry()
{
    KvAlbumSource* album = findAlbum();
    if (!album || !stripView() || !stripView()->currentItem())
        return;
    album->removeEntryImage(stripView()->row(stripView()->currentItem()));
}
