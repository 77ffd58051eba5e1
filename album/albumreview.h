// KvAlbumReview: the album's history in the host's main view. A click on a
// thumbnail shows that entry there (its full image, under its name); keys
// step to the previous and next entry and back to the host's last render;
// an entry can be marked A or B of the main view's comparison. Nothing
// happens in a host without a main view.
#pragma once

#include <QObject>

class KvActionMgr;
class KvAlbumModel;
class QAction;
class QListWidget;
class QMenu;

class KvAlbumReview : public QObject
{
    Q_OBJECT
public:
    KvAlbumReview(KvAlbumModel& model, QListWidget* view, QObject* parent = nullptr);

    // Files the history actions in the host's View menu.
    void addToMenu(KvActionMgr* actions);
    // Adds "Show in Frame Buffer", "Mark as A" and "Mark as B" for entry
    // `index` to a thumbnail's context menu.
    void addEntryActions(QMenu* menu, int index);

    // The entry the main view shows, or -1 for the host's last render.
    int shownEntry() const { return m_shown; }
    // Shows an entry (-1 or out of range: the last render) and selects its
    // thumbnail; false when there is no main view or the entry's image
    // cannot be read.
    bool showEntry(int index);
    // Older, newer, and back to the last render: the newest entry is one
    // step before the last render.
    void showPrevious();
    void showNext();
    void showLastRender() { showEntry(-1); }
    bool markEntry(int index, int side);

private:
    QAction* makeAction(const QString& text, const QString& objectName, const QKeySequence& key,
                        void (KvAlbumReview::*slot)());

    KvAlbumModel& m_model;
    QListWidget* m_view;
    int m_shown = -1;
};
