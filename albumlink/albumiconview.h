// The thumbnail view of the album pane and of the editor's album strip: an icon
// list whose items stay in place and whose drags carry the album item type.
// Its items are drawn by KvAlbumThumbnailDelegate: a kept entry's item
// carries true under KeptRole.
#pragma once

#include <QListWidget>

class KvAlbumIconView : public QListWidget
{
    Q_OBJECT
public:
    // Item data: true for an entry that is kept (shows the pin mark).
    static constexpr int KeptRole = Qt::UserRole + 1;

    explicit KvAlbumIconView(QWidget* parent = nullptr);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*> items) const override;
};
