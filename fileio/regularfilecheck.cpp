// Regular-file checks through stat(), which follows symbolic links.
#include "fileio/regularfilecheck.h"

#include "fileio/fileerrortext.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Turns the file type from stat() into a reason, empty for a regular file. The two public checks
// both end here and differ on a missing file, which is a problem for reading but not for writing.
QString kindProblem(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return kvFileErrorText(EISDIR);
    return QStringLiteral("not a regular file");
}

} // namespace

QString kvRegularFileProblem(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return kvFileErrorText(errno);
    return kindProblem(info.st_mode);
}

QString kvWritableTargetProblem(const QString& path)
{
    struct stat info;
    // ENOENT also covers a missing parent folder, which shows only when the file is created.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? QString() : kvFileErrorText(errno);
    return kindProblem(info.st_mode);
}
