// KvRenderWriter: writes a finished render's file on a thread of its own, so
// the window stays live while a large picture is encoded, and reports back on
// the thread that asked. The file is written whole or not at all.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <thread>

class KvRenderWriter : public QObject
{
    Q_OBJECT
public:
    explicit KvRenderWriter(QObject* parent = nullptr) : QObject(parent) { }
    // Waits for a write in progress: quitting never leaves half a file.
    ~KvRenderWriter() override;

    // Starts writing `image` to `path` (its format from the extension);
    // false, with nothing started, while another write runs.
    bool write(const QString& path, const QImage& image);
    bool isWriting() const { return m_writing; }

signals:
    // The write ended; `error` says why when it failed.
    void written(const QString& path, bool ok, const QString& error);

private:
    void finish(const QString& path, bool ok, const QString& error);

    std::thread m_thread;
    bool m_writing = false;
};
