// The image-source panel: the Primary and Secondary thumbnails, menus and
// radio buttons, and every way an album entry becomes a source.
#include "editor/edittexturedlg.h"

QWidget* KvEditTextureDlg::buildImageSourcePanel(QWidget*) { return nullptr; }
void KvEditTextureDlg::setThumbnail(QLabel*, const QImage&) {}
void KvEditTextureDlg::fillAlbumMenu(KvIdMenu*, int) {}
void KvEditTextureDlg::loadAlbumEntryIntoLayer(int, int) {}
void KvEditTextureDlg::setActiveLayerFromGroup(int) {}
int KvEditTextureDlg::droppedAlbumIndex(QWidget*) { return -1; }
void KvEditTextureDlg::slotActiveImageChanged(int) {}
void KvEditTextureDlg::blend0Changed() {}
void KvEditTextureDlg::blend1Changed() {}
void KvEditTextureDlg::imageMenu0Build() {}
void KvEditTextureDlg::imageMenu1Build() {}
void KvEditTextureDlg::imageMenu0Changed(int) {}
void KvEditTextureDlg::imageMenu1Changed(int) {}
void KvEditTextureDlg::blend0IconDropped(QWidget*) {}
void KvEditTextureDlg::blend1IconDropped(QWidget*) {}
void KvEditTextureDlg::rendAlbumDoubleClicked(QListWidgetItem*) {}
void KvEditTextureDlg::rendAlbumSelectedToLayer(int) {}
void KvEditTextureDlg::blendChannelsSwap() {}
