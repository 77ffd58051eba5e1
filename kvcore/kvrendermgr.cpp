// KvRenderMgr: render notifications.
#include "kvcore/kvrendermgr.h"

void KvRenderMgr::announceRender(const QString& path)
{
    m_lastSavedRenderPath = path;
    emit renderFinished(true);
}

void KvRenderMgr::announceFailedRender()
{
    emit renderFinished(false);
}
