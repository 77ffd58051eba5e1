// Album pane: the album kept between sessions. Its entries live in the
// store's folder, and the store's index follows every change.
#include "album/albumstore.h"
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

// Switches the album between temporary entry files and a store that outlasts the session.
// setKeepAlbum() drives it: turning on opens the store, moves this session's files in and puts the
// saved entries before them; turning off asks about the saved album and brings the files back out.
// moveEntriesTo() serves both directions, and saveIndex() writes the list as it stands, so it must
// run after the list is complete. A newly opened store is held locally until open() succeeds, so a
// failure leaves the pane as it was.
bool KvRendAlbumPane::openKeptAlbum(QString* problem)
{
    auto opened = std::make_unique<KvAlbumStore>(KvAlbumStore::defaultFolder());
    if (!opened->open(problem))
        return false;
    store = std::move(opened);

    // Saved entries are older than this session's: they come first.
    QStringList problems;
    const KvAlbumIndex saved = store->restore(&problems);
    QList<KvRendAlbumImageItem*> restored;
    for (const KvAlbumRecord& record : saved.records) {
        auto* item = new KvRendAlbumImageItem(store->filePath(record.fileName), record.name);
        item->setKept(record.kept);
        item->setDetails(record.details);
        item->makeThumbnail(iconSizeX, iconSizeY);
        restored.append(item);
    }
    // The larger count wins: 3 in this session and 12 saved give 12.
    renderCount = std::max(renderCount, saved.renderCount);
    // Runs before the restored items join the list: their files are already in the store's folder,
    // and only this session's entries need to move.
    moveEntriesTo(false);
    imageList = restored + imageList;
    saveIndex();
    if (!problems.isEmpty())
        showStatus(QStringLiteral("Render Album: %1").arg(problems.join(QStringLiteral("; "))));
    if (!restored.isEmpty())
        emit renderImageListChanged();
    refresh();
    return true;
}

void KvRendAlbumPane::moveEntriesTo(bool keepOld)
{
    // Entry files change folders; `store` decides where new files go, so it
    // is set for the move into the kept album and cleared for the move out.
    for (KvRendAlbumImageItem* item : qAsConst(imageList)) {
        const QString path = reserveEntryFile(item->getName(),
                                              QFileInfo(item->getFilePath()).suffix());
        if (path.isEmpty())
            continue;
        const bool moved = keepOld ? item->copyFileTo(path) : item->moveFileTo(path);
        if (!moved) {
            // Gives the reserved path back; the loop goes on, so one failed entry does not stop
            // the others.
            QFile::remove(path);
            showStatus(QStringLiteral("Render Album: %1 could not be moved to %2")
                           .arg(item->getName(), QDir::toNativeSeparators(entryFolder())));
        }
    }
}

bool KvRendAlbumPane::setKeepAlbum(bool on)
{
    // Nothing to do only when both the open store and the setting agree with `on`. With the
    // setting on but no store open, switching on tries the store again, and switching off skips
    // the question.
    if (on == (store != nullptr) && on == isKeepingAlbum())
        return false;
    if (on) {
        QString problem;
        if (!store && !openKeptAlbum(&problem)) {
            showStatus(QStringLiteral("The kept Render Album %1").arg(problem));
            return false;
        }
        keepAlbum = 1;
        savePreference("KeepAlbum", keepAlbum);
        return true;
    }

    if (store) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Keep Album Between Sessions"),
                        QStringLiteral("Keep the saved album for the next time the album is kept "
                                       "between sessions, or discard it?\n\nThe entries of this "
                                       "session stay until it ends either way."),
                        QMessageBox::NoButton, this);
        QPushButton* keepButton = box.addButton(QStringLiteral("Keep"), QMessageBox::AcceptRole);
        QPushButton* discardButton = box.addButton(QStringLiteral("Discard"),
                                                   QMessageBox::DestructiveRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(keepButton);
        box.exec();
        const bool keepSaved = box.clickedButton() == keepButton;
        // Cancelling or closing the box changes nothing: store and setting are still untouched
        // here.
        if (!keepSaved && box.clickedButton() != discardButton)
            return false;
        // Leaves `store` null before the move below, while `closing` keeps the store object alive
        // for removeIndex().
        std::unique_ptr<KvAlbumStore> closing = std::move(store);
        // Back to temporary files: copies when the saved album stays, the
        // files themselves when it goes.
        moveEntriesTo(keepSaved);
        if (!keepSaved)
            closing->removeIndex();
    }
    keepAlbum = 0;
    savePreference("KeepAlbum", keepAlbum);
    refresh();
    return true;
}

void KvRendAlbumPane::saveIndex()
{
    if (!store)
        return;
    KvAlbumIndex index;
    index.renderCount = renderCount;
    for (const KvRendAlbumImageItem* item : qAsConst(imageList)) {
        KvAlbumRecord record;
        // Only the bare file name is saved; openKeptAlbum() puts the store's folder before it
        // again through filePath().
        record.fileName = QFileInfo(item->getFilePath()).fileName();
        record.name = item->getName();
        record.kept = item->isKept();
        record.details = item->getDetails();
        index.records.append(record);
    }
    QString error;
    if (!store->writeIndex(index, &error))
        showStatus(
            QStringLiteral("Render Album: the album index could not be written: %1").arg(error));
}
