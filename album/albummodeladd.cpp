// Album model: additions. An entry takes its name and place at once; its
// copy (decoding a file, the thumbnail, writing the entry's file) is made
// off the UI thread and comes back later. A copy that fails takes its entry
// away again, with the reason.
#include "album/albumhost.h"
#include "album/albummodel.h"
#include "album/albumrefusals.h"
#include "album/albumview.h"
#include "album/rendalbumimageitem.h"
#include "floatimage/floatimagereader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include <algorithm>

namespace {

// The file name without its last extension; a leading dot starts no extension.
QString baseNameOf(const QString& path)
{
    const QFileInfo info(path);
    const QString file = info.fileName();
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? file.left(dot) : file;
}

// What an entry shows until its thumbnail is made: a plain tile of the
// thumbnail's own size.
QPixmap placeholderOf(const QSize& imageSize, int w, int h)
{
    const QSize fitted = imageSize.scaled(w, h, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QPixmap tile(fitted);
    tile.fill(QColor(0x80, 0x80, 0x80));
    return tile;
}

// "Render 3 left the album", "Render 3 and Render 4 left ...", "A, B and C left ...".
QString evictionMessage(const QStringList& names, int maxImages)
{
    QString list = names.last();
    if (names.size() > 1)
        list = QStringList(names.mid(0, names.size() - 1)).join(QStringLiteral(", "))
            + QStringLiteral(" and ") + names.last();
    return QStringLiteral("%1 left the album: Number of Renders is %2").arg(list).arg(maxImages);
}

} // namespace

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
    KvAlbumCopyJob::Order order;
    order.image = *image;
    return addEntry(std::move(order), image->size(), name, details);
}

int KvAlbumModel::addEntry(KvAlbumCopyJob::Order order, const QSize& size, const QString& name,
                           const KvAlbumEntryDetails& given)
{
    m_lastRefusal = kvOverLimitReason(size, m_prefs.maxDimX(), m_prefs.maxDimY());
    if (!m_lastRefusal.isEmpty() || !m_host->hasImageFiles())
        return -1;
    // A float source keeps its float data whatever the copies' preference:
    // an 8-bit copy could not be exposed again.
    const QString suffix = order.floatSource ? QStringLiteral("exr")
        : m_prefs.losslessCopies()           ? QStringLiteral("png")
                                             : QStringLiteral("jpg");
    const QString path = m_files.reserve(name, suffix);
    if (path.isEmpty() && m_files.folder().isEmpty()) {
        m_lastRefusal = QStringLiteral("the album has no folder for its copies: %1")
                            .arg(m_files.cannotCaptureReason());
        return -1;
    }
    if (path.isEmpty()) {
        m_lastRefusal = cannotWriteReason(QString());
        return -1;
    }

    auto* item = new KvRendAlbumImageItem(path, name, m_host.get());
    item->setView(m_view);
    KvAlbumEntryDetails details = given;
    details.pixelSize = size;
    item->setDetails(details);
    m_entries.append(item);
    int index = m_entries.size() - 1;
    const QStringList evicted = trim(index);
    // An entry trimmed at once needs no copy: its reserved file went with it.
    if (index >= 0) {
        const int w = m_prefs.iconSizeX();
        const int h = m_prefs.iconSizeY();
        order.target = path;
        order.permissions = KvAlbumEntryFiles::kFileMode;
        order.thumbnailBox = QSize(w, h);
        order.exact = m_prefs.losslessCopies() && !order.floatSource;
        order.layer = m_view->layer();
        order.maxSize = QSize(m_prefs.maxDimX(), m_prefs.maxDimY());
        item->setCopy(m_copies.start(std::move(order)), placeholderOf(size, w, h));
    }
    saveIndex();
    emit entriesChanged();
    emit appearanceChanged();
    if (!evicted.isEmpty())
        emit statusMessage(evictionMessage(evicted, m_prefs.maxImages()));
    return index;
}

QString KvAlbumModel::cannotWriteReason(const QString& error) const
{
    QString why = QStringLiteral("its copy could not be written in %1")
                      .arg(QDir::toNativeSeparators(m_files.folder()));
    if (!error.isEmpty())
        why += QStringLiteral(" (%1)").arg(error);
    return why;
}

QStringList KvAlbumModel::trim(int& newIndex)
{
    QStringList evicted;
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
        KvRendAlbumImageItem* gone = m_entries.takeAt(victim);
        // The new entry that an album keeping nothing refuses did not leave it.
        if (victim != newIndex)
            evicted << gone->getName();
        delete gone; // the caller writes the index once
        if (victim == newIndex)
            newIndex = -1;
        else if (victim < newIndex)
            --newIndex;
    }
    return evicted;
}

