// The album model: the ordered, bounded list of album entries and their
// files, the render counter behind generated names, trimming that passes
// over pinned entries, renames, the reasons for what it refuses, the album
// kept between sessions and the preferences. No widgets: the pane shows it
// and runs its commands; anything else may drive it through a host of its own.
// An addition is an entry at once, in its place and under its name; its
// file and thumbnail are made off the UI thread (KvAlbumCopies), and what
// needs the file waits for it or takes the image from memory.
#pragma once

#include "album/albumcopies.h"
#include "album/albumentrydetails.h"
#include "album/albumentryfiles.h"
#include "album/albumhost.h"
#include "album/albumpreferences.h"
#include "album/albumremovedentry.h"
#include "album/albumthumbnails.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class KvAlbumStore;
class KvAlbumView;
class KvRendAlbumImageItem;
struct KvViewSettings;
class QImage;

class KvAlbumModel : public QObject
{
    Q_OBJECT
public:
    explicit KvAlbumModel(std::unique_ptr<KvAlbumHost> host, QObject* parent = nullptr);
    // Deletes every entry, and with it its file; a copy being made is
    // cancelled and removes what it wrote. A kept album's copies are
    // finished first, and its files stay for the next session, indexed.
    ~KvAlbumModel() override;

    // Set-up, in this order: the temporary folder (a problem goes out as a
    // status message), the preferences, then the kept album when it is on.
    void createTempFolder();
    void loadPreferences() { m_prefs.load(*m_host); }
    void savePreferences() { m_prefs.save(*m_host); }
    // Opens the kept album and puts its saved entries before this session's;
    // false, with why in `problem`, when it cannot be had.
    bool openKeptAlbum(QString* problem);

    int count() const { return int(m_entries.size()); }
    // Oldest first; null outside 0 to count - 1.
    KvRendAlbumImageItem* entry(int index) const
    {
        return index >= 0 && index < m_entries.size() ? m_entries.at(index) : nullptr;
    }
    int indexOf(const KvRendAlbumImageItem* entry) const;
    // The file of an entry, for whoever reads it next: waits for the
    // entry's copy; empty without an entry.
    QString entryFile(int index);
    // Reads an entry's full image (from memory while its copy is being
    // made); 0 on success, -1 with a warning for an index out of range.
    int readImage(int index, QImage* image) const;
    // The thumbnail tool tip of an entry: name and details.
    QString entryToolTip(int index) const;

    // Additions give the new entry's index, or -1 when nothing was added;
    // why is then in lastRefusal() (empty when there was no reason to tell,
    // as when the album keeps no entries at all). A copy that fails later
    // (a damaged file, a full disk) removes its entry again and says why as
    // renderRefused for a render, else as statusMessage.
    // An empty `name` becomes "EditImage N" from the render counter.
    int addImage(QImage* image, QString& name);
    // An image file under its base name.
    int addImageFile(const QString& path);
    // Each file in order; the refusals go out together as one status
    // message. Gives the number added.
    int addImageFiles(const QStringList& paths);
    // As addImageFiles, with the links that were not local files refused too.
    int addDroppedFiles(const QStringList& paths, const QStringList& notLocal);
    // A render file under the counter's render name, while capture is on;
    // a refusal goes out as renderRefused, else renderAccepted.
    int addRenderFile(const QString& path, qint64 renderMilliseconds);
    // A finished render: the counter advances whether or not it is captured.
    int captureRender(const QString& path, qint64 renderMilliseconds);
    // A finished image file the host did not render (a watched folder's),
    // under its base name, while capture is on; the counter stays.
    int captureFile(const QString& path);
    // True when the file's header already says it is over the size limit.
    bool exceedsMaxDimension(const QString& path) const;
    QString lastRefusal() const { return m_lastRefusal; }

    // True while a copy has not come back to this thread.
    bool isWritingFiles() const { return m_copies.isBusy(); }
    // True while float thumbnails read again (another layer) are on their way.
    bool isReadingThumbnails() const { return m_thumbnails.isBusy(); }
    // Waits for every copy and takes the finished ones in at once.
    void finishFiles();

