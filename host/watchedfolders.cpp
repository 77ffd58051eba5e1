// KvWatchedFolders: one folder watcher per folder, and the list in the settings.
#include "host/watchedfolders.h"

#include "host/folderwatcher.h"
#include "kvcore/kvappsettings.h"

#include <QDir>
#include <QFileInfo>

namespace {
const char* const kGroup = "KvHost";
const char* const kKey = "WatchedFolders";
} // namespace

KvWatchedFolders::KvWatchedFolders(QObject* parent) : QObject(parent) { }

KvWatchedFolders::~KvWatchedFolders() = default;

// The key that find() and remove() compare as exact strings: "/a/b/../c/" and "/a/c" both give
// "/a/c". A relative path is taken from the current directory, and symbolic links are not
// resolved, so a link and its target count as two folders.
QString KvWatchedFolders::normalized(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

KvWatchedFolders::Entry* KvWatchedFolders::find(const QString& folder)
{
    const QString path = normalized(folder);
    for (Entry& entry : m_entries)
        if (entry.watcher->folder() == path)
            return &entry;
    return nullptr;
}

const KvWatchedFolders::Entry* KvWatchedFolders::find(const QString& folder) const
{
    // The cast only shares the search: the other overload changes nothing, and the result is const
    // again here.
    return const_cast<KvWatchedFolders*>(this)->find(folder);
}

// Expects a normalized path that is not in the list yet; add() and restore() check this first. It
// neither saves nor emits changed(), which is left to the caller.
void KvWatchedFolders::watch(const QString& folder)
{
    Entry entry;
    entry.watcher = std::make_unique<KvFolderWatcher>();
    // A negative time leaves the watcher's own default in place.
    if (m_pollMsec >= 0)
        entry.watcher->setPollInterval(m_pollMsec);
    if (m_settleMsec >= 0)
        entry.watcher->setSettleTime(m_settleMsec);
    entry.watcher->watch(folder);
    // The lambdas hold the watcher's address, not the entry's: entries move when the vector grows
    // or one is erased, while the watcher stays where it was allocated.
    KvFolderWatcher* watcher = entry.watcher.get();
    connect(watcher, &KvFolderWatcher::imageReady, this,
            [this, watcher](const QString& path, const KvFrameImage& image) {
                emit imageReady(watcher->folder(), path, image);
            });
    connect(watcher, &KvFolderWatcher::imageRefused, this,
            [this, watcher](const QString& path, const QString& reason) {
                emit imageRefused(watcher->folder(), path, reason);
            });
    connect(watcher, &KvFolderWatcher::missingChanged, this, &KvWatchedFolders::changed);
    m_entries.push_back(std::move(entry));
}

bool KvWatchedFolders::add(const QString& folder)
{
    // Comes before the directory test, so a listed folder that has gone missing still counts as
    // added.
    if (contains(folder))
        return true;
    const QString path = normalized(folder);
    if (!QFileInfo(path).isDir())
        return false;
    watch(path);
    save();
    emit changed();
    return true;
}

bool KvWatchedFolders::remove(const QString& folder)
{
    const QString path = normalized(folder);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->watcher->folder() == path) {
            // Destroys the watcher and with it the connections made in watch(). The iterator is
            // invalid afterwards, hence the return from inside the loop.
            m_entries.erase(it);
            save();
            emit changed();
            return true;
        }
    }
    return false;
}

void KvWatchedFolders::restore()
{
    const KvAppSettings settings(QString::fromLatin1(kGroup));
    const QStringList stored = settings.getValue(QString::fromLatin1(kKey)).toStringList();
    bool added = false;
    for (const QString& folder : stored) {
        // Entries added earlier in this loop count too, so a folder stored twice is watched once.
        if (folder.isEmpty() || contains(folder))
            continue;
        // No directory test here, unlike add(): a folder that is missing at start-up must stay in
        // the list.
        watch(normalized(folder));
        added = true;
    }
    if (added)
        emit changed();
}

void KvWatchedFolders::save() const
{
    KvAppSettings settings(QString::fromLatin1(kGroup));
    // Only the paths are stored, in list order; the announced counts start at 0 again after
    // restore().
    settings.setValue(QString::fromLatin1(kKey), folders());
}

QStringList KvWatchedFolders::folders() const
{
    QStringList list;
    for (const Entry& entry : m_entries)
        list << entry.watcher->folder();
    return list;
}

bool KvWatchedFolders::contains(const QString& folder) const
{
    return find(folder) != nullptr;
}

bool KvWatchedFolders::isMissing(const QString& folder) const
{
    const Entry* entry = find(folder);
    return entry && entry->watcher->isMissing();
}

int KvWatchedFolders::announcedCount(const QString& folder) const
{
    const Entry* entry = find(folder);
    return entry ? entry->announced : 0;
}

void KvWatchedFolders::countAnnounced(const QString& folder)
{
    // A folder removed before its image was announced is no longer found, and nothing is counted
    // or emitted.
    if (Entry* entry = find(folder)) {
        ++entry->announced;
        emit changed();
    }
}

void KvWatchedFolders::setTiming(int pollMsec, int settleMsec)
{
    // Kept for watch(), so that folders added later get the same times.
    m_pollMsec = pollMsec;
    m_settleMsec = settleMsec;
    for (const Entry& entry : m_entries) {
        entry.watcher->setPollInterval(pollMsec);
        entry.watcher->setSettleTime(settleMsec);
    }
}
