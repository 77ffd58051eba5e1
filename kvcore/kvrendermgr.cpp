// KvRenderMgr: render notifications.
#include "kvcore/kvrendermgr.h"

bool KvRenderMgr::announceRender(const QString& path, qint64 renderMilliseconds, Origin origin)
{
    m_lastSavedRenderPath = path;
    m_lastRenderTime = renderMilliseconds;
    m_lastOrigin = origin;
    // Cleared before the emit, because listeners call refuseRender from inside it; a listener
    // connected through a queue would answer too late for the return value.
    m_lastRefusal.clear();
    emit renderFinished(true);
    return m_lastRefusal.isEmpty();
}

void KvRenderMgr::announceFailedRender()
{
    emit renderFinished(false);
}

void KvRenderMgr::refuseRender(const QString& reason)
{
    // An empty reason gets a filler word, since announceRender takes empty text as acceptance.
    m_lastRefusal = reason.isEmpty() ? QStringLiteral("refused") : reason;
}
