// KvSafeImageReader: reads an image file without hanging, without taking
// all the memory and with an error a person can act on. It refuses anything
// that is not a regular file before opening it, reads the size from the
// header and refuses an image over the limit before decoding, and turns a
// decode that runs out of memory into an error.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QImage;

class KvSafeImageReader
{
public:
    enum Status {
        Ok,
        Unreadable, // missing, not a regular file, no permission
        TooLarge, // over the size limit
        OutOfMemory,
        Damaged, // not an image, an unknown format, or damaged data
    };

    // The limit on each side unless setMaxSize says otherwise.
    static constexpr int defaultMaxSide = 16384;

    explicit KvSafeImageReader(const QString& path);
    // Reads image data held in memory (a clipboard's PNG, say) with the same
    // limits; `name` stands for it in errors, `format` may be empty.
    KvSafeImageReader(const QByteArray& data, const QByteArray& format, const QString& name);

    // Largest width and height accepted.
    void setMaxSize(const QSize& size) { m_maxSize = size; }
    QSize maxSize() const { return m_maxSize; }
    // A file cut short (its end marker, or the bytes its header gives, are
    // missing) is refused as damaged unless incomplete files are allowed;
    // then the decoder's partial picture is taken.
    void setAllowIncomplete(bool allow) { m_allowIncomplete = allow; }
    // Turns the image as its EXIF orientation says (the default); off gives
    // the pixels as stored.
    void setAutoOrient(bool on) { m_autoOrient = on; }

    // Width and height from the file's header without decoding, turned as
    // the EXIF orientation says when auto-orienting; invalid when the file
    // cannot be read or its format does not tell.
    QSize headerSize();
    // Decodes the file into `image`; on failure `image` is left as it was.
    bool read(QImage& image);

    Status status() const { return m_status; }
    // "cannot read 'FILE': is a directory", "not enough memory to read
    // 'FILE'", ...; empty after success.
    QString errorString() const { return m_error; }

private:
    bool fail(Status status, const QString& reason);

    QString m_path;
    QByteArray m_data;
    QByteArray m_format;
    bool m_inMemory = false;
    QSize m_maxSize{defaultMaxSide, defaultMaxSide};
    bool m_allowIncomplete = false;
    bool m_autoOrient = true;
    Status m_status = Ok;
    QString m_error;
};
