// KvFolderWatcher: announces each new image file that appears in a folder,
// once it is fully written: its size has stayed the same between two checks
// and it decodes. Files already there when watching starts are left alone; a
// file written over again later is announced again. Symbolic links are never
// announced, so nothing outside the folder is reached through it.
#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class KvFolderWatcher : public QObject
{
    Q_OBJECT
public:
    explicit KvFolderWatcher(QObject* parent = nullptr);

    // Starts watching `folder`; false when it is not an existing folder.
    bool watch(const QString& folder);
    QString folder() const { return m_folder; }
    // Time between two regular looks at the folder; a new file is announced
    // at the earliest on the second look that finds it unchanged.
    void setPollInterval(int msec) { m_pollTimer.setInterval(msec); }

public slots:
    // Looks at the folder once; the watcher runs this on every change notice
    // and on its timer, tests call it directly.
    void checkFolder();

signals:
    void imageReady(const QString& path);

private:
    struct Pending
    {
        qint64 size = -1;
        qint64 failedSize = -1; // size at which it last failed to decode
    };
    struct Stamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp& o) const { return size == o.size && modified == o.modified; }
    };
    static Stamp stampOf(const QString& path);
    QStringList imageFiles() const;
    bool isComplete(const QString& path, Pending& pending, qint64 size) const;

    QString m_folder;
    QFileSystemWatcher m_watcher;
    QTimer m_pollTimer;
    QHash<QString, Stamp> m_known; // announced or there from the start
    QHash<QString, Pending> m_pending;
};
