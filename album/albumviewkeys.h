// Keys on the album's thumbnail view: Delete removes the current entry,
// Return opens it in the editor, Ctrl+C copies it and F2 renames it, only
// while an entry is current; Ctrl+Z brings back the entry removed last. They
// are claimed before the host's shortcuts see them.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QListWidget;

enum class KvAlbumKeyCommand { Remove, Open, Copy, Rename, Undo };

class KvAlbumViewKeys : public QObject
{
    Q_OBJECT
public:
    // Watches `view`, a child of it; `run` carries out each command.
    KvAlbumViewKeys(QListWidget* view, std::function<void(KvAlbumKeyCommand)> run);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);

    QListWidget* m_view;
    std::function<void(KvAlbumKeyCommand)> m_run;
};
