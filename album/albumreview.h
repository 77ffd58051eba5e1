// KvAlbumReview: the album's history in the host's main view. A click on a
// thumbnail shows that entry there (its full image, under its name); keys
// step to the previous and next entry and back to the host's last render;
// an entry can be marked A or B of the main view's comparison. Nothing
// happens in a host without a main view. It is also how the host opens a
// Render Editor on what its main view shows: on the album entry of that
// file, or on a new entry made from it.
#pragma once

#include "kvcore/kvimageeditor.h"

#include <QObject>

class KvActionMgr;
class KvAlbumModel;
class QAction;
class QListWidget;
class QMenu;

class KvAlbumReview : public QObject, public KvImageEditor
{
    Q_OBJECT
public:
    // Registers itself as the application's image editor while it lives.
    KvAlbumReview(KvAlbumModel& model, QListWidget* view, QObject* parent = nullptr);
    ~KvAlbumReview() override;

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

    bool editImage(const QImage& image, const QString& name, const QString& filePath) override;

private:
    QAction* makeAction(const QString& text, const QString& objectName, const QKeySequence& key,
                        void (KvAlbumReview::*slot)());

    // The newest entry made from `path` (its copy or its source file); -1.
    int entryOfFile(const QString& path) const;

    KvAlbumModel& m_model;
    QListWidget* m_view;
    int m_shown = -1;
};
