// KvAlbumStripController: the editor's album strip along the dialog's bottom,
// its context menu, the lookup of the album and the reaction to its changes.
#pragma once

#include <QObject>

#include <functional>

class KvAlbumIconView;
class KvAlbumSource;
class KvAlbumStripPanel;
class KvEditorSession;
class KvIdMenu;
class QImage;
class QListWidgetItem;
class QMenu;
class QWidget;

class KvAlbumStripController : public QObject
{
    Q_OBJECT
public:
    // The context menu's commands that other controllers carry out.
    struct Hooks
    {
        std::function<void(int layer)> selectedToLayer;
        std::function<void()> saveAs;
        std::function<void()> copy;
    };

    KvAlbumStripController(KvEditorSession& session, QWidget* editor);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    KvAlbumSource* findAlbum() const;
    // A copy of album entry `index`, the caller's; null when it cannot be read.
    QImage* readImage(int index) const;
    // Null without an album.
    KvAlbumStripPanel* buildStrip(QWidget* parent);
    // The strip's thumbnail view; null without an album.
    KvAlbumIconView* stripView() const;
    // The strip's entries as items of `menu`, ids from firstId on.
    void fillAlbumMenu(KvIdMenu* menu, int firstId) const;

    // `source` is the object whose signal reported it: only the album itself
    // speaks for the album.
    void albumChanged(QObject* source);
    void showContextMenu(QListWidgetItem* item);
    void editIconSize();
    void editRenderCount();
    void editRenderSize();
    void removeCurrentEntry();

    // The strip's context menu for `item` (null: empty space); with an item
    // it sets the album context index, which the caller resets after the run.
    QMenu* buildContextMenu(QListWidgetItem* item);
    KvAlbumStripPanel* strip() const { return m_strip; }

signals:
    // The album's entries changed and the strip shows them.
    void entriesChanged();

private:
    // While `menu` lives, album changes move the context index (and the
    // strip's current item) along with the clicked entry.
    void followContextEntry(QMenu* menu);

    KvEditorSession& m_session;
    QWidget* m_editor;
    Hooks m_hooks;
    KvAlbumStripPanel* m_strip = nullptr;
};
