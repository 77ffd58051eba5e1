// Album view keys, run on the press.
#include "album/albumviewkeys.h"

#include <QKeyEvent>
#include <QListWidget>

#include <optional>

namespace {

std::optional<KvAlbumKeyCommand> commandOf(const QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        return KvAlbumKeyCommand::Copy;
    if (event->matches(QKeySequence::Undo))
        return KvAlbumKeyCommand::Undo;
    if (event->modifiers() & ~Qt::KeypadModifier)
        return std::nullopt;
    switch (event->key()) {
    case Qt::Key_Delete:
        return KvAlbumKeyCommand::Remove;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KvAlbumKeyCommand::Open;
    case Qt::Key_F2:
        return KvAlbumKeyCommand::Rename;
    default:
        return std::nullopt;
    }
}

} // namespace

KvAlbumViewKeys::KvAlbumViewKeys(QListWidget* view, std::function<void(KvAlbumKeyCommand)> run)
    : QObject(view), m_view(view), m_run(std::move(run))
{
    view->installEventFilter(this);
}

bool KvAlbumViewKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
        return handleKey(static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

bool KvAlbumViewKeys::handleKey(QKeyEvent* event)
{
    const std::optional<KvAlbumKeyCommand> command = commandOf(event);
    // Undo works on an empty album too: it may have removed the last entry.
    if (!command || (!m_view->currentItem() && *command != KvAlbumKeyCommand::Undo))
        return false;
    // Claimed before the host's shortcuts see it, run on the press.
    event->accept();
    if (event->type() != QEvent::ShortcutOverride)
        m_run(*command);
    return true;
}
