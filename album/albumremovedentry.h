// The entry removed last, kept for Undo: its file stays on disk until the
// next removal or the end of the album, and the entry comes back only while
// that file is still the one it left.
#pragma once

#include "album/albumentrydetails.h"
#include "album/albumfilestamp.h"

#include <QString>

class KvAlbumHost;
class KvRendAlbumImageItem;

class KvAlbumRemovedEntry
{
public:
    KvAlbumRemovedEntry() = default;
    KvAlbumRemovedEntry(const KvAlbumRemovedEntry&) = delete;
    KvAlbumRemovedEntry& operator=(const KvAlbumRemovedEntry&) = delete;
    // Deletes the kept file.
    ~KvAlbumRemovedEntry() { discard(); }

    // Takes over the file and what the entry at `index` knew, in place of
    // the one kept before; the caller then deletes the entry. An entry whose
    // copy is still being made has no whole file to keep: false, and its
    // file goes with it.
    bool keep(KvRendAlbumImageItem& item, int index);
    // Deletes the kept file, when it is still ours, and forgets the entry.
    void discard();
    bool isEmpty() const { return m_path.isEmpty(); }
    QString name() const { return m_name; }
    int index() const { return m_index; }
    // A new entry on the kept file, read through `host`; null when nothing
    // is kept or the file is gone or is another one now. Forgets the entry
    // either way.
    KvRendAlbumImageItem* restore(KvAlbumHost* host);

private:
    bool fileIsOurs() const;

    QString m_path;
    QString m_name;
    KvAlbumFileStamp m_stamp;
    KvAlbumEntryDetails m_details;
    bool m_kept = false;
    int m_index = -1;
};
