// The removed entry's file waits on disk for Undo.
#include "album/albumremovedentry.h"

#include "album/rendalbumimageitem.h"

#include <QFile>

// Holds one removed entry at a time: keep() notes its file, a stamp of that file and its details,
// then restore() or discard() ends the wait. Both compare the stamp again first, so a file changed
// meanwhile is neither reopened nor deleted. An empty m_path is what marks the holder as empty.
bool KvAlbumRemovedEntry::keep(KvRendAlbumImageItem& item, int index)
{
    discard();
    if (item.isCopyPending() || !item.finishCopy(0, 0))
        return false;
    m_path = item.getFilePath();
    m_stamp = KvAlbumFileStamp::of(m_path);
    if (!m_stamp.valid || !item.fileIsOurs()) {
        m_path.clear();
        return false;
    }
    m_name = item.getName();
    m_details = item.getDetails();
    m_kept = item.isKept();
    m_index = index;
    // Comes last, so an entry turned down above still takes its file with it.
    item.keepFileOnDelete();
    return true;
}

bool KvAlbumRemovedEntry::fileIsOurs() const
{
    return !m_path.isEmpty() && KvAlbumFileStamp::of(m_path) == m_stamp;
}

void KvAlbumRemovedEntry::discard()
{
    if (fileIsOurs())
        QFile::remove(m_path);
    m_path.clear();
    m_index = -1;
}

KvRendAlbumImageItem* KvAlbumRemovedEntry::restore(KvAlbumHost* host)
{
    KvRendAlbumImageItem* item = nullptr;
    if (fileIsOurs()) {
        item = new KvRendAlbumImageItem(m_path, m_name, host);
        item->setKept(m_kept);
        item->setDetails(m_details);
    }
    m_path.clear();
    m_index = -1;
    return item;
}
