// KvSafeFileWriter: writes a file so that it appears whole or not at all.
// The data goes to a temporary file in the target's folder; every write is
// checked, the file is flushed and synced to the device, and only then is it
// renamed over the target. A failure removes the temporary file and leaves
// the file that was there before as it was. Writers that seek back, read
// what they wrote or ask for the size (TIFF's directory) see a plain file.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class KvSafeFileWriter : public QIODevice
{
    Q_OBJECT

public:
    explicit KvSafeFileWriter(const QString& path, QObject* parent = nullptr);
    // Cancels the write when it was not committed.
    ~KvSafeFileWriter() override;

    // Permission bits of the new file whatever the umask, for example 0600
    // for a private file. By default a replaced file keeps its own bits and a
    // new one gets 0666 less the umask.
    void setPermissions(int mode) { m_permissions = mode; }
    // Whether the file's pages stay in the system's cache once synced (the
    // default). A tool writing frame after frame lets them go: the next
    // frame's writes then take those same pages, where new ones cost far
    // more to map (and on some virtual machines a trip to the host).
    void setKeepCached(bool keep) { m_keepCached = keep; }

    // Opens the temporary file. The target must not exist yet or be a regular
    // file (or a symbolic link to one, which is written through).
    bool open();
    // Writes what is buffered, syncs the file and renames it over the target.
    // False, with errorString() set, when anything failed on the way; the
    // target is then untouched.
    bool commit();
    // Drops everything written; the target is untouched.
    void cancelWriting();

    // True once a write, the sync or the rename failed.
    bool failed() const { return m_failed; }

    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    // The end of the data written so far, buffered or not.
    qint64 size() const override { return m_size; }
    // "cannot write 'FILE': No space left on device" after a failure.
    using QIODevice::errorString;

    // Writes `data` to `path` in one go.
    static bool writeFile(const QString& path, const QByteArray& data, QString* error = nullptr,
                          int permissions = -1);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool open(OpenMode) override { return open(); }
    void close() override { cancelWriting(); }
    bool flushBuffer();
    bool writeAt(const char* data, qint64 size, qint64 offset);
    bool fail(int errnum);
    bool fail(const QString& reason);
    void removeTemporary();

    QString m_path;
    QByteArray m_target; // the file renamed over, links resolved
    QByteArray m_temporary;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0; // the file offset of the buffer's first byte
    qint64 m_size = 0;
    int m_fd = -1;
    int m_permissions = -1;
    bool m_failed = false;
    bool m_keepCached = true;
};
