// Kept album folder: a JSON index replaced whole on every write, a QLockFile lock.
#include "album/albumstore.h"

#include "album/albumview.h"
#include "album/rendalbumimageitem.h"
#include "fileio/safefilewriter.h"
#include "floatimage/floatimagereader.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Keeps an album folder across sessions as image files plus a JSON index that holds their names,
// kept flags and details. open() has to succeed first, because it makes the folder and takes the
// lock that keeps a second host out. writeEntries() turns the live entries into records and
// writeIndex() saves them. restore() goes the other way: it reads the index, drops records whose
// file cannot be shown, adopts image files the index does not name, and raises the render counter
// past the names in use. The files count for more than the index, so a lost index costs details
// but not images.
const char* const kIndexName = "album-index.json";
const char* const kLockName = "album.lock";
const int kIndexVersion = 1;
// An index is a few kilobytes; anything far larger is not ours.
const qint64 kMaxIndexBytes = 16 * 1024 * 1024;

// Entry files are plain names inside the folder, never a path elsewhere.
bool isPlainFileName(const QString& name)
{
    // Names come from the index, which may have been edited: "../x.png" fails on the slash and
    // ".." on the leading dot.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.startsWith(QLatin1Char('.'));
}

// Details that are not known are left out instead of written as placeholders; recordFromJson()
// turns a missing key back into the same unknown value.
QJsonObject recordToJson(const KvAlbumRecord& record)
{
    QJsonObject object;
    object[QStringLiteral("file")] = record.fileName;
    object[QStringLiteral("name")] = record.name;
    object[QStringLiteral("kept")] = record.kept;
    const KvAlbumEntryDetails& d = record.details;
    if (d.captured.isValid())
        object[QStringLiteral("captured")] = d.captured.toUTC().toString(Qt::ISODateWithMs);
    if (d.pixelSize.isValid()) {
        object[QStringLiteral("width")] = d.pixelSize.width();
        object[QStringLiteral("height")] = d.pixelSize.height();
    }
    if (!d.sourceFile.isEmpty())
        object[QStringLiteral("source")] = d.sourceFile;
    // JSON numbers are doubles here, which hold whole milliseconds exactly up to 2^53.
    if (d.renderMilliseconds >= 0)
        object[QStringLiteral("renderMs")] = double(d.renderMilliseconds);
    if (!d.floatFormat.isEmpty())
        object[QStringLiteral("floatFormat")] = d.floatFormat;
    return object;
}

KvAlbumRecord recordFromJson(const QJsonObject& object)
{
    KvAlbumRecord record;
    record.fileName = object.value(QStringLiteral("file")).toString();
    record.name = object.value(QStringLiteral("name")).toString();
    record.kept = object.value(QStringLiteral("kept")).toBool();
    KvAlbumEntryDetails& d = record.details;
    d.captured = QDateTime::fromString(object.value(QStringLiteral("captured")).toString(),
                                       Qt::ISODateWithMs);
    const int w = object.value(QStringLiteral("width")).toInt(-1);
    const int h = object.value(QStringLiteral("height")).toInt(-1);
    // Both sides are needed: a width of 800 without a height gives h = -1, and the size stays
    // invalid, which means unknown.
    if (w >= 0 && h >= 0)
        d.pixelSize = QSize(w, h);
    d.sourceFile = object.value(QStringLiteral("source")).toString();
    // A missing key gives -1, the unknown value that recordToJson() leaves out.
    d.renderMilliseconds = qint64(object.value(QStringLiteral("renderMs")).toDouble(-1));
    d.floatFormat = object.value(QStringLiteral("floatFormat")).toString();
    return record;
}

// An entry file the album can show again: an image Qt reads, or a float
// entry's EXR.
bool isReadableEntryFile(const QString& path)
{
    if (KvAlbumView::isFloatEntryFile(path))
        return KvFloatImageReader::isFloatImageFile(path);
    // canRead() is a quick test that does not decode the picture, so a file cut short may pass
    // here and still fail to load later.
    return QImageReader(path).canRead();
}

// The details a file without an index entry still tells.
KvAlbumEntryDetails detailsOfFile(const QFileInfo& file)
{
    KvAlbumEntryDetails details;
    // The file's last change stands in for the capture time; source file and render time cannot be
    // told from the file and keep their defaults.
    details.captured = file.lastModified();
    if (!KvAlbumView::isFloatEntryFile(file.filePath())) {
        details.pixelSize = QImageReader(file.filePath()).size();
        return details;
    }
    KvFloatImageReader reader(file.filePath());
    KvFloatFileInfo info;
    // If the header cannot be read, size and format stay unset and the entry keeps its time alone.
    if (reader.readInfo(info)) {
        details.pixelSize = info.size;
        details.floatFormat = kvFloatFormatText(info);
    }
    return details;
}

} // namespace

