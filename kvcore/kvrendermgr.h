// KvRenderMgr: tells listeners that a render finished and where it was saved.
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

    // Called by the host's renderer: a render was saved to `path`. Records the
    // path, then emits renderFinished(true).
    void announceRender(const QString& path);
    // A render failed: emits renderFinished(false); the last path stays.
    void announceFailedRender();

signals:
    void renderFinished(bool succeeded);

private:
    QString m_lastSavedRenderPath;
};
