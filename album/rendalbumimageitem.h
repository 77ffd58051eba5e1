// One album entry: a display name, the file that holds its full image, and
// the thumbnail kept in memory.
#pragma once

#include "album/albumentrydetails.h"

#include <QObject>
#include <QPixmap>
#include <QString>

class KvAlbumHost;
class QImage;

class KvRendAlbumImageItem : public QObject
{
    Q_OBJECT
public:
    // The file is read through `host`; without one it cannot be read.
    KvRendAlbumImageItem(const QString& filePath, const QString& name, KvAlbumHost* host = nullptr);
    // Deletes the entry's file: an entry and its file live exactly as long.
    ~KvRendAlbumImageItem() override;

    QString getName() const { return name; }
    void setName(const QString& newName) { name = newName; }
    QString getFilePath() const { return filePath; }
    QPixmap getThumbnail() const { return thumbnail; }
    void setThumbnail(const QPixmap& pixmap) { thumbnail = pixmap; }

    // Reads the full image from the file; 0 on success.
    int loadImage(QImage& image) const;
    // Rebuilds the thumbnail from the file, fitted into w by h.
    QPixmap makeThumbnail(int w, int h);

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

    // The thumbnail of `image` fitted into w by h, opaque.
    static QPixmap thumbnailOf(const QImage& image, int w, int h);

private:
    // What the file looked like when the entry was made: a file that another
    // process put at the same path after ours vanished is not ours to read
    // or delete.
    struct FileStamp
    {
        bool valid = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const FileStamp& other) const;
    };
    static FileStamp stampOf(const QString& path);
    bool fileIsOurs() const;

    KvAlbumHost* host = nullptr;
    QString name;
    QString filePath;
    QPixmap thumbnail;
    FileStamp stamp;
    bool kept = false;
    bool deleteFile = true;
    KvAlbumEntryDetails details;
};
