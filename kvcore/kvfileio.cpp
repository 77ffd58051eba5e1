// KvFileIO: path text helpers.
#include "kvcore/kvfileio.h"

namespace {

int lastSeparator(const QString& path)
{
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// Index of the dot that starts the extension of the file name, or -1. A dot
// that starts the name (".profile") is not an extension.
int extensionDot(const QString& path)
{
    const int sep = lastSeparator(path);
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > sep + 1 ? dot : -1;
}

} // namespace

QString KvFileIO::getFilePath(const QString& path)
{
    const int sep = lastSeparator(path);
    if (sep < 0)
        return QString();
    if (sep == 0)
        return path.left(1);
    return path.left(sep);
}

QString KvFileIO::getBaseFileName(const QString& path)
{
    const int sep = lastSeparator(path);
    const int dot = extensionDot(path);
    const int end = dot < 0 ? path.size() : dot;
    return path.mid(sep + 1, end - sep - 1);
}

QString KvFileIO::changeFileExtension(const QString& path, const QString& ext)
{
    QString suffix = ext;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    const int dot = extensionDot(path);
    const QString stem = dot < 0 ? path : path.left(dot);
    return suffix.isEmpty() ? stem : stem + QLatin1Char('.') + suffix;
}