KvAlbumStore::KvAlbumStore(const QString& folder) : m_folder(folder) { }

KvAlbumStore::~KvAlbumStore() = default;

QString KvAlbumStore::defaultFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // An empty result is passed on as it is, and open() refuses an empty folder.
    return base.isEmpty() ? QString() : base + QStringLiteral("/RenderAlbum");
}

bool KvAlbumStore::open(QString* error)
{
    const QFileInfo info(m_folder);
    // The link test stands apart from exists(), which follows links and says false for a dangling
    // one. The tests run before mkpath(), so nothing is made through a link, and the folder is
    // then limited to its owner.
    if (m_folder.isEmpty() || info.isSymLink() || (info.exists() && !info.isDir())
        || !QDir().mkpath(m_folder)
        || !QFile::setPermissions(
            m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        if (error)
            *error = QStringLiteral("cannot be opened: the folder %1 cannot be used")
                         .arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    auto lock = std::make_unique<QLockFile>(m_folder + QLatin1Char('/') + QLatin1String(kLockName));
    // A live host keeps its lock however long it runs; only a dead one's is stale.
    lock->setStaleLockTime(0);
    // Does not wait: a held lock is reported at once. LockFailedError means another holder; other
    // errors mean that the lock file itself could not be made.
    if (!lock->tryLock(0)) {
        if (error)
            *error = lock->error() == QLockFile::LockFailedError
                ? QStringLiteral("is in use by another host")
                : QStringLiteral("cannot be opened: its lock file cannot be made");
        return false;
    }
    // The lock lasts as long as this object holds it, since QLockFile unlocks when destroyed. On
    // the failed paths above the local lock goes away and m_lock is unchanged.
    m_lock = std::move(lock);
    return true;
}

QString KvAlbumStore::filePath(const QString& fileName) const
{
    return m_folder + QLatin1Char('/') + fileName;
}

QString KvAlbumStore::indexPath() const
{
    return filePath(QLatin1String(kIndexName));
}

bool KvAlbumStore::hasIndex() const
{
    return QFileInfo::exists(indexPath());
}

void KvAlbumStore::removeIndex() const
{
    QFile::remove(indexPath());
}

bool KvAlbumStore::writeIndex(const KvAlbumIndex& index, QString* error) const
{
    QJsonArray entries;
    for (const KvAlbumRecord& record : index.records)
        entries.append(recordToJson(record));
    QJsonObject root;
    root[QStringLiteral("version")] = kIndexVersion;
    root[QStringLiteral("renderCount")] = index.renderCount;
    root[QStringLiteral("entries")] = entries;

    return KvSafeFileWriter::writeFile(indexPath(), QJsonDocument(root).toJson(), error, 0600);
}

bool KvAlbumStore::writeEntries(const QList<KvRendAlbumImageItem*>& entries, int renderCount,
                                QString* error) const
{
    KvAlbumIndex index;
    index.renderCount = renderCount;
    for (const KvRendAlbumImageItem* item : entries) {
        KvAlbumRecord record;
        // Only the bare name is stored, and filePath() puts the folder in front again on reading,
        // so the entries' files have to lie in this folder.
        record.fileName = QFileInfo(item->getFilePath()).fileName();
        record.name = item->getName();
        record.kept = item->isKept();
        record.details = item->getDetails();
        index.records.append(record);
    }
    return writeIndex(index, error);
}

bool KvAlbumStore::readIndex(KvAlbumIndex& index, QString* problem) const
{
    QFile file(indexPath());
    QJsonParseError parse{};
    QJsonDocument doc;
    // A file that is too large or cannot be opened leaves `doc` null and so takes the same path as
    // broken JSON.
    if (file.size() <= kMaxIndexBytes && file.open(QIODevice::ReadOnly))
        doc = QJsonDocument::fromJson(file.readAll(), &parse);
    // Closed before the rename below, which Windows refuses for an open file.
    file.close();
    const QJsonObject root = doc.object();
    if (doc.isNull() || !root.value(QStringLiteral("entries")).isArray()) {
        // Kept aside, not overwritten, so nothing of it is lost.
        const QString aside = indexPath() + QStringLiteral(".unreadable");
        // QFile::rename() does not overwrite, so an earlier copy has to go first; only the latest
        // unreadable index is kept.
        QFile::remove(aside);
        QFile::rename(indexPath(), aside);
        *problem = QStringLiteral("the album index could not be read (kept as %1)")
                       .arg(QFileInfo(aside).fileName());
        return false;
    }
    // A missing, non-numeric or negative count becomes 0; restore() raises it again from the names
    // in use.
    index.renderCount = std::max(0, root.value(QStringLiteral("renderCount")).toInt());
    // An element that is not an object gives a record with an empty file name, which restore()
    // then skips.
    for (const QJsonValue& value : root.value(QStringLiteral("entries")).toArray())
        index.records.append(recordFromJson(value.toObject()));
    return true;
}

void KvAlbumStore::adoptUnindexedFiles(KvAlbumIndex& index) const
{
    QSet<QString> named;
    for (const KvAlbumRecord& record : qAsConst(index.records))
        named.insert(record.fileName);
    // Oldest first; files of the same tick (copies written one right after
    // another) in the order of their names' numbers.
    QFileInfoList files = QDir(m_folder).entryInfoList(
        {QStringLiteral("*.jpg"), QStringLiteral("*.png"), QStringLiteral("*.exr")}, QDir::Files,
        QDir::Unsorted);
    QCollator byNumber;
    // Compares digits as numbers, so "Render 2" comes before "Render 10".
    byNumber.setNumericMode(true);
    std::sort(files.begin(), files.end(), [&](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        return ta != tb ? ta < tb : byNumber.compare(a.fileName(), b.fileName()) < 0;
    });
    for (const QFileInfo& info : files) {
        // The reading test comes last because it has to open the file; files already named in the
        // index are passed over without it.
        if (named.contains(info.fileName()) || info.isSymLink()
            || !isReadableEntryFile(info.filePath()))
            continue;
        KvAlbumRecord record;
        record.fileName = info.fileName();
        record.name = info.completeBaseName();
        record.details = detailsOfFile(info);
        index.records.append(record);
    }
}

KvAlbumIndex KvAlbumStore::restore(QStringList* problems) const
{
    KvAlbumIndex index;
    QString problem;
    // Held back and not reported yet: a new, empty folder has no index either, and that is no
    // problem. It is reported below only if files turn up without one.
    if (!hasIndex())
        problem = QStringLiteral("the album index is missing");
    else if (!readIndex(index, &problem))
        problems->append(problem);

    KvAlbumIndex readable;
    readable.renderCount = index.renderCount;
    QStringList missing;
    for (const KvAlbumRecord& record : qAsConst(index.records)) {
        const QString path = filePath(record.fileName);
        const QFileInfo info(path);
        // The name test comes first, so a record that points outside the folder is dropped before
        // its file is opened.
        if (!isPlainFileName(record.fileName) || info.isSymLink() || !info.isFile()
            || !isReadableEntryFile(path)) {
            missing << (record.name.isEmpty() ? record.fileName : record.name);
            continue;
        }
        readable.records.append(record);
    }
    if (!missing.isEmpty())
        problems->append(QStringLiteral("%1 skipped, its file is missing or unreadable")
                             .arg(missing.join(QStringLiteral(", "))));

    // Taken before the adoption, so the difference is the number adopted: 7 before and 10 after
    // give "3 entries recovered".
    const int indexed = readable.records.size();
    adoptUnindexedFiles(readable);
    // With a readable index `problem` is empty, and adopted files join the album without a
    // message.
    if (readable.records.size() > indexed && !problem.isEmpty()) {
        // An unreadable index was already reported above, a missing one was not.
        if (!problems->contains(problem))
            problems->append(problem);
        problems->append(QStringLiteral("%1 entries recovered from their files")
                             .arg(readable.records.size() - indexed));
    }
    // Generated names go on from the highest number kept, also when the
    // counter itself was lost with the index.
    // A render takes the counter's value after it advanced, an unnamed image
    // before it did.
    static const QRegularExpression generated(QStringLiteral("^(Render|EditImage) (\\d+)$"));
    for (const KvAlbumRecord& record : qAsConst(readable.records)) {
        const QRegularExpressionMatch match = generated.match(record.name);
        if (!match.hasMatch())
            continue;
        // With a counter of 5, "Render 7" raises it to 7 and "EditImage 7" to 8, so neither name
        // is given out again. Digits too long for an int read as 0, and the max below keeps the
        // counter from falling.
        const int used = match.captured(2).toInt()
            + (match.captured(1) == QLatin1String("EditImage") ? 1 : 0);
        readable.renderCount = std::max(readable.renderCount, used);
    }
    return readable;
}
