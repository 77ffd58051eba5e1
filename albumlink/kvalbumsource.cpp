// The album lookup: the first of the host's panes that is an album.
#include "albumlink/kvalbumsource.h"

#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpane.h"
#include "kvcore/kvpanemgr.h"

KvAlbumSource* KvAlbumSource::findInHost()
{
    if (!kvApp || !kvApp->getInterface() || !kvApp->getInterface()->getPaneMgr())
        return nullptr;
    for (KvPane* pane : kvApp->getInterface()->getPaneMgr()->panes())
        if (auto* album = qobject_cast<KvAlbumSource*>(pane))
            return album;
    return nullptr;
}
