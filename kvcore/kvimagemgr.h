// KvImageMgr: reads and writes image files, and remembers the folders the
// user last opened from and saved to (kept in the settings file).
#pragma once

#include "fileio/imagewriteoptions.h"

#include <QObject>
#include <QSize>
#include <QString>

class QImage;

class KvImageMgr : public QObject
{
    Q_OBJECT

public:
    // Results of loadImage and saveImage: 0 is success, anything else failure.
    enum Result {
        Ok = 0,
        ReadFailed = 1,
        UnknownFormat = 2,
        WriteFailed = 3,
        NullImage = 4,
    };

    explicit KvImageMgr(QObject* parent = nullptr);

    // Reads `path` into `image`. On failure `image` is left as it was and
    // lastError() says why. Only regular files are read, and an image wider
    // or higher than maxImageSize() is refused before it is decoded.
    // `flags` is reserved; pass -1.
    int loadImage(const QString& path, QImage& image, int flags = -1);
    // Writes `image` to `path` in the format named by its extension. The
    // file is written beside the target, synced and renamed over it, so a
    // failure (a full disk too) leaves the old file whole. It is encoded as
    // writeOptions() say; `quality` other than -1 replaces their JPEG and
    // WebP quality. `permissions` -1 gives a new file the usual bits, 0600
    // makes it private whatever the umask.
    int saveImage(const QString& path, const QImage& image, int quality = -1, int permissions = -1);

    // Why the last loadImage or saveImage failed ("cannot write 'FILE': No
    // space left on device"); empty after a success.
    QString lastError() const { return m_lastError; }

    // The largest width and height loadImage accepts (16384 x 16384 unless set).
    QSize maxImageSize() const { return m_maxImageSize; }
    void setMaxImageSize(const QSize& size) { m_maxImageSize = size; }

    // Width and height from the file's header, without decoding the pixels;
    // an invalid size when the file cannot be read or is not a regular file.
    static QSize imageFileSize(const QString& path);

    // The JPG quality used when saveImage is given -1 and no other is set.
    static constexpr int defaultJpgQuality = 95;

    // How the host's saves encode: JPEG and WebP quality, PNG and TIFF
    // compression. Kept in the settings file; the defaults where unset.
    KvImageWriteOptions writeOptions() const;
    // False when the settings file could not be written.
    bool setWriteOptions(const KvImageWriteOptions& options);

    QString getImageOpenPath() const;
    void setImageOpenPath(const QString& folder);
    QString getImageSavePath() const;
    void setImageSavePath(const QString& folder);

private:
    int fail(int result, const QString& error);
    QString rememberedFolder(const char* key) const;
    void rememberFolder(const char* key, const QString& folder);

    QString m_lastError;
    QSize m_maxImageSize;
};
