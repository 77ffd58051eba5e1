// One album entry: a display name, the file that holds its full image, and
// the thumbnail kept in memory. A new entry's file may still be on its way
// (its copy job): until it is there a lossless entry reads its image from
// the job's memory, and anything else waits for the file.
#pragma once

#include "album/albumentrydetails.h"
#include "album/albumfilestamp.h"
#include "base/floatimage.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>

class KvAlbumCopyJob;
class KvAlbumHost;
class KvAlbumView;
class QImage;

class KvRendAlbumImageItem : public QObject
{
    Q_OBJECT
public:
    // The file is read through `host`; without one it cannot be read.
    KvRendAlbumImageItem(const QString& filePath, const QString& name, KvAlbumHost* host = nullptr);
    // Deletes the entry's file: an entry and its file live exactly as long.
    // A copy still being made is cancelled and removes the file itself.
    ~KvRendAlbumImageItem() override;

    QString getName() const { return name; }
    void setName(const QString& newName) { name = newName; }
    QString getFilePath() const { return filePath; }
    QPixmap getThumbnail() const { return thumbnail; }
    void setThumbnail(const QPixmap& pixmap) { thumbnail = pixmap; }

    // Reads the full image from the file, or from memory while the copy is
    // being made; 0 on success.
    int loadImage(QImage& image) const;
    // Rebuilds the thumbnail from the file, fitted into w by h.
    QPixmap makeThumbnail(int w, int h);

    // A float entry (its file an EXR) is read and drawn through `view`.
    void setView(std::shared_ptr<const KvAlbumView> albumView) { view = std::move(albumView); }
    bool isFloat() const;
    // Draws a float entry's thumbnail again through the view's settings.
    void redrawThumbnail();
    // Takes a float thumbnail read anew (null: the file did not read) and draws it.
    void setFloatThumbnail(KvFloatImage image);

    // A kept entry is never trimmed from a full album.
    bool isKept() const { return kept; }
    void setKept(bool on) { kept = on; }
    const KvAlbumEntryDetails& getDetails() const { return details; }
    void setDetails(const KvAlbumEntryDetails& value) { details = value; }

    // The file outlives the entry: an album kept between sessions keeps it.
    void keepFileOnDelete() { deleteFile = false; }
    // Moves the file to `path` (replacing what is there) and follows it;
    // false, with the file left where it was, when it cannot be moved.
    bool moveFileTo(const QString& path);
    // Copies the file to `path` and follows the copy; the old file stays.
    bool copyFileTo(const QString& path);

    // The copy that makes the entry's file; the entry shows `placeholder`
    // until it is done.
    void setCopy(std::shared_ptr<KvAlbumCopyJob> copy, const QPixmap& placeholder);
    const KvAlbumCopyJob* copy() const { return m_copy.get(); }
    bool isCopyPending() const;
    // Takes the finished copy's file, thumbnail (rebuilt when it was made for
    // another box than w by h, w 0 taking it as made) and size; false, with
    // the entry unchanged, when the copy failed. Waits for a running copy.
    bool finishCopy(int w, int h);

    // The thumbnail of `image` fitted into w by h, opaque.
    static QPixmap thumbnailOf(const QImage& image, int w, int h);
    // The same as an image; safe from any thread.
    static QImage thumbnailImageOf(const QImage& image, int w, int h);
    // Whoever reads an entry may rely on 32-bit scan lines.
    static void toEntryFormat(QImage& image);

    // False when another file took the place of the one the album made.
    bool fileIsOurs() const;

private:
    KvAlbumHost* host = nullptr;
    QString name;
    QString filePath;
    QPixmap thumbnail;
    std::shared_ptr<const KvAlbumView> view;
    KvFloatImage floatThumbnail; // a float entry's, drawn into thumbnail
    KvAlbumFileStamp stamp;
    std::shared_ptr<KvAlbumCopyJob> m_copy;
    bool kept = false;
    bool deleteFile = true;
    KvAlbumEntryDetails details;
};
