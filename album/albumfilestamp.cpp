// File stamps from stat(2).
#include "album/albumfilestamp.h"

#include <QFile>

#include <sys/stat.h>

// Captures a file's identity and state from stat, following symbolic links, for later comparison;
// an empty path or a failed stat gives an invalid stamp.
KvAlbumFileStamp KvAlbumFileStamp::of(const QString& path)
{
    KvAlbumFileStamp result;
    struct stat info = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return result;
    result.valid = true;
    result.device = quint64(info.st_dev);
    result.inode = quint64(info.st_ino);
    result.size = qint64(info.st_size);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    result.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec);
    return result;
}

// Two invalid stamps compare equal, so check `valid` where that matters.
bool KvAlbumFileStamp::operator==(const KvAlbumFileStamp& other) const
{
    return valid == other.valid && device == other.device && inode == other.inode
        && size == other.size && modifiedNs == other.modifiedNs;
}
