// KvAlbumStripPanel: the album strip's controls.
#include "editor/albumstrippanel.h"

#include "albumlink/albumiconview.h"
#include "albumlink/kvalbumsource.h"

#include <QCoreApplication>
#include <QListWidgetItem>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds a one-row thumbnail view in a group box and fills it from an album source that is handed
// in with each call and not kept. Item i of the view stands for album entry i, which lets
// showThumbnails redraw icons in place; when the counts differ it falls back to a full showAlbum.
// Both work out the thumbnail side with the same helper. Double clicks and context menu requests
// leave as signals for the owner to act on.
const char* const kAlbumStripHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Render Album:</b><br>This thumbnail view provides access to the images in the Render "
    "Album.<br><br><i>Double click</i> a thumbnail to use it as the image for the currently active "
    "image source.<br><i>Use Drag and Drop</i> to drag a thumbnail, and drop it on the desired "
    "image source thumbnail.<br>");

// Room in the row for an item's text and the scroll bar under the thumbnails.
const int kRowAllowance = 37;

// Strip thumbnail: the entry's thumbnail fitted into side by side, opaque.
QPixmap stripThumbnail(const QPixmap& thumbnail, int side)
{
    // An entry without a thumbnail gets an empty icon, but its item is still added, so item
    // numbers keep matching entry numbers.
    if (thumbnail.isNull())
        return QPixmap();
    QImage image = thumbnail.toImage().scaled(side, side, Qt::KeepAspectRatio,
                                              Qt::FastTransformation);
    if (image.hasAlphaChannel()) {
        // ARGB32 holds colours not multiplied by alpha, so relabelling the same 32-bit pixels as
        // RGB32 drops the alpha and leaves the colours alone. From a premultiplied format,
        // transparent parts would turn dark.
        image = image.convertToFormat(QImage::Format_ARGB32);
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return QPixmap::fromImage(image);
}

} // namespace

KvAlbumStripPanel::KvAlbumStripPanel(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("KvAlbumWidget"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);

    m_view = new KvAlbumIconView(this);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_view);

    const QString help = QCoreApplication::translate("KvEditTextureDlg", kAlbumStripHelp);
    setWhatsThis(help);
    m_view->setWhatsThis(help);

    connect(m_view, &QListWidget::itemDoubleClicked, this, &KvAlbumStripPanel::entryDoubleClicked);
    // The position is in viewport coordinates, which itemAt expects too, so the viewport and not
    // the view must map it to the screen.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        emit contextMenuRequested(m_view->itemAt(pos), m_view->viewport()->mapToGlobal(pos));
    });
}

// With a cap of 137 and an album height of 128 the side is min(128, 100) = 100. A cap of 37 or
// less still gives 1.
int KvAlbumStripPanel::thumbnailSide(const KvAlbumSource& album, int heightCap)
{
    // Large thumbnails would push the editor off a small screen: the strip
    // keeps to a share of it, and its thumbnails to the row.
    return std::max(1, std::min(album.thumbnailHeight(), heightCap - kRowAllowance));
}

void KvAlbumStripPanel::showAlbum(KvAlbumSource& album, int heightCap)
{
    // This deletes the items, so item pointers held from before the call and the current item are
    // lost.
    m_view->clear();
    setTitle(album.albumTitle());

    const int side = thumbnailSide(album, heightCap);
    const int height = side + kRowAllowance;
    m_view->setMinimumHeight(height);
    m_view->setMaximumHeight(height);
    m_view->setIconSize(QSize(side, side));
    for (int i = 0; i < album.entryCount(); ++i) {
        // Passing the view as parent appends the item, so the loop order is the entry order.
        auto* item = new QListWidgetItem(QIcon(stripThumbnail(album.entryThumbnail(i), side)),
                                         album.entryName(i), m_view);
        item->setToolTip(album.entryToolTip(i));
        item->setData(KvAlbumIconView::KeptRole, album.entryKept(i));
    }
}

void KvAlbumStripPanel::showThumbnails(KvAlbumSource& album, int heightCap)
{
    if (m_view->count() != album.entryCount()) {
        showAlbum(album, heightCap);
        return;
    }
    // The row height and icon size stay as showAlbum set them; only icons and tips are renewed
    // here.
    const int side = thumbnailSide(album, heightCap);
    for (int i = 0; i < album.entryCount(); ++i) {
        QListWidgetItem* item = m_view->item(i);
        item->setIcon(QIcon(stripThumbnail(album.entryThumbnail(i), side)));
        item->setToolTip(album.entryToolTip(i));
    }
}
