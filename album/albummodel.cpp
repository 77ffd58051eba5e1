// Album model: adding, trimming, removing, pinning and renaming entries, the
// preferences that bound them, and the kept album's folder and index.
#include "album/albummodel.h"

#include "album/albumhost.h"
#include "album/albumstore.h"
#include "album/albumview.h"
#include "album/rendalbumimageitem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

// Keeps the list of entries, their files and the kept album's index in step. A change to the list
// or to an entry is made first, then saveIndex() records it, then the signals tell the views, so a
// listener finds list and index already settled. While m_store is set the kept album is open and
// m_files reserves paths for it; without it saveIndex() does nothing. Opening and closing the kept
// album redirect m_files first and then let moveEntriesTo() bring the entries' files after it.
KvAlbumModel::KvAlbumModel(std::unique_ptr<KvAlbumHost> host, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_files(*m_host), m_copies(*m_host),
      m_view(new KvAlbumView)
{
    connect(&m_thumbnails, &KvAlbumThumbnails::read, this, &KvAlbumModel::takeThumbnail);
    connect(&m_copies, &KvAlbumCopies::finished, this, &KvAlbumModel::copyFinished);
}

KvAlbumModel::~KvAlbumModel()
{
    if (m_store) {
        // Whole files for the next session: a failed copy leaves none.
        for (KvRendAlbumImageItem* item : qAsConst(m_entries))
            if (item->finishCopy(0, 0))
                item->keepFileOnDelete();
        // Has to come after the copies are finished, since entries still being copied are left out
        // of the index, and before the entries are deleted, or an empty list would be saved.
        saveIndex();
    }
    // Copies still being made are cancelled here and remove their files;
    // m_copies waits for them.
    qDeleteAll(m_entries);
    m_entries.clear();
}

void KvAlbumModel::createTempFolder()
{
    const QString why = m_files.createTempFolder();
    if (!why.isEmpty())
        emit statusMessage(QStringLiteral("The Render Album cannot capture renders: %1").arg(why));
}

int KvAlbumModel::indexOf(const KvRendAlbumImageItem* entry) const
{
    // The cast only matches the list's element type; the pointer is compared, not followed.
    return entry ? m_entries.indexOf(const_cast<KvRendAlbumImageItem*>(entry)) : -1;
}

int KvAlbumModel::readImage(int index, QImage* image) const
{
    if (index < 0 || index >= m_entries.size()) {
        qWarning("Index out of range in KvRendAlbumPane::getImageData()");
        return -1;
    }
    const KvRendAlbumImageItem* item = m_entries.at(index);
    if (!item || !image)
        return -1;
    return item->loadImage(*image);
}

QString KvAlbumModel::entryToolTip(int index) const
{
    const KvRendAlbumImageItem* item = entry(index);
    return item ? kvAlbumEntryToolTip(item->getName(), item->getDetails(), item->isKept())
                : QString();
}

bool KvAlbumModel::exceedsMaxDimension(const QString& path) const
{
    const QSize size = m_host->imageFileSize(path);
    // An unknown size counts as not exceeding, and the limit itself still fits: with 2048 both
    // ways, 2048 x 2048 passes and 2049 x 100 does not.
    return size.isValid()
        && (size.width() > m_prefs.maxDimX() || size.height() > m_prefs.maxDimY());
}

bool KvAlbumModel::removeEntry(int index, Removal removal)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    KvRendAlbumImageItem* item = m_entries.takeAt(index);
    // Needs the entry alive, so it comes before the delete. The index is the place the entry had,
    // for undoRemove() to aim at.
    if (removal == Removal::Undoable)
        m_removed.keep(*item, index);
    delete item;
    saveIndex();
    emit entriesChanged();
    emit appearanceChanged();
    return true;
}