int KvAlbumModel::addFloatFile(const QString& path, const QString& name,
                               KvAlbumEntryDetails details)
{
    // The header alone tells the size and the layers; the copy reads the
    // pixels. The reader's own limit is above the album's, which the entry
    // checks as any other.
    KvFloatImageReader reader(path);
    KvFloatFileInfo info;
    if (!reader.readInfo(info)) {
        m_lastRefusal = reader.errorString();
        return -1;
    }
    KvAlbumCopyJob::Order order;
    order.sourceFile = path;
    order.floatSource = true;
    details.captured = QDateTime::currentDateTime();
    details.sourceFile = QFileInfo(path).absoluteFilePath();
    details.floatFormat = kvFloatFormatText(info);
    return addEntry(std::move(order), info.size, name, details);
}

int KvAlbumModel::addFile(const QString& path, const QString& name, KvAlbumEntryDetails details)
{
    if (m_host->hasImageFiles() && KvFloatImageReader::isFloatImageFile(path))
        return addFloatFile(path, name, details);
    // A file over the limit is refused from its header, before its pixels
    // are decoded.
    const QSize size = m_host->imageFileSize(path);
    m_lastRefusal = kvOverLimitReason(size, m_prefs.maxDimX(), m_prefs.maxDimY());
    if (!m_lastRefusal.isEmpty())
        return -1;
    KvAlbumCopyJob::Order order;
    QImage image;
    // A header that tells the size lets the copy decode the file; without
    // one it is read here, so that what cannot be read is refused at once.
    if (!m_host->hasImageFiles()
        || (!size.isValid() && m_host->readImage(path, image, nullptr) != 0)) {
        m_lastRefusal = kvUnreadableImageReason(path);
        return -1;
    }
    order.image = image;
    order.sourceFile = path;
    details.captured = QDateTime::currentDateTime();
    details.sourceFile = QFileInfo(path).absoluteFilePath();
    return addEntry(std::move(order), size.isValid() ? size : image.size(), name, details);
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
    KvAlbumEntryDetails details;
    details.renderMilliseconds = renderMilliseconds;
    return captureFileAs(path, QStringLiteral("Render %1").arg(m_renderCount), details);
}

int KvAlbumModel::captureFile(const QString& path)
{
    return captureFileAs(path, baseNameOf(path), KvAlbumEntryDetails());
}

int KvAlbumModel::captureFileAs(const QString& path, const QString& name,
                                KvAlbumEntryDetails details)
{
    if (!m_prefs.capture() || path.isEmpty() || !m_host->hasImageFiles())
        return -1;
    const int index = addFile(path, name, details);
    if (index < 0 && !m_lastRefusal.isEmpty()) {
        refuseRender(QStringLiteral("%1 not captured: %2").arg(name, m_lastRefusal));
    } else {
        if (index >= 0)
            m_renderCopies.insert(m_entries.at(index)->copy());
        emit renderAccepted();
    }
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

QString KvAlbumModel::entryFile(int index)
{
    KvRendAlbumImageItem* item = entry(index);
    if (!item)
        return QString();
    item->finishCopy(m_prefs.iconSizeX(), m_prefs.iconSizeY());
    return item->getFilePath();
}

void KvAlbumModel::finishFiles()
{
    m_copies.finishAll();
}

void KvAlbumModel::copyFinished(const std::shared_ptr<KvAlbumCopyJob>& job)
{
    const bool render = m_renderCopies.remove(job.get());
    const auto found = std::find_if(
        m_entries.cbegin(), m_entries.cend(),
        [&](const KvRendAlbumImageItem* item) { return item->copy() == job.get(); });
    if (found == m_entries.cend()) {
        // Gone meanwhile, or taken in early by whatever needed its file:
        // then the index and the views catch up now.
        if (job->result().written && !job->isCancelled()) {
            saveIndex();
            emit thumbnailsArrived();
            emit appearanceChanged();
        }
        return;
    }
    KvRendAlbumImageItem* item = *found;
    const bool written = item->finishCopy(m_prefs.iconSizeX(), m_prefs.iconSizeY());
    // The host showed another layer while the copy was being made.
    if (written && item->isFloat() && job->order().layer != m_view->layer())
        m_thumbnails.request(item, m_view->layer(),
                             QSize(m_prefs.iconSizeX(), m_prefs.iconSizeY()));
    const QString name = item->getName();
    if (!written)
        delete m_entries.takeAt(int(found - m_entries.cbegin()));
    saveIndex();
    // A copy that failed took its entry away: that is a change of the list.
    if (written)
        emit thumbnailsArrived();
    else
        emit entriesChanged();
    emit appearanceChanged();
    if (written)
        return;
    const KvAlbumCopyJob::Result& result = job->result();
    const QString why = result.unreadable ? kvUnreadableImageReason(job->order().sourceFile)
                                          : cannotWriteReason(result.error);
    if (render) {
        refuseRender(QStringLiteral("%1 not captured: %2").arg(name, why));
    } else {
        m_lastRefusal = why;
        emit statusMessage(QStringLiteral("%1 not added: %2").arg(name, why));
    }
}
