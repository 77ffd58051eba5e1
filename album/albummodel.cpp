// Album model: adding, trimming, removing, pinning and renaming entries, the
// preferences that bound them, and the kept album's folder and index.
#include "album/albummodel.h"

#include "album/albumhost.h"
#include "album/albumrefusals.h"
#include "album/albumstore.h"
#include "album/rendalbumimageitem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace {

// The file name without its last extension; a leading dot starts no extension.
QString baseNameOf(const QString& path)
{
    const QString file = QFileInfo(path).fileName();
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? file.left(dot) : file;
}

} // namespace

KvAlbumModel::KvAlbumModel(std::unique_ptr<KvAlbumHost> host, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_files(*m_host)
{
}

KvAlbumModel::~KvAlbumModel()
{
    if (m_store) {
        saveIndex();
        for (KvRendAlbumImageItem* item : qAsConst(m_entries))
            item->keepFileOnDelete();
    }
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
    return size.isValid()
        && (size.width() > m_prefs.maxDimX() || size.height() > m_prefs.maxDimY());
}

int KvAlbumModel::addImage(QImage* image, QString& name)
{
    if (!image || image->isNull())
        return -1;
    if (name.isEmpty()) {
        name = QStringLiteral("EditImage %1").arg(m_renderCount);
        ++m_renderCount;
    }
    KvAlbumEntryDetails details;
    details.captured = QDateTime::currentDateTime();
    return addEntry(*image, name, details);
}

int KvAlbumModel::addEntry(const QImage& image, const QString& name,
                           const KvAlbumEntryDetails& given)
{
    m_lastRefusal = kvOverLimitReason(image.size(), m_prefs.maxDimX(), m_prefs.maxDimY());
    if (!m_lastRefusal.isEmpty() || !m_host->hasImageFiles())
        return -1;
    const QString path = m_files.reserve(
        name, m_prefs.losslessCopies() ? QStringLiteral("png") : QStringLiteral("jpg"));
    if (path.isEmpty() && m_files.folder().isEmpty()) {
        m_lastRefusal = QStringLiteral("the album has no folder for its copies: %1")
                            .arg(m_files.cannotCaptureReason());
        return -1;
    }
    if (path.isEmpty() || m_host->saveImage(path, image, KvAlbumEntryFiles::kFileMode) != 0) {
        m_lastRefusal = cannotWriteReason(path);
        if (!path.isEmpty())
            QFile::remove(path);
        return -1;
    }

    auto* item = new KvRendAlbumImageItem(path, name, m_host.get());
    item->setThumbnail(
        KvRendAlbumImageItem::thumbnailOf(image, m_prefs.iconSizeX(), m_prefs.iconSizeY()));
    KvAlbumEntryDetails details = given;
    details.pixelSize = image.size();
    item->setDetails(details);
    m_entries.append(item);
    int index = m_entries.size() - 1;
    trim(index);
    saveIndex();
    emit entriesChanged();
    emit appearanceChanged();
    return index;
}

QString KvAlbumModel::cannotWriteReason(const QString& path) const
{
    QString why = QStringLiteral("its copy could not be written in %1")
                      .arg(QDir::toNativeSeparators(m_files.folder()));
    if (!path.isEmpty() && !m_host->lastImageError().isEmpty())
        why += QStringLiteral(" (%1)").arg(m_host->lastImageError());
    return why;
}

void KvAlbumModel::trim(int& newIndex)
{
    // The oldest entries that are not kept go first. The new entry itself
    // goes only when the album keeps nothing at all; otherwise, with every
    // older entry kept, the album grows past its maximum.
    const int maxImages = m_prefs.maxImages();
    while (m_entries.size() > maxImages) {
        int victim = -1;
        for (int i = 0; i < m_entries.size() && victim < 0; ++i)
            if (!m_entries.at(i)->isKept() && (i != newIndex || maxImages <= 0))
                victim = i;
        if (victim < 0)
            break;
        delete m_entries.takeAt(victim); // the caller writes the index once
        if (victim == newIndex)
            newIndex = -1;
        else if (victim < newIndex)
            --newIndex;
    }
}

int KvAlbumModel::addFile(const QString& path, const QString& name, KvAlbumEntryDetails details)
{
    // A file over the limit is refused from its header, before its pixels
    // are decoded.
    m_lastRefusal = kvOverLimitReason(m_host->imageFileSize(path), m_prefs.maxDimX(),
                                      m_prefs.maxDimY());
    if (!m_lastRefusal.isEmpty())
        return -1;
    QImage image;
    if (!m_host->hasImageFiles() || m_host->loadImage(path, image) != 0) {
        m_lastRefusal = kvUnreadableImageReason(path);
        return -1;
    }
    details.captured = QDateTime::currentDateTime();
    details.sourceFile = QFileInfo(path).absoluteFilePath();
    return addEntry(image, name, details);
}

int KvAlbumModel::addImageFile(const QString& path)
{
    return addFile(path, baseNameOf(path), KvAlbumEntryDetails());
}

int KvAlbumModel::addImageFiles(const QStringList& paths)
{
    int added = 0;
    QStringList refusals;
    m_lastRefusal.clear();
    for (const QString& path : paths) {
        if (addImageFile(path) >= 0)
            ++added;
        else if (!m_lastRefusal.isEmpty())
            refusals << QStringLiteral("%1 not added: %2")
                            .arg(QFileInfo(path).fileName(), m_lastRefusal);
    }
    if (!refusals.isEmpty()) {
        m_lastRefusal = refusals.join(QStringLiteral("; "));
        emit statusMessage(m_lastRefusal);
    }
    return added;
}

int KvAlbumModel::addDroppedFiles(const QStringList& paths, const QStringList& notLocal)
{
    const int added = addImageFiles(paths);
    QStringList refused;
    for (const QString& link : notLocal)
        refused << QStringLiteral("%1 not added: it is not a local file").arg(link);
    if (!refused.isEmpty()) {
        if (!m_lastRefusal.isEmpty())
            refused.prepend(m_lastRefusal);
        m_lastRefusal = refused.join(QStringLiteral("; "));
        emit statusMessage(m_lastRefusal);
    }
    return added;
}

int KvAlbumModel::addRenderFile(const QString& path, qint64 renderMilliseconds)
{
    if (!m_prefs.capture() || path.isEmpty() || !m_host->hasImageFiles())
        return -1;
    const QString name = QStringLiteral("Render %1").arg(m_renderCount);
    KvAlbumEntryDetails details;
    details.renderMilliseconds = renderMilliseconds;
    const int index = addFile(path, name, details);
    if (index < 0 && !m_lastRefusal.isEmpty())
        refuseRender(QStringLiteral("%1 not captured: %2").arg(name, m_lastRefusal));
    else
        emit renderAccepted();
    return index;
}

void KvAlbumModel::refuseRender(const QString& message)
{
    m_lastRefusal = message;
    emit renderRefused(message);
}

int KvAlbumModel::captureRender(const QString& path, qint64 renderMilliseconds)
{
    if (path.isEmpty())
        return -1;
    ++m_renderCount;
    // The counter moved even when nothing was captured.
    const int index = addRenderFile(path, renderMilliseconds);
    if (index < 0)
        saveIndex();
    return index;
}

bool KvAlbumModel::removeEntry(int index)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    delete m_entries.takeAt(index);
    saveIndex();
    emit entriesChanged();
    emit appearanceChanged();
    return true;
}

