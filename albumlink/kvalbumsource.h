// The album as the Render Editor reads it: the entries' names, thumbnails and
// images, adding and removing entries, the album's preference dialogs, a
// change signal and a thumbnail signal. The album pane provides it; the
// editor finds it among the host's panes and never sees the pane's own class.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

class QImage;
class QListWidget;
class QPixmap;

class KvAlbumSource
{
public:
    // The first album among the host's panes; null without a host or album.
    static KvAlbumSource* findInHost();

    // Calls `slot` in `receiver`'s context each time entries come, go or
    // change. During the call QObject::sender() is the album's own object,
    // and disconnecting the album's object from `receiver` ends it.
    virtual QMetaObject::Connection connectEntriesChanged(QObject* receiver,
                                                          std::function<void()> slot) = 0;
    // Calls `slot` in `receiver`'s context each time entries' thumbnails
    // arrive (their copies came back): no entry came, went or moved.
    virtual QMetaObject::Connection connectThumbnailsArrived(QObject* receiver,
                                                             std::function<void()> slot) = 0;

    // The album's header line, such as " Renders : 2 of 10".
    virtual QString albumTitle() = 0;
    // Height of the album's thumbnails in pixels.
    virtual int thumbnailHeight() const = 0;
    // The album's own thumbnail view: drags out of it carry entries too.
    virtual QListWidget* thumbnailView() const = 0;

    virtual int entryCount() const = 0;
    virtual QString entryName(int index) const = 0;
    virtual QPixmap entryThumbnail(int index) const = 0;
    // True for an entry the album keeps whatever the number of renders.
    virtual bool entryKept(int index) const = 0;
    // The entry's name and details (capture time, size, source, render time)
    // for a thumbnail's tool tip.
    virtual QString entryToolTip(int index) const = 0;
    // An object that lives exactly as long as the entry at `index` (null
    // outside the album), so one entry can be followed while others come
    // and go.
    virtual QObject* entryObject(int index) const = 0;
    // The entry's full image in a 32-bit format; false when it cannot be read.
    virtual bool readEntryImage(int index, QImage& image) const = 0;
    // The file that readEntryImage reads, for a command line that is to read
    // the very same pixels; empty outside the album.
    virtual QString entryFile(int index) const = 0;

    // Adds a copy of `image`; an empty `name` is given the album's next
    // generated name.
    virtual void addEntryImage(QImage* image, QString& name) = 0;
    // Adds an image file under its base name; -1, with why in `reason`, when
    // the album refuses it (too large, not an image, unreadable).
    virtual int addEntryFile(const QString& path, QString* reason) = 0;
    virtual void removeEntryImage(int index) = 0;

    // The album's preference dialogs.
    virtual void editIconSizePreference() = 0;
    virtual void editRenderCountPreference() = 0;
    virtual void editRenderSizePreference() = 0;

protected:
    ~KvAlbumSource() = default;
};

#define KvAlbumSource_iid "com.tessary.RenderAlbum.AlbumSource/1"
Q_DECLARE_INTERFACE(KvAlbumSource, KvAlbumSource_iid)
