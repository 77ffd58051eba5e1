// KvFolderWatcher: announces each new image file that appears in a folder,
// once it is fully written: its size and modification time have held over a
// settling time and at least two looks, it ends as a whole file of its format
// does, and it decodes within the host's size limit. Each finished version of
// a file is announced once: files already there when watching starts are left
// alone, a file written over again later is announced again. Symbolic links
// are never announced, so nothing outside the folder is reached through it.
// A folder that goes away is followed as missing and watched again when it
// comes back.
#pragma once

#include "host/frameimage.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

class KvFolderWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultPollInterval = 300;
    static constexpr int kDefaultSettleTime = 1000;

    explicit KvFolderWatcher(QObject* parent = nullptr);

    // Starts watching `folder`. False when it is not an existing folder; it
    // is then followed as missing until it appears.
    bool watch(const QString& folder);
    QString folder() const { return m_folder; }
    bool isMissing() const { return m_missing; }
    // Time between two regular looks at the folder.
    void setPollInterval(int msec) { m_pollTimer.setInterval(msec); }
    // How long a file must stay unchanged before it counts as complete.
    void setSettleTime(int msec) { m_settleTime = msec; }

public slots:
    // Looks at the folder once; the watcher runs this on every change notice
    // and on its timer, tests call it directly.
    void checkFolder();

signals:
    // `image` is the decoded file.
    void imageReady(const QString& path, const KvFrameImage& image);
    // A finished file that cannot be taken (too large, damaged), once per
    // version, with the reason.
    void imageRefused(const QString& path, const QString& reason);
    void missingChanged(bool missing);

private:
    struct Stamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp& o) const { return size == o.size && modified == o.modified; }
        bool operator!=(const Stamp& o) const { return !(*this == o); }
    };
    struct Pending
    {
        Stamp stamp;
        qint64 since = 0; // when this stamp was first seen, on m_clock
        Stamp failed; // the version that last failed to read
    };
    static Stamp stampOf(const QString& path);
    QStringList imageFiles() const;
    void takeStock();
    bool setMissing(bool missing);
    // The decoded file once it is complete; `refusal` is set when a complete
    // file cannot be read.
    KvFrameImage completeImage(const QString& path, Pending& pending, const Stamp& stamp,
                               QString& refusal) const;

    QString m_folder;
    QFileSystemWatcher m_watcher;
    QTimer m_pollTimer;
    QElapsedTimer m_clock;
    int m_settleTime = kDefaultSettleTime;
    bool m_missing = false;
    QHash<QString, Stamp> m_known; // announced or there from the start
    QHash<QString, Pending> m_pending;
};
