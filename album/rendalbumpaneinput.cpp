// Album pane input: keys on the selected thumbnail and image files dropped
// on the thumbnail view from outside.
#include "album/rendalbumpane.h"

#include "albumlink/albumdrag.h"
#include "albumlink/albumiconview.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>

// Feeds the album from its thumbnail view. eventFilter() hands key presses and shortcut overrides
// of the view to handleViewKey(), and drags over the view or its viewport to handleDrop(). A drop
// passes its local files to addImageFiles(), which adds them one by one and joins the refusals.
// Both share lastRefusal: addImageFiles() starts it afresh and handleDrop() then appends the links
// that are not local files, so the status shows one message for the whole drop.
int KvRendAlbumPane::addImageFiles(const QStringList& paths)
{
    int added = 0;
    QStringList refusals;
    lastRefusal.clear();
    for (const QString& path : paths) {
        if (addImageFile(path) >= 0)
            ++added;
        else if (!lastRefusal.isEmpty())
            refusals
                << QStringLiteral("%1 not added: %2").arg(QFileInfo(path).fileName(), lastRefusal);
    }
    if (!refusals.isEmpty()) {
        lastRefusal = refusals.join(QStringLiteral("; "));
        showStatus(lastRefusal);
    }
    return added;
}

bool KvRendAlbumPane::eventFilter(QObject* watched, QEvent* event)
{
    if (iconView && watched == iconView
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
        return handleViewKey(static_cast<QKeyEvent*>(event));
    // Drags arrive at the viewport, or at the view when the viewport passes them on.
    if (iconView && (watched == iconView->viewport() || watched == iconView) && handleDrop(event))
        return true;
    return KvPane::eventFilter(watched, event);
}

bool KvRendAlbumPane::handleViewKey(QKeyEvent* event)
{
    enum class Command { None, Remove, Open, Copy, Rename };
    Command command = Command::None;
    // Tested before the modifiers, because the copy shortcut holds one that the next test turns
    // away. The keypad modifier is let through there, as the keypad's Enter key carries it.
    if (event->matches(QKeySequence::Copy))
        command = Command::Copy;
    else if (event->modifiers() & ~Qt::KeypadModifier)
        command = Command::None;
    else if (event->key() == Qt::Key_Delete)
        command = Command::Remove;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        command = Command::Open;
    else if (event->key() == Qt::Key_F2)
        command = Command::Rename;
    // False leaves the key to the view, so without a current entry nothing is claimed.
    if (command == Command::None || currentIndex() < 0)
        return false;
    // Claimed before the host's shortcuts see it, run on the press.
    event->accept();
    // Accepting the override makes Qt deliver the same key as a KeyPress, and the command runs on
    // that second pass, so once per press.
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    switch (command) {
    case Command::Remove:
        editRemove();
        break;
    case Command::Open:
        iconDoubleClicked(iconView->currentItem());
        break;
    case Command::Copy:
        editCopyToClipboard();
        break;
    case Command::Rename:
        renameWithDialog();
        break;
    case Command::None:
        break;
    }
    return true;
}

bool KvRendAlbumPane::handleDrop(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    // Only files from outside: the album's own thumbnails are not dropped back.
    if (!drop->mimeData() || !drop->mimeData()->hasUrls()) {
        // True with the event ignored keeps the drag from the view's own handling as well.
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type != QEvent::Drop)
        return true;
    QStringList paths;
    QStringList notLocal;
    kvDroppedFiles(drop->mimeData(), paths, notLocal);
    // Called even when no path is local, since it clears the refusals of earlier calls before they
    // are joined below.
    addImageFiles(paths);
    QStringList refused;
    for (const QString& link : notLocal)
        refused << QStringLiteral("%1 not added: it is not a local file").arg(link);
    if (!refused.isEmpty()) {
        if (!lastRefusal.isEmpty())
            refused.prepend(lastRefusal);
        lastRefusal = refused.join(QStringLiteral("; "));
        showStatus(lastRefusal);
    }
    return true;
}
