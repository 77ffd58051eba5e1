// The folder of an album kept between sessions: its entry files, an index of
// names, pins, details and the render counter, and a lock that keeps a second
// host out.
#pragma once

#include "album/albumentrydetails.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class KvRendAlbumImageItem;
class QLockFile;

struct KvAlbumRecord
{
    QString fileName; // inside the store's folder
    QString name;
    bool kept = false;
    KvAlbumEntryDetails details;
};

struct KvAlbumIndex
{
    int renderCount = 0;
    QList<KvAlbumRecord> records; // oldest first
};

class KvAlbumStore
{
public:
    explicit KvAlbumStore(const QString& folder);
    ~KvAlbumStore();
    KvAlbumStore(const KvAlbumStore&) = delete;
    KvAlbumStore& operator=(const KvAlbumStore&) = delete;

    // The per-user folder of the kept album.
    static QString defaultFolder();

    // Makes the folder (owner only) and locks it; false, with the reason in
    // `error` ("is in use by another host"), when it cannot be made or
    // another host holds it.
    bool open(QString* error);
    QString folder() const { return m_folder; }
    QString filePath(const QString& fileName) const;

    // Replaces the index in one step, so a crash leaves the old or the new one.
    bool writeIndex(const KvAlbumIndex& index, QString* error) const;
    // The index of `entries`, whose files lie in this folder.
    bool writeEntries(const QList<KvRendAlbumImageItem*>& entries, int renderCount,
                      QString* error) const;
    // The saved album: the indexed entries whose files still read, then the
    // image files that no index names (those of a lost index), oldest first.
    // `problems` gets one line for each thing that was skipped.
    KvAlbumIndex restore(QStringList* problems) const;
    bool hasIndex() const;
    // Forgets the saved album: the index goes; entry files are the caller's.
    void removeIndex() const;

private:
    QString indexPath() const;
    bool readIndex(KvAlbumIndex& index, QString* problem) const;
    void adoptUnindexedFiles(KvAlbumIndex& index) const;

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
};
