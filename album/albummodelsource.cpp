// Editor-side reads of the album, straight from the model.
#include "album/albummodelsource.h"

#include "album/albummodel.h"
#include "album/rendalbumimageitem.h"

#include <QImage>
#include <QPixmap>

// Passes the editor's album requests on to the model that the derived class returns from
// sourceModel(), so nothing is stored here and a call sees the album as it is at that moment.
// Reads of an entry's name, thumbnail, kept flag or image look the entry up by index first and
// give an empty or false result when there is none. An index is a position in the model, so it is
// good only until the entries change.
QMetaObject::Connection KvAlbumModelSource::connectThumbnailsArrived(QObject* receiver,
                                                                     std::function<void()> slot)
{
    return QObject::connect(&sourceModel(), &KvAlbumModel::thumbnailsArrived, receiver,
                            std::move(slot));
}

int KvAlbumModelSource::thumbnailHeight() const
{
    return sourceModel().preferences().iconSizeY();
}

int KvAlbumModelSource::entryCount() const
{
    return sourceModel().count();
}

QString KvAlbumModelSource::entryName(int index) const
{
    const KvRendAlbumImageItem* entry = sourceModel().entry(index);
    return entry ? entry->getName() : QString();
}

QPixmap KvAlbumModelSource::entryThumbnail(int index) const
{
    const KvRendAlbumImageItem* entry = sourceModel().entry(index);
    return entry ? entry->getThumbnail() : QPixmap();
}

bool KvAlbumModelSource::entryKept(int index) const
{
    const KvRendAlbumImageItem* entry = sourceModel().entry(index);
    return entry && entry->isKept();
}

QString KvAlbumModelSource::entryToolTip(int index) const
{
    return sourceModel().entryToolTip(index);
}

QObject* KvAlbumModelSource::entryObject(int index) const
{
    return sourceModel().entry(index);
}

bool KvAlbumModelSource::readEntryImage(int index, QImage& image) const
{
    const KvRendAlbumImageItem* entry = sourceModel().entry(index);
    // loadImage() reports success as 0, which becomes true here; without an entry `image` is left
    // as it was.
    return entry && entry->loadImage(image) == 0;
}

QString KvAlbumModelSource::entryFile(int index) const
{
    return sourceModel().entryFile(index);
}

void KvAlbumModelSource::addEntryImage(QImage* image, QString& name)
{
    sourceModel().addImage(image, name);
}

int KvAlbumModelSource::addEntryFile(const QString& path, QString* reason)
{
    const int index = sourceModel().addImageFile(path);
    // Asked for straight after the add, since the model keeps the reason and does not return it
    // with the index.
    if (reason)
        *reason = sourceModel().lastRefusal();
    return index;
}
