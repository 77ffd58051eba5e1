// The album pane as the editor's album source: entry reads and the album's
// own commands, under the names the editor knows.
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"

#include <QImage>
#include <QPixmap>

// Answers the editor's album calls by forwarding them to the pane's own methods, so the album
// logic exists once. Reads that look an entry up through getImageItem() turn a null item into an
// empty result, a null object or false. Changes reach the editor through renderImageListChanged,
// connected with the receiver as context, so the connection ends when the receiver is destroyed.
QMetaObject::Connection KvRendAlbumPane::connectEntriesChanged(QObject* receiver,
                                                               std::function<void()> slot)
{
    return connect(this, &KvRendAlbumPane::renderImageListChanged, receiver, std::move(slot));
}

QString KvRendAlbumPane::albumTitle()
{
    return getHeaderText();
}

int KvRendAlbumPane::thumbnailHeight() const
{
    return iconSizeY;
}

QListWidget* KvRendAlbumPane::thumbnailView() const
{
    return getIconView();
}

int KvRendAlbumPane::entryCount() const
{
    return getImageCount();
}

QString KvRendAlbumPane::entryName(int index) const
{
    const KvRendAlbumImageItem* entry = getImageItem(index);
    return entry ? entry->getName() : QString();
}

QPixmap KvRendAlbumPane::entryThumbnail(int index) const
{
    const KvRendAlbumImageItem* entry = getImageItem(index);
    return entry ? entry->getThumbnail() : QPixmap();
}

QString KvRendAlbumPane::entryToolTip(int index) const
{
    return getEntryToolTip(index);
}

QObject* KvRendAlbumPane::entryObject(int index) const
{
    return getImageItem(index);
}

bool KvRendAlbumPane::readEntryImage(int index, QImage& image) const
{
    const KvRendAlbumImageItem* entry = getImageItem(index);
    // loadImage() reports success as 0, so the result is turned into a bool here; a null entry is
    // caught before the call.
    return entry && entry->loadImage(image) == 0;
}

QString KvRendAlbumPane::entryFile(int index) const
{
    const KvRendAlbumImageItem* entry = getImageItem(index);
    return entry ? entry->getFilePath() : QString();
}

void KvRendAlbumPane::addEntryImage(QImage* image, QString& name)
{
    addImage(image, name);
}

int KvRendAlbumPane::addEntryFile(const QString& path, QString* reason)
{
    const int index = addImageFile(path);
    // Copied after success as well, so the returned index, not this text, tells whether the file
    // was added. A null `reason` is skipped.
    if (reason)
        *reason = getLastRefusal();
    return index;
}

void KvRendAlbumPane::removeEntryImage(int index)
{
    editRemoveImage(index);
}

void KvRendAlbumPane::editIconSizePreference()
{
    editIconSize();
}

void KvRendAlbumPane::editRenderCountPreference()
{
    editRendCnt();
}

void KvRendAlbumPane::editRenderSizePreference()
{
    editRendSize();
}
