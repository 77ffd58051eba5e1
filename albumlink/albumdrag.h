// The drag format shared by the two album thumbnail views and the editor's
// drop targets: a drop target accepts exactly this MIME type.
#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// MIME type carried by every drag out of an album thumbnail view.
QString kvAlbumItemMimeType();

// Drag data for the album entry at `index`; the caller (Qt's drag) owns it.
QMimeData* kvMakeAlbumDragData(int index);

// True when `data` is an album thumbnail drag.
bool kvIsAlbumDrag(const QMimeData* data);

// Entry index carried by an album drag, -1 when there is none.
int kvAlbumDragIndex(const QMimeData* data);

// Files dropped from outside (a file manager, the desktop): the local files'
// paths in drop order, and the links that name no local file.
void kvDroppedFiles(const QMimeData* data, QStringList& paths, QStringList& notLocal);
