// KvFolderWatcher: change notices plus a regular look, a size that holds
// between two looks and a full decode before a file is announced.
#include "host/folderwatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

KvFolderWatcher::KvFolderWatcher(QObject* parent) : QObject(parent)
{
    m_pollTimer.setInterval(300);
    connect(&m_pollTimer, &QTimer::timeout, this, &KvFolderWatcher::checkFolder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &KvFolderWatcher::checkFolder);
}

bool KvFolderWatcher::watch(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    if (!m_folder.isEmpty())
        m_watcher.removePath(m_folder);
    m_folder = info.absoluteFilePath();
    m_pending.clear();
    m_known.clear();
    for (const QString& path : imageFiles())
        m_known.insert(path, stampOf(path));
    m_watcher.addPath(m_folder);
    // The folder's change notice does not come for a file written over in
    // place, nor on every file system, so the folder is also looked at
    // regularly.
    m_pollTimer.start();
    return true;
}

KvFolderWatcher::Stamp KvFolderWatcher::stampOf(const QString& path)
{
    const QFileInfo info(path);
    return {info.size(), info.lastModified()};
}

QStringList KvFolderWatcher::imageFiles() const
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    // Links are left out: one could lead anywhere outside the folder.
    QStringList paths;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList(patterns, QDir::Files | QDir::NoSymLinks, QDir::Name))
        paths << dir.absoluteFilePath(name);
    return paths;
}

bool KvFolderWatcher::isComplete(const QString& path, Pending& pending, qint64 size) const
{
    const bool settled = size > 0 && size == pending.size && size != pending.failedSize;
    pending.size = size;
    if (!settled)
        return false;
    // A file that has stopped growing may still be cut short; only a full
    // decode tells. A failed one is tried again once its size changes.
    // Checked again here: the file may have been replaced by a link since
    // the folder was listed.
    if (QFileInfo(path).isSymLink())
        return false;
    QImageReader reader(path);
    if (reader.read().isNull()) {
        pending.failedSize = size;
        return false;
    }
    return true;
}

void KvFolderWatcher::checkFolder()
{
    if (m_folder.isEmpty())
        return;
    const QStringList files = imageFiles();
    QSet<QString> present;
    for (const QString& path : files) {
        present.insert(path);
        const Stamp stamp = stampOf(path);
        const auto known = m_known.constFind(path);
        if (known != m_known.constEnd()) {
            if (*known == stamp)
                continue;
            m_known.erase(known);
        }
        Pending& pending = m_pending[path];
        if (isComplete(path, pending, stamp.size)) {
            m_pending.remove(path);
            m_known.insert(path, stamp);
            emit imageReady(path);
        }
    }
    // Forget files that went away, so one written again later is announced.
    for (auto it = m_known.begin(); it != m_known.end();) {
        if (present.contains(it.key()))
            ++it;
        else
            it = m_known.erase(it);
    }
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (present.contains(it.key()))
            ++it;
        else
            it = m_pending.erase(it);
    }
}
