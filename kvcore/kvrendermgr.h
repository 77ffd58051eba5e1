// KvRenderMgr: tells listeners that a render finished and where it was saved,
// and hears back when a listener refused it.
#pragma once

#include <QObject>
#include <QString>

class KvRenderMgr : public QObject
{
    Q_OBJECT
public:
    explicit KvRenderMgr(QObject* parent = nullptr) : QObject(parent) { }

    // Image file of the last render that was saved; empty when none.
    QString getLastSavedRenderPath() const { return m_lastSavedRenderPath; }
    // How long the last announced render took, in milliseconds; -1 when the
    // announcer did not know (a file rendered elsewhere).
    qint64 getLastRenderTime() const { return m_lastRenderTime; }

    // Where an announced image came from: the host's own renderer, or a
    // finished file it found (a watched folder's, one opened as a render).
    enum class Origin { Rendered, File };

    // Called by the host's renderer: a render was saved to `path`. Records the
    // path, the render time and the origin, then emits renderFinished(true).
    // False when a listener refused the render (getLastRefusal() says why).
    bool announceRender(const QString& path, qint64 renderMilliseconds = -1,
                        Origin origin = Origin::Rendered);
    Origin getLastRenderOrigin() const { return m_lastOrigin; }
    // A render failed: emits renderFinished(false); the last path stays.
    void announceFailedRender();

    // Called by a listener while it handles renderFinished: it did not take
    // the render, for `reason`.
    void refuseRender(const QString& reason);
    // Why the last announced render was refused; empty when it was not.
    QString getLastRefusal() const { return m_lastRefusal; }

signals:
    void renderFinished(bool succeeded);

private:
    QString m_lastSavedRenderPath;
    qint64 m_lastRenderTime = -1;
    Origin m_lastOrigin = Origin::Rendered;
    QString m_lastRefusal;
};