void KvAlbumModel::setKept(int index, bool kept)
{
    KvRendAlbumImageItem* item = entry(index);
    if (!item || item->isKept() == kept)
        return;
    item->setKept(kept);
    saveIndex();
    emit appearanceChanged();
}

bool KvAlbumModel::rename(int index, const QString& newName)
{
    KvRendAlbumImageItem* item = entry(index);
    const QString name = newName.trimmed();
    if (!item || name.isEmpty())
        return false;
    if (name == item->getName())
        return true;
    // The file follows the name; when it cannot move, only the name changes.
    const QString path = m_files.reserve(name, QFileInfo(item->getFilePath()).suffix());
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
    m_prefs.setLosslessCopies(on, *m_host);
    emit preferencesChanged();
}

void KvAlbumModel::setKeepAlbumPreference(bool on)
{
    m_prefs.setKeepAlbum(on, *m_host);
    emit preferencesChanged();
}

bool KvAlbumModel::openKeptAlbum(QString* problem)
{
    auto opened = std::make_unique<KvAlbumStore>(KvAlbumStore::defaultFolder());
    if (!opened->open(problem))
        return false;
    m_store = std::move(opened);
    m_files.setStore(m_store.get());

    // Saved entries are older than this session's: they come first.
    QStringList problems;
    const KvAlbumIndex saved = m_store->restore(&problems);
    QList<KvRendAlbumImageItem*> restored;
    for (const KvAlbumRecord& record : saved.records) {
        auto* item = new KvRendAlbumImageItem(m_store->filePath(record.fileName), record.name,
                                              m_host.get());
        item->setKept(record.kept);
        item->setDetails(record.details);
        item->makeThumbnail(m_prefs.iconSizeX(), m_prefs.iconSizeY());
        restored.append(item);
    }
    m_renderCount = std::max(m_renderCount, saved.renderCount);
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
    std::unique_ptr<KvAlbumStore> closing = std::move(m_store);
    m_files.setStore(nullptr);
    moveEntriesTo(keepSaved);
    if (!keepSaved)
        closing->removeIndex();
}

void KvAlbumModel::moveEntriesTo(bool keepOld)
{
    // To wherever new files now go: the kept album's folder or back.
    for (KvRendAlbumImageItem* item : qAsConst(m_entries)) {
        const QString path = m_files.reserve(item->getName(),
                                             QFileInfo(item->getFilePath()).suffix());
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
    QString error;
    if (m_store && !m_store->writeEntries(m_entries, m_renderCount, &error))
        emit statusMessage(
            QStringLiteral("Render Album: the album index could not be written: %1").arg(error));
}
