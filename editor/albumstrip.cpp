// The editor's album strip: the album's thumbnails along the dialog's bottom,
// the lookup of the album pane and the reaction to album changes.
#include "editor/edittexturedlg.h"

#include "albumlink/albumiconview.h"
#include "albumlink/kvalbumsource.h"
#include "editor/albumstrippanel.h"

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

KvAlbumSource* KvEditTextureDlg::findAlbum() const
{
    return KvAlbumSource::findInHost();
}

QImage* KvEditTextureDlg::getAlbumImage(int index) const
{
    KvAlbumSource* album = findAlbum();
    auto image = std::make_unique<QImage>();
    if (!album || !album->readEntryImage(index, *image))
        return nullptr;
    return image.release();
}

QWidget* KvEditTextureDlg::buildAlbumWidget()
{
    KvAlbumSource* album = findAlbum();
    if (!album)
        return nullptr;
    albumStrip = new KvAlbumStripPanel(this);
    albumStrip->showAlbum(*album, stripHeightCap());
    album->connectEntriesChanged(this, [this] { renderAlbumListChanged(); });
    connect(albumStrip, &KvAlbumStripPanel::entryDoubleClicked, this,
            &KvEditTextureDlg::rendAlbumDoubleClicked);
    connect(albumStrip, &KvAlbumStripPanel::contextMenuRequested, this,
            &KvEditTextureDlg::rendAlbumContextMenuRequest);
    return albumStrip;
}

KvAlbumIconView* KvEditTextureDlg::stripView() const
{
    return albumStrip ? albumStrip->view() : nullptr;
}

void KvEditTextureDlg::renderAlbumListChanged()
{
    // Only the album itself speaks for the album.
    auto* album = qobject_cast<KvAlbumSource*>(sender());
    if (!album)
        return;
    if (albumStrip)
        albumStrip->showAlbum(*album, stripHeightCap());
    resetAlbumCompareSelectors();
    // The layers keep the images they hold; only the menus follow the album.
    imageMenu0Build();
    imageMenu1Build();
}

QMenu* KvEditTextureDlg::buildAlbumContextMenu(QListWidgetItem* item)
{
    auto* menu = new QMenu(this);
    if (item && stripView()) {
        stripView()->setCurrentItem(item);
        state.albumContextIndex = stripView()->row(item);
        followContextEntry(menu);
        menu->addAction(QStringLiteral("Set as Primary Image"), this,
                        [this] { rendAlbumSelectedToLayer(0); });
        menu->addAction(QStringLiteral("Set as Secondary Image"), this,
                        [this] { rendAlbumSelectedToLayer(1); });
        menu->addSeparator();
        menu->addAction(QStringLiteral("Save Image As..."), this, &KvEditTextureDlg::fileSaveAs);
        menu->addAction(QStringLiteral("Copy to Clipboard"), this,
                        &KvEditTextureDlg::editCopyToClipboard);
        menu->addAction(QStringLiteral("Remove Image"), this,
                        &KvEditTextureDlg::rendAlbumRemoveImage);
        menu->addSeparator();
    }
    QMenu* prefs = menu->addMenu(QStringLiteral("&Preferences"));
    prefs->addAction(QStringLiteral("Icon Size..."), this,
                     &KvEditTextureDlg::rendAlbumEditPrefsIconSize);
    prefs->addAction(QStringLiteral("Number of Renders..."), this,
                     &KvEditTextureDlg::rendAlbumEditPrefsRendCnt);
    prefs->addAction(QStringLiteral("Maximum Render Size..."), this,
                     &KvEditTextureDlg::rendAlbumEditPrefsRendSize);
    return menu;
}

void KvEditTextureDlg::followContextEntry(QMenu* menu)
{
    // A render may land while the menu is open and shift the entries: the
    // menu's commands follow the clicked entry, or lose it once it is gone.
    // Connected after the strip's own refill, so this runs after it.
    KvAlbumSource* album = findAlbum();
    if (!album)
        return;
    const QPointer<QObject> entry = album->entryObject(state.albumContextIndex);
    album->connectEntriesChanged(menu, [this, album, entry] {
        state.albumContextIndex = entryIndex(album, entry);
        if (stripView())
            stripView()->setCurrentRow(state.albumContextIndex);
    });
}

void KvEditTextureDlg::rendAlbumContextMenuRequest(QListWidgetItem* imageItem, QPoint /*pos*/)
{
    // The chosen command runs inside exec, while the context index still
    // names the clicked entry.
    QPointer<KvEditTextureDlg> self(this);
    QPointer<QMenu> menu = buildAlbumContextMenu(imageItem);
    menu->exec(QCursor::pos());
    if (!self)
        return; // the command closed the editor
    delete menu.data();
    state.albumContextIndex = -1;
}

void KvEditTextureDlg::rendAlbumEditPrefsIconSize()
{
    KvAlbumSource* album = findAlbum();
    if (!album)
        return;
    // Let the view shrink; the change signal refills it at the new size.
    if (stripView())
        stripView()->setMinimumHeight(1);
    album->editIconSizePreference();
    resize(minimumSize());
}

void KvEditTextureDlg::rendAlbumEditPrefsRendCnt()
{
    if (KvAlbumSource* album = findAlbum())
        album->editRenderCountPreference();
}

void KvEditTextureDlg::rendAlbumEditPrefsRendSize()
{
    if (KvAlbumSource* album = findAlbum())
        album->editRenderSizePreference();
}

void KvEditTextureDlg::rendAlbumRemoveImage()
{
    KvAlbumSource* album = findAlbum();
    if (!album || !stripView() || !stripView()->currentItem())
        return;
    album->removeEntryImage(stripView()->row(stripView()->currentItem()));
}