int KvAlbumModel::undoRemove()
{
    if (m_removed.isEmpty())
        return -1;
    const QString name = m_removed.name();
    // The album may have shrunk since the removal: an entry taken from place 5 goes to the end, at
    // 3, when only three are left.
    const int index = std::min(m_removed.index(), count());
    KvRendAlbumImageItem* item = m_removed.restore(m_host.get());
    if (!item) {
        emit statusMessage(
            QStringLiteral("%1 cannot come back: its file is gone from the album").arg(name));
        return -1;
    }
    item->makeThumbnail(m_prefs.iconSizeX(), m_prefs.iconSizeY());
    // Nothing is trimmed here, so the album may stand one over its maximum until the next
    // addition.
    m_entries.insert(index, item);
    saveIndex();
    emit entriesChanged();
    emit appearanceChanged();
    return index;
}

int KvAlbumModel::keptCount() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const KvRendAlbumImageItem* item) { return item->isKept(); }));
}

QString KvAlbumModel::unusedName(const QString& name, const KvRendAlbumImageItem* except) const
{
    const auto taken = [&](const QString& candidate) {
        return std::any_of(m_entries.cbegin(), m_entries.cend(),
                           [&](const KvRendAlbumImageItem* item) {
                               return item != except && item->getName() == candidate;
                           });
    };
    // Each try starts from the plain name, so numbers do not pile up: with "Sky" and "Sky (2)"
    // taken, the result is "Sky (3)". The comparison is case-sensitive, and a null `except` lets
    // every entry count.
    QString candidate = name;
    for (int n = 2; taken(candidate); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return candidate;
}

void KvAlbumModel::setKept(int index, bool kept)
{
    KvRendAlbumImageItem* item = entry(index);
    // Setting the state an entry already has writes no index and sends no signals.
    if (!item || item->isKept() == kept)
        return;
    item->setKept(kept);
    saveIndex();
    // The editor's strip shows the pin too.
    emit entriesChanged();
    emit appearanceChanged();
}

bool KvAlbumModel::rename(int index, const QString& newName)
{
    KvRendAlbumImageItem* item = entry(index);
    const QString trimmed = newName.trimmed();
    if (!item || trimmed.isEmpty())
        return false;
    // The entry itself is passed as the exception; otherwise its own present name would count as
    // taken and gain a " (2)".
    const QString name = unusedName(trimmed, item);
    if (name == item->getName())
        return true;
    // The file follows the name; when it cannot move, only the name changes.
    const QString path = m_files.reserve(name, QFileInfo(item->getFilePath()).suffix());
    // A reserved path already has a file standing at it, so when the move fails that file is
    // removed again. An empty path means nothing could be reserved, and the entry keeps its old
    // file.
    if (!path.isEmpty() && !item->moveFileTo(path))
        QFile::remove(path);
    item->setName(name);
    saveIndex();
    emit entriesChanged();
    emit appearanceChanged();
    return true;
}

void KvAlbumModel::regenerateThumbnails()
{
    for (KvRendAlbumImageItem* item : qAsConst(m_entries))
        item->makeThumbnail(m_prefs.iconSizeX(), m_prefs.iconSizeY());
}

void KvAlbumModel::setIntPreference(KvAlbumIntPref id, int value)
{
    m_prefs.setValue(id, value);
    savePreferences();
    // Only the icon size affects what existing entries show. The other two preferences are limits
    // that additions check.
    if (id == KvAlbumIntPref::IconSize)
        regenerateThumbnails();
    emit preferencesChanged();
}

void KvAlbumModel::setCapture(bool on)
{
    m_prefs.setCapture(on);
    savePreferences();
    emit preferencesChanged();
}

void KvAlbumModel::setLosslessCopies(bool on)
{
    // Entries already in the album keep the files they have; addEntry() asks for this preference
    // at each addition.
    m_prefs.setLosslessCopies(on, *m_host);
    emit preferencesChanged();
}

void KvAlbumModel::setKeepAlbumPreference(bool on)
{
    // Changes the preference alone: the kept album is opened and closed by openKeptAlbum() and
    // closeKeptAlbum().
    m_prefs.setKeepAlbum(on, *m_host);
    emit preferencesChanged();
}

bool KvAlbumModel::openKeptAlbum(QString* problem)
{
    auto opened = std::make_unique<KvAlbumStore>(KvAlbumStore::defaultFolder());
    // The store is held locally until it has opened, so a failure leaves the model as it was.
    if (!opened->open(problem))
        return false;
    m_store = std::move(opened);
    m_files.setStore(m_store.get());

    // Saved entries are older than this session's: they come first.
    QStringList problems;
    // The saved index must be read before the saveIndex() below writes a new one over it.
    const KvAlbumIndex saved = m_store->restore(&problems);
    QList<KvRendAlbumImageItem*> restored;
    for (const KvAlbumRecord& record : saved.records) {
        auto* item = new KvRendAlbumImageItem(m_store->filePath(record.fileName), record.name,
                                              m_host.get());
        item->setKept(record.kept);
        item->setDetails(record.details);
        item->setView(m_view);
        item->makeThumbnail(m_prefs.iconSizeX(), m_prefs.iconSizeY());
        restored.append(item);
    }
    // The higher counter wins, so generated names go on from there: 12 saved and 3 in this session
    // give 12.
    m_renderCount = std::max(m_renderCount, saved.renderCount);
    // m_entries still holds this session's entries alone, so only their files move; the restored
    // ones are in the album's folder already.
    moveEntriesTo(false);
    m_entries = restored + m_entries;
    saveIndex();
    if (!problems.isEmpty())
        emit statusMessage(
            QStringLiteral("Render Album: %1").arg(problems.join(QStringLiteral("; "))));
    if (!restored.isEmpty())
        emit entriesChanged();
    emit appearanceChanged();
    return true;
}

void KvAlbumModel::closeKeptAlbum(bool keepSaved)
{
    if (!m_store)
        return;
    // With m_store empty the model no longer counts as using the kept album, while the local
    // pointer keeps the store alive until its index has been dealt with.
    std::unique_ptr<KvAlbumStore> closing = std::move(m_store);
    m_files.setStore(nullptr);
    // Runs after m_files has let go of the store, so that paths are reserved outside the kept
    // folder. With `keepSaved` the files are copied, and the saved index still finds its own.
    moveEntriesTo(keepSaved);
    if (!keepSaved)
        closing->removeIndex();
}

void KvAlbumModel::moveEntriesTo(bool keepOld)
{
    // A removed entry would come back with its file in the folder left behind.
    m_removed.discard();
    // To wherever new files now go: the kept album's folder or back.
    for (KvRendAlbumImageItem* item : qAsConst(m_entries)) {
        // The suffix is taken from the present file, as the content is moved or copied without
        // converting it.
        const QString path = m_files.reserve(item->getName(),
                                             QFileInfo(item->getFilePath()).suffix());
        // An entry without a new path stays with its old file, and the loop goes on to the next.
        if (path.isEmpty())
            continue;
        const bool moved = keepOld ? item->copyFileTo(path) : item->moveFileTo(path);
        if (!moved) {
            QFile::remove(path);
            emit statusMessage(
                QStringLiteral("Render Album: %1 could not be moved to %2")
                    .arg(item->getName(), QDir::toNativeSeparators(m_files.folder())));
        }
    }
}

void KvAlbumModel::saveIndex()
{
    if (!m_store)
        return;
    // The index names whole files only: an entry whose copy is on its way
    // joins it when the copy comes back.
    QList<KvRendAlbumImageItem*> whole;
    // copy() is set while an entry's file is still being made; copyFinished() saves the index
    // again afterwards.
    for (KvRendAlbumImageItem* item : qAsConst(m_entries))
        if (!item->copy())
            whole.append(item);
    QString error;
    // The render counter is saved along with the entries, for openKeptAlbum() to pick up. A failed
    // write is only reported; the list stays as it is.
    if (!m_store->writeEntries(whole, m_renderCount, &error))
        emit statusMessage(
            QStringLiteral("Render Album: the album index could not be written: %1").arg(error));
}
