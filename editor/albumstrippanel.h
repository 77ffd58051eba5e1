// KvAlbumStripPanel: the album strip along the editor's bottom: the album's
// thumbnails in one scrolling row under the album's title.
#pragma once

#include <QGroupBox>

class KvAlbumIconView;
class KvAlbumSource;
class QListWidgetItem;

class KvAlbumStripPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit KvAlbumStripPanel(QWidget* parent);

    // The album's title and entries; the row is no taller than heightCap.
    void showAlbum(KvAlbumSource& album, int heightCap);
    // The entries' thumbnails and tips anew, keeping the items and the
    // current one; a refill when the entries no longer match.
    void showThumbnails(KvAlbumSource& album, int heightCap);

    KvAlbumIconView* view() const { return m_view; }

signals:
    void entryDoubleClicked(QListWidgetItem* item);
    // item is null for a click on empty space; globalPos is on the screen.
    void contextMenuRequested(QListWidgetItem* item, const QPoint& globalPos);

private:
    // The thumbnails' side: the album's icon size, within the row's cap.
    static int thumbnailSide(const KvAlbumSource& album, int heightCap);

    KvAlbumIconView* m_view = nullptr;
};
