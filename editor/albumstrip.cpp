// The editor's album strip: the album's thumbnails along the dialog's bottom,
// the lookup of the album pane and the reaction to album changes.
#include "editor/edittexturedlg.h"

#include "albumlink/albumiconview.h"
#include "albumlink/kvalbumsource.h"

#include <QCursor>
#include <QGroupBox>
#include <QListWidgetItem>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

const char* const kAlbumStripHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Render Album:</b><br>This thumbnail view provides access to the images in the Render "
    "Album.<br><br><i>Double click</i> a thumbnail to use it as the image for the currently active "
    "image source.<br><i>Use Drag and Drop</i> to drag a thumbnail, and drop it on the desired "
    "image source thumbnail.<br>");

// Strip thumbnail: the entry's thumbnail fitted into side by side, opaque.
QPixmap stripThumbnail(const QPixmap& thumbnail, int side)
{
    if (thumbnail.isNull())
        return QPixmap();
    QImage image = thumbnail.toImage().scaled(side, side, Qt::KeepAspectRatio,
                                              Qt::FastTransformation);
    if (image.hasAlphaChannel()) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return QPixmap::fromImage(image);
}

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

    albumStrip = new QGroupBox(this);
    albumStrip->setObjectName(QStringLiteral("KvAlbumWidget"));
    albumStrip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* column = new QVBoxLayout(albumStrip);
    column->setContentsMargins(5, 5, 5, 5);

    albumView = new KvAlbumIconView(albumStrip);
    albumView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(albumView);

    albumStrip->setWhatsThis(tr(kAlbumStripHelp));
    albumView->setWhatsThis(tr(kAlbumStripHelp));

    fillAlbumView(album, albumView);

    album->connectEntriesChanged(this, [this] { renderAlbumListChanged(); });
    connect(albumView, &QListWidget::itemDoubleClicked, this,
            &KvEditTextureDlg::rendAlbumDoubleClicked);
    connect(albumView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        rendAlbumContextMenuRequest(albumView->itemAt(pos),
                                    albumView->viewport()->mapToGlobal(pos));
    });
    return albumStrip;
}

void KvEditTextureDlg::fillAlbumView(KvAlbumSource* album, KvAlbumIconView* view)
{
    if (!album || !view)
        return;
    view->clear();
    if (albumStrip)
        albumStrip->setTitle(album->albumTitle());

    const int side = album->thumbnailHeight();
    // Large thumbnails would push the editor off a small screen: the strip
    // keeps to a share of it and scrolls.
    const int height = std::min(side + 37, stripHeightCap());
    view->setMinimumHeight(height);
    view->setMaximumHeight(height);
    view->setIconSize(QSize(side, side));
    for (int i = 0; i < album->entryCount(); ++i) {
        auto* item = new QListWidgetItem(QIcon(stripThumbnail(album->entryThumbnail(i), side)),
                                         album->entryName(i), view);
        item->setToolTip(album->entryToolTip(i));
    }
}

void KvEditTextureDlg::renderAlbumListChanged()
{
    // Only the album itself speaks for the album.
    auto* album = qobject_cast<KvAlbumSource*>(sender());
    if (!album)
        return;
    fillAlbumView(album, albumView);
    resetAlbumCompareSelectors();
    // The layers keep the images they hold; only the menus follow the album.
    imageMenu0Build();
    imageMenu1Build();
}

QMenu* KvEditTextureDlg::buildAlbumContextMenu(QListWidgetItem* item)
{
    auto* menu = new QMenu(this);
    if (item && albumView) {
        albumView->setCurrentItem(item);
        state.albumContextIndex = albumView->row(item);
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
        if (albumView)
            albumView->setCurrentRow(state.albumContextIndex);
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
    if (albumView)
        albumView->setMinimumHeight(1);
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
    if (!album || !albumView || !albumView->currentItem())
        return;
    album->removeEntryImage(albumView->row(albumView->currentItem()));
}
