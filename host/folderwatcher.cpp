// KvFolderWatcher: change notices plus a regular look; a file is taken once
// its stamp has held for the settling time, it ends whole and it decodes.
#include "host/folderwatcher.h"

#include "fileio/imagefileend.h"
#include "host/hostimageread.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

KvFolderWatcher::KvFolderWatcher(QObject* parent) : QObject(parent)
{
    m_clock.start();
    m_pollTimer.setInterval(kDefaultPollInterval);
    connect(&m_pollTimer, &QTimer::timeout, this, &KvFolderWatcher::checkFolder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &KvFolderWatcher::checkFolder);
}

bool KvFolderWatcher::watch(const QString& folder)
{
    if (!m_folder.isEmpty())
        m_watcher.removePath(m_folder);
    m_folder = QFileInfo(folder).absoluteFilePath();
    takeStock();
    // The folder's change notice does not come for a file written over in
    // place, nor on every file system, so the folder is also looked at
    // regularly; that look also sees a missing folder come back.
    m_pollTimer.start();
    return !m_missing;
}

// What is there now counts as known; watching starts from here.
void KvFolderWatcher::takeStock()
{
    m_pending.clear();
    m_known.clear();
    m_missing = !QFileInfo(m_folder).isDir();
    if (m_missing)
        return;
    for (const QString& path : imageFiles())
        m_known.insert(path, stampOf(path));
    m_watcher.addPath(m_folder);
}

bool KvFolderWatcher::setMissing(bool missing)
{
    if (missing == m_missing)
        return false;
    if (missing) {
        m_watcher.removePath(m_folder);
        m_pending.clear();
        m_known.clear();
        m_missing = true;
    } else {
        takeStock();
    }
    emit missingChanged(m_missing);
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
    // Read as float by the host itself, whatever image plug-ins there are.
    for (const char* floatFormat : {"exr", "hdr"}) {
        const QString pattern = QStringLiteral("*.") + QLatin1String(floatFormat);
        if (!patterns.contains(pattern))
            patterns << pattern;
    }
    // Links are left out: one could lead anywhere outside the folder.
    QStringList paths;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList(patterns, QDir::Files | QDir::NoSymLinks, QDir::Name))
        paths << dir.absoluteFilePath(name);
    return paths;
}

KvFrameImage KvFolderWatcher::completeImage(const QString& path, Pending& pending,
                                            const Stamp& stamp, QString& refusal) const
{
    const qint64 now = m_clock.elapsed();
    if (pending.stamp != stamp) {
        pending.stamp = stamp;
        pending.since = now;
        return {};
    }
    if (stamp.size <= 0 || stamp == pending.failed || now - pending.since < m_settleTime)
        return {};
    // A writer may pause for longer than the settling time, and the lenient
    // readers take a cut-short file, so the file must also end the way its
    // format ends. Checked again here: the file may have been replaced by a
    // link since the folder was listed. A failed version is tried again once
    // it changes.
    KvFrameImage image;
    if (QFileInfo(path).isSymLink() || !kvImageFileEndsWhole(path)) {
        pending.failed = stamp;
        return {};
    }
    if (!kvHostReadImage(path, image, &refusal)) {
        pending.failed = stamp;
        return {};
    }
    return image;
}

void KvFolderWatcher::checkFolder()
{
    if (m_folder.isEmpty())
        return;
    const bool isDir = QFileInfo(m_folder).isDir();
    if (setMissing(!isDir) || !isDir)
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
        QString refusal;
        const KvFrameImage image = completeImage(path, pending, stamp, refusal);
        if (!refusal.isEmpty())
            emit imageRefused(path, refusal);
        if (!image.isNull()) {
            m_pending.remove(path);
            m_known.insert(path, stamp);
            emit imageReady(path, image);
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
