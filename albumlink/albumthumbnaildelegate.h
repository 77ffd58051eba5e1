// How the album's thumbnail views draw an entry: the selection as a frame
// around the thumbnail, so its colours stay as they are, and a kept entry's
// pin mark at one small size whatever the icon size.
#pragma once

#include <QStyledItemDelegate>

class KvAlbumThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The pin mark's diameter in device-independent pixels.
    static constexpr int kPinSize = 9;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Where the thumbnail of an item drawn with `option` lies.
    static QRect thumbnailRect(const QStyleOptionViewItem& option, const QWidget* widget);
};
