// The editor's album strip: the album's thumbnails along the dialog's bottom,
// the lookup of the album pane and the reaction to album changes.
#include "editor/edittexturedlg.h"

#include <QWidget>

KvRendAlbumPane* KvEditTextureDlg::findAlbumPane() const
{
    return nullptr;
}

QImage* KvEditTextureDlg::getAlbumImage(int) const
{
    return nullptr;
}

QWidget* KvEditTextureDlg::buildAlbumWidget()
{
    return nullptr;
}

void KvEditTextureDlg::fillAlbumView(KvRendAlbumPane*, KvAlbumIconView*) {}
void KvEditTextureDlg::renderAlbumListChanged() {}
void KvEditTextureDlg::rendAlbumContextMenuRequest(QListWidgetItem*, QPoint) {}
void KvEditTextureDlg::rendAlbumEditPrefsIconSize() {}
void KvEditTextureDlg::rendAlbumEditPrefsRendCnt() {}
void KvEditTextureDlg::rendAlbumEditPrefsRendSize() {}
void KvEditTextureDlg::rendAlbumRemoveImage() {}
