// One album entry: a display name, the temporary file that holds its full
// image, and the thumbnail kept in memory.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

class QImage;

class KvRendAlbumImageItem : public QObject
{
    Q_OBJECT
public:
    KvRendAlbumImageItem(const QString& filePath, const QString& name);
    // Deletes the entry's file: an entry and its file live exactly as long.
    ~KvRendAlbumImageItem() override;

    QString getName() const { return name; }
    QString getFilePath() const { return filePath; }
    QPixmap getThumbnail() const { return thumbnail; }
    void setThumbnail(const QPixmap& pixmap) { thumbnail = pixmap; }

    // Reads the full image from the file; 0 on success.
    int loadImage(QImage& image) const;
    // Rebuilds the thumbnail from the file, fitted into w by h.
    QPixmap makeThumbnail(int w, int h);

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

    QString name;
    QString filePath;
    QPixmap thumbnail;
    FileStamp stamp;
};
