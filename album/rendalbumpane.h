// The Render Album pane: the host pane that shows the album model as a
// header line, a capture switch and a view of thumbnails, and runs the
// commands on its entries. The entries' full images live in files of the
// album's own (JPG, or PNG for lossless copies) in the host's temporary
// folder, or in the kept album's folder; the model holds them.
#pragma once

#include "album/albumcommands.h"
#include "album/albumintpreference.h"
#include "album/albummodelsource.h"
#include "kvcore/kvpane.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

enum class KvAlbumKeyCommand;
class KvActionMenu;
class KvAlbumIconView;
class KvAlbumModel;
class KvAlbumReview;
class KvRendAlbumImageItem;
class QCheckBox;
class QImage;
class QKeySequence;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPoint;
class QResizeEvent;

class KvRendAlbumPane : public KvPane, public KvAlbumModelSource
{
    Q_OBJECT
    Q_INTERFACES(KvAlbumSource)
    // True while entries' copies are still being made (scripts may wait on it).
    Q_PROPERTY(bool writingFiles READ isWritingFiles)
public:
    explicit KvRendAlbumPane(QWidget* parent = nullptr);
    ~KvRendAlbumPane() override;

    // The host's album pane, found through its pane manager; null when any
    // link (application, main window, pane manager, pane) is missing.
    static KvRendAlbumPane* findInHost();

    // The entries, their files and the preferences.
    KvAlbumModel& model() const { return *m_model; }
    bool isWritingFiles() const;

    // The album model's operations under the pane's own names.
    int addImage(QImage* image, QString& name);
    int addRenderFile(const QString& path);
    int getImageData(QImage* image, int index);
    int getImageCount() const;
    KvRendAlbumImageItem* getImageItem(int index) const;
    void getIconSize(int& x, int& y) const;
    void regenerateThumbnails();
    void loadPreferences();
    void savePreferences();
    QString getTempFilePath(const QString& name) const;
    void createTempFolder();
    QString getCaptureText() const;

    // "Keep Album Between Sessions": entries live in a per-user data folder
    // and come back at the next start. Turning it off asks whether the saved
    // album stays for later; false when it was not changed.
    bool setKeepAlbum(bool on);

    // Runs the preference's dialog; on Accept the model takes the value.
    void editIntPreference(KvAlbumIntPref id);

    QListWidget* getIconView() const;
    // The context menu of the icon view for `item` (null: empty space); the
    // caller runs and deletes it.
    QMenu* buildIconContextMenu(QListWidgetItem* item);

    // The album as the editor reads it: the parts that are the pane's.
    QMetaObject::Connection connectEntriesChanged(QObject* receiver,
                                                  std::function<void()> slot) override;
    QString albumTitle() override;
    QListWidget* thumbnailView() const override;
    void removeEntryImage(int index) override;
    void editIconSizePreference() override;
    void editRenderCountPreference() override;
    void editRenderSizePreference() override;

signals:
    void renderImageListChanged();

public slots:
    void refresh() override;
    void refreshIconView();
    QString getHeaderText();
    void buildOptionsMenu(KvActionMenu* menu) override;
    void editIconSize();
    void editRendCnt();
    void editRendSize();
    void editRemoveImage(int index);

protected slots:
    void slotRenderFinished(bool succeeded);
    void iconContextMenuRequest(QListWidgetItem* item, const QPoint& pos);
    void iconDoubleClicked(QListWidgetItem* item);
    void fileSaveAs();
    void editCopyToClipboard();
    void editRemove();
    void editViewImage(QImage* image, int position);
    void editPrefsIconSize();
    void editPrefsRendCnt();
    void editPrefsMaxRendSize();
    void captureOnOff(bool onOff);
    void iconMoved();
    void editExternal();

protected:
    void resizeEvent(QResizeEvent* event) override;
    KvAlbumModel& sourceModel() const override { return *m_model; }

private:
    void connectModel();
    void buildWidgets();
    int currentIndex() const;
    // The entry a command acts on: the right-clicked one while its context
    // menu is open (-1 once it is gone), else the current one.
    int commandIndex() const;
    void runKey(KvAlbumKeyCommand command);
    // A menu entry that shows the view key which runs the same command.
    void addCommand(QMenu* menu, const QString& text, const QKeySequence& keys,
                    std::function<void()> run);
    void openEntry(int index);
    // The user's removal: asked for a kept entry, undoable with Ctrl+Z.
    void removeAsked(int index);
    void undoRemove();
    void showRefusal(const QString& message);
    void showCaptureText();
    void settleScroll();

    std::unique_ptr<KvAlbumModel> m_model;
    KvAlbumCommands m_commands;
    QPointer<KvRendAlbumImageItem> selectedEntry; // the view's current entry
    bool rebuildingView = false;
    // The entries the view showed last, to tell which ones arrived since,
    // and the scrolling that waits for the view's layout.
    QList<QPointer<KvRendAlbumImageItem>> shownEntries;
    bool viewFilled = false;
    bool scrollPending = false;
    int scrollBefore = 0;
    QPointer<KvRendAlbumImageItem> arrivedEntry;
    bool contextMenuOpen = false;
    QPointer<KvRendAlbumImageItem> contextEntry;

    QLabel* headerLabel = nullptr;
    QCheckBox* captureCheck = nullptr;
    KvAlbumIconView* iconView = nullptr;
    KvAlbumReview* m_review = nullptr;
};
