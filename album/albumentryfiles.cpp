// Entry files: safe names, exclusive creation and private folders.
#include "album/albumentryfiles.h"

#include "album/albumhost.h"
#include "album/albumstore.h"
#include "fileio/fileerrortext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kTempFolder = "/RenderAlbumTmp/";
// Clashing names get a numeric suffix on the file name; this bounds the search.
const int kMaxFileSuffix = 10000;
const mode_t kFolderMode = 0700;

// `path` with the last extension of its file name replaced by `ext`.
QString withExtension(const QString& path, const QString& ext)
{
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + ext;
}

// The file-name part of an entry name: no separators, no control characters
// and no leading dot, so that every name stays a plain file in the album folder.
QString safeFileName(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const bool bad = c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20
            || c.unicode() == 0x7f;
        safe += bad ? QLatin1Char('_') : c;
    }
    for (int i = 0; i < safe.size() && safe[i] == QLatin1Char('.'); ++i)
        safe[i] = QLatin1Char('_');
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

// Creates `path` only when nothing of that name exists yet: another entry, or
// another host process sharing the folder, then keeps its own file.
bool createExclusive(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, KvAlbumEntryFiles::kFileMode);
    if (fd < 0)
        return false;
    ::fchmod(fd, KvAlbumEntryFiles::kFileMode);
    ::close(fd);
    return true;
}

// The album folder, made owner-only whatever the umask; an existing folder of
// ours is closed to others too. False when it cannot be had.
bool makePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), kFolderMode) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid != ::geteuid() || (info.st_mode & 07777) == kFolderMode
        || ::chmod(path.constData(), kFolderMode) == 0;
}

} // namespace

QString KvAlbumEntryFiles::tempFilePath(const QString& name) const
{
    // Never a path on an empty base: that would be a folder at the root.
    const QString base = m_host.tempPath();
    if (base.isEmpty())
        return QString();
    return withExtension(base + QLatin1String(kTempFolder) + safeFileName(name),
                         QStringLiteral("jpg"));
}

QString KvAlbumEntryFiles::createTempFolder() const
{
    const QString path = tempFilePath(QStringLiteral("temp"));
    if (path.isEmpty())
        return cannotCaptureReason();
    const QString folder = QFileInfo(path).path();
    if (!makePrivateFolder(folder)) {
        const int error = errno;
        return QStringLiteral("its folder %1 cannot be made: %2")
            .arg(QDir::toNativeSeparators(folder), kvFileErrorText(error));
    }
    return QString();
}

QString KvAlbumEntryFiles::cannotCaptureReason() const
{
    const QString why = m_host.tempPathProblem();
    return why.isEmpty() ? QStringLiteral("there is no temporary folder") : why;
}

QString KvAlbumEntryFiles::folder() const
{
    const QString path = filePath(QStringLiteral("temp"), QStringLiteral("jpg"));
    return path.isEmpty() ? path : QFileInfo(path).path();
}

QString KvAlbumEntryFiles::filePath(const QString& name, const QString& suffix) const
{
    const QString path = m_store ? m_store->filePath(safeFileName(name)) : tempFilePath(name);
    return path.isEmpty() ? path : withExtension(path, suffix);
}

QString KvAlbumEntryFiles::reserve(const QString& name, const QString& suffix) const
{
    const QString base = filePath(name, suffix);
    if (base.isEmpty())
        return QString();
    const QFileInfo info(base);
    QDir().mkpath(QFileInfo(info.path()).path());
    if (!makePrivateFolder(info.path()))
        return QString();
    for (int n = 1; n <= kMaxFileSuffix; ++n) {
        const QString path = n == 1 ? base
                                    : info.path() + QLatin1Char('/') + info.completeBaseName()
                + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + info.suffix();
        if (createExclusive(path))
            return path;
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink())
            return QString(); // the folder refuses new files: no point trying further names
    }
    return QString();
}
