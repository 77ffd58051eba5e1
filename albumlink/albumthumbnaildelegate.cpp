// Album thumbnails: a frame for the selection, a small pin for kept entries.
#include "albumlink/albumthumbnaildelegate.h"

#include "albumlink/albumiconview.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace {

// Draws an item in layers: the style paints it as though it were not selected, then the pin and
// the selection frame go on top. Both marks are placed by thumbnailRect(), so they follow the
// picture and not the item's cell.
const int kFrameWidth = 3;

void drawPin(QPainter* painter, const QRect& thumbnail)
{
    // At most half of either side: a thumbnail 12 wide and 40 high gets a pin of 6, and one 5 wide
    // gets 2, which is too small to draw.
    const int d = std::min(
        {KvAlbumThumbnailDelegate::kPinSize, thumbnail.width() / 2, thumbnail.height() / 2});
    if (d < 3)
        return;
    // right() is left + width - 1, so the extra 1 leaves the same gap of 2 as at the top: with
    // left 0, width 100 and d 9 the head spans 89 to 98.
    const QRectF head(thumbnail.right() - d - 1, thumbnail.top() + 2, d, d);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::white, 1.5));
    painter->setBrush(QColor(0xD0, 0x20, 0x20));
    painter->drawEllipse(head);
}

} // namespace

QRect KvAlbumThumbnailDelegate::thumbnailRect(const QStyleOptionViewItem& option,
                                              const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, widget);
    // The icon is fitted into the box keeping its shape, centred in it.
    const QSize size = option.icon.actualSize(box.size()).boundedTo(box.size());
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, box);
}

void KvAlbumThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // Read before the flag is cleared below, as the frame still depends on it.
    const bool selected = plain.state & QStyle::State_Selected;
    // A tint over the thumbnail would change the very colours it shows.
    plain.state &= ~QStyle::State_Selected;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

    const QRect thumbnail = thumbnailRect(plain, widget);
    painter->save();
    if (index.data(KvAlbumIconView::KeptRole).toBool())
        drawPin(painter, thumbnail);
    if (selected) {
        const qreal half = kFrameWidth / 2.0;
        // drawPin() may have switched antialiasing on for this painter.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), kFrameWidth));
        painter->setBrush(Qt::NoBrush);
        // Pushes the 3 wide line outside the picture: for one spanning 10 to 110 the sides are
        // centred on 7.5 and 111.5, covering 6 to 9 and 110 to 113.
        painter->drawRect(QRectF(thumbnail).adjusted(-half - 1, -half - 1, half, half));
    }
    painter->restore();
}
