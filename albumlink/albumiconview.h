// The thumbnail view of the album pane and of the editor's album strip: an icon
// list whose items stay in place and whose drags carry the album item type.
#pragma once

#include <QListWidget>

class KvAlbumIconView : public QListWidget
{
    Q_OBJECT
public:
    explicit KvAlbumIconView(QWidget* parent = nullptr);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*> items) const override;
};
