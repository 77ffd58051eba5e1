// KvRenderWriter: one worker thread per write; the result comes back queued.
#include "host/renderwriter.h"

#include "fileio/imagefilewrite.h"

#include <QMetaObject>

KvRenderWriter::~KvRenderWriter()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool KvRenderWriter::write(const QString& path, const QImage& image)
{
    if (m_writing)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_writing = true;
    // The image is shared, not copied: the caller keeps showing it and the
    // worker only reads it.
    m_thread = std::thread([this, path, image] {
        QString error;
        const QByteArray format = kvImageFormatForPath(path);
        const bool ok = !format.isEmpty() && kvWriteImageFile(path, image, format, -1, &error);
        if (format.isEmpty())
            error = QStringLiteral("cannot write '%1': no image format has that extension")
                        .arg(path);
        // Dropped when this object is gone first.
        QMetaObject::invokeMethod(
            this, [this, path, ok, error] { finish(path, ok, error); }, Qt::QueuedConnection);
    });
    return true;
}

void KvRenderWriter::finish(const QString& path, bool ok, const QString& error)
{
    if (m_thread.joinable())
        m_thread.join();
    m_writing = false;
    emit written(path, ok, error);
}