    // How a removal treats the entry's file: gone with it, or kept for
    // undoRemove until the next undoable removal or the end of the album.
    enum class Removal { Final, Undoable };
    // False when there is no entry at `index`.
    bool removeEntry(int index, Removal removal = Removal::Final);
    // Brings back the entry removed last, under its name and as near its
    // place as the album allows; -1, with why as statusMessage, when there
    // is none or its file is gone.
    int undoRemove();
    bool canUndoRemove() const { return !m_removed.isEmpty(); }
    // Pins: a kept entry is never trimmed.
    void setKept(int index, bool kept);
    // Renames an entry and its file; false for an empty name or no entry.
    // A name another entry has gets " (2)", " (3)", ...
    bool rename(int index, const QString& name);
    // `name`, or with the first free " (N)" when another entry than
    // `except` has it.
    QString unusedName(const QString& name, const KvRendAlbumImageItem* except) const;
    // The kept entries, for the question before they would go with the session.
    int keptCount() const;
    // Rebuilds every thumbnail from its file at the current icon size.
    void regenerateThumbnails();

    // The display settings and layer that entries made from float files are
    // shown through, with the OpenColorIO config a preference names:
    // their images and thumbnails follow them.
    void setViewSettings(const KvViewSettings& settings, const QString& layer,
                         const QString& ocioConfigPath = QString());
    int renderCount() const { return m_renderCount; }

    const KvAlbumPreferences& preferences() const { return m_prefs; }
    // Sets and saves a preference as its dialog's Accept does. A lower
    // maximum trims nothing until the next addition.
    void setIntPreference(KvAlbumIntPref id, int value);
    void setCapture(bool on);
    void setLosslessCopies(bool on);
    void setKeepAlbumPreference(bool on);

    // True while this model holds the kept album (not when another host does).
    bool usesKeptAlbum() const { return m_store != nullptr; }
    // Sends the entries back to temporary files: copies when the saved album
    // stays for later, the files themselves when it is discarded.
    void closeKeptAlbum(bool keepSaved);
    const KvAlbumEntryFiles& files() const { return m_files; }

signals:
    // Entries came, went, were renamed or pinned.
    void entriesChanged();
    // An entry's copy came back with its thumbnail; no entry came or went.
    void thumbnailsArrived();
    // Something the album's view shows changed (entries, pins, names,
    // thumbnails).
    void appearanceChanged();
    void preferencesChanged();
    void renderRefused(const QString& message);
    void renderAccepted();
    void statusMessage(const QString& message);

private:
    int addEntry(KvAlbumCopyJob::Order order, const QSize& size, const QString& name,
                 const KvAlbumEntryDetails& details);
    int addFile(const QString& path, const QString& name, KvAlbumEntryDetails details);
    int addFloatFile(const QString& path, const QString& name, KvAlbumEntryDetails details);
    int captureFileAs(const QString& path, const QString& name, KvAlbumEntryDetails details);
    void copyFinished(const std::shared_ptr<KvAlbumCopyJob>& job);
    void takeThumbnail(const KvAlbumThumbnailRead& read);
    QString cannotWriteReason(const QString& error) const;
    // The names of the older entries it removed, oldest first.
    QStringList trim(int& newIndex);
    void refuseRender(const QString& message);
    void saveIndex();
    void moveEntriesTo(bool keepOld);

    std::unique_ptr<KvAlbumHost> m_host;
    KvAlbumPreferences m_prefs;
    KvAlbumEntryFiles m_files;
    KvAlbumCopies m_copies; // after the host, whose reader and writer it uses
    std::unique_ptr<KvAlbumStore> m_store;
    std::shared_ptr<KvAlbumView> m_view; // shared with the entries
    KvAlbumThumbnails m_thumbnails; // float thumbnails read again
    QList<KvRendAlbumImageItem*> m_entries; // oldest first; owns its entries
    QSet<const KvAlbumCopyJob*> m_renderCopies; // copies of renders on their way
    int m_renderCount = 0;
    QString m_lastRefusal;
    KvAlbumRemovedEntry m_removed; // for Undo
};
