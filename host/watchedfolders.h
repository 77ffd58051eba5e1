// KvWatchedFolders: the folders whose new images the host announces, with the
// number of renders each has announced. The list is kept in the host's
// settings ("KvHost/WatchedFolders") and restored at start-up; a folder that
// has gone stays in the list, marked missing, and is watched again when it
// comes back.
#pragma once

#include "host/frameimage.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class KvFolderWatcher;

class KvWatchedFolders : public QObject
{
    Q_OBJECT
public:
    explicit KvWatchedFolders(QObject* parent = nullptr);
    ~KvWatchedFolders() override;

    // Watches `folder` and keeps the list. False when it is not a folder; a
    // folder watched already counts as added.
    bool add(const QString& folder);
    bool remove(const QString& folder);
    // The list stored in the settings, missing folders and all.
    void restore();

    QStringList folders() const;
    bool contains(const QString& folder) const;
    bool isMissing(const QString& folder) const;
    int announcedCount(const QString& folder) const;
    // The image from `folder` was announced.
    void countAnnounced(const QString& folder);

    // For tests: how often and how long the watchers look.
    void setTiming(int pollMsec, int settleMsec);

signals:
    void imageReady(const QString& folder, const QString& path, const KvFrameImage& image);
    void imageRefused(const QString& folder, const QString& path, const QString& reason);
    // A folder was added or removed, went missing or came back, or announced.
    void changed();

private:
    struct Entry
    {
        std::unique_ptr<KvFolderWatcher> watcher;
        int announced = 0;
    };
    void watch(const QString& folder);
    void save() const;
    Entry* find(const QString& folder);
    const Entry* find(const QString& folder) const;
    static QString normalized(const QString& folder);

    std::vector<Entry> m_entries;
    int m_pollMsec = -1;
    int m_settleMsec = -1;
};
