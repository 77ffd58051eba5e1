// Where the album's entry files live: the host's temporary folder, or the
// kept album's folder while there is one. Every file is a plain, owner-only
// file of its own, made under the entry's name or, when that is taken, with a
// numeric suffix.
#pragma once

#include <QString>

class KvAlbumHost;
class KvAlbumStore;

class KvAlbumEntryFiles
{
public:
    // Entry files show renders of this user only: owner only, whatever the umask.
    static constexpr int kFileMode = 0600;

    explicit KvAlbumEntryFiles(const KvAlbumHost& host) : m_host(host) { }

    // New files go to the store's folder; null sends them back to the
    // temporary folder.
    void setStore(const KvAlbumStore* store) { m_store = store; }

    // The temporary folder's file for an entry named `name`, as a JPG;
    // empty when the host has no temporary folder.
    QString tempFilePath(const QString& name) const;
    // Makes the temporary album folder (owner only); empty when it is
    // there, else why the album cannot capture renders.
    QString createTempFolder() const;
    // Why no entry file can be made when there is no temporary folder.
    QString cannotCaptureReason() const;
    // The folder new entry files are written to.
    QString folder() const;
    // Creates a new, empty file for an entry named `name` with extension
    // `suffix` and gives its path; empty when none can be made.
    QString reserve(const QString& name, const QString& suffix) const;

private:
    QString filePath(const QString& name, const QString& suffix) const;

    const KvAlbumHost& m_host;
    const KvAlbumStore* m_store = nullptr;
};
