// The editor's file and clipboard commands: images in and out of the editor.
#include "editor/edittexturedlg.h"

void KvEditTextureDlg::fileOpen() {}
void KvEditTextureDlg::fileSaveAs() {}
void KvEditTextureDlg::saveToAlbum() {}
void KvEditTextureDlg::editCopyToClipboard() {}
void KvEditTextureDlg::editPasteFromClipboard() {}
