// What an entry's file looked like when the album made it: a file that
// another process put at the same path after ours vanished is not the
// album's to read or delete.
#pragma once

#include <QString>
#include <QtGlobal>

struct KvAlbumFileStamp
{
    bool valid = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    // Invalid when there is no file at `path`. Safe from any thread.
    static KvAlbumFileStamp of(const QString& path);
    bool operator==(const KvAlbumFileStamp& other) const;
};
