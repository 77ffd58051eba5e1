// The Render Album pane: captures finished renders into a bounded list of
// entries backed by temporary JPG files and shows them as thumbnails.
#pragma once

#include "album/albumentrydetails.h"
#include "albumlink/kvalbumsource.h"
#include "kvcore/kvpane.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class KvActionMenu;
class KvAlbumStore;
class KvAlbumIconView;
class KvRendAlbumImageItem;
class QCheckBox;
class QEvent;
class QImage;
class QKeyEvent;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPoint;
class QResizeEvent;

class KvRendAlbumPane : public KvPane, public KvAlbumSource
{
    Q_OBJECT
    Q_INTERFACES(KvAlbumSource)
public:
    explicit KvRendAlbumPane(QWidget* parent = nullptr);
    ~KvRendAlbumPane() override;

    // The host's album pane, found through its pane manager; null when any
    // link (application, main window, pane manager, pane) is missing.
    static KvRendAlbumPane* findInHost();

    // Album model.
    int addImage(QImage* image, QString& name);
    int addRenderFile(const QString& path);
    int getImageData(QImage* image, int index);
    int getImageCount() const { return int(imageList.size()); }
    KvRendAlbumImageItem* getImageItem(int index) const;
    void getIconSize(int& x, int& y) const
    {
        x = iconSizeX;
        y = iconSizeY;
    }
    void regenerateThumbnails();
    void loadPreferences();
    void savePreferences();
    QString getTempFilePath(const QString& name) const;
    void createTempFolder();
    QString getCaptureText() const;

    // True when the image file's header already says it is over the size
    // limit; such a file is refused before its pixels are decoded.
    bool exceedsMaxDimension(const QString& path) const;

    // Adds an image file under its base name, as the editor's Open and drops
    // do; -1 with the reason in getLastRefusal() when it is refused.
    int addImageFile(const QString& path);
    // Adds each file in order; refusals are reported together in the host's
    // status bar. Gives the number added.
    int addImageFiles(const QStringList& paths);
    // Why the last render, file or image was not added; empty when it was.
    QString getLastRefusal() const { return lastRefusal; }

    // Pins: a kept entry is never trimmed.
    void setKept(int index, bool kept);
    // Renames an entry (and its file); false for an empty name or no entry.
    bool renameImage(int index, const QString& name);
    // The thumbnail tool tip of an entry: name and details.
    QString getEntryToolTip(int index) const;

    // "Lossless Copies (PNG)": new entries are PNG files, not JPG.
    bool isLosslessCopies() const { return losslessCopies != 0; }
    void setLosslessCopies(bool on);
    // "Keep Album Between Sessions": entries live in a per-user data folder
    // and come back at the next start. Turning it off asks whether the saved
    // album stays for later; false when it was not changed.
    bool isKeepingAlbum() const { return keepAlbum != 0; }
    bool setKeepAlbum(bool on);
    // True while this pane holds the kept album (not when another host does).
    bool usesKeptAlbum() const { return store != nullptr; }
    // The folder the entries' files are written to.
    QString entryFolder() const;

    int getRenderCount() const { return renderCount; }
    int getMaxImages() const { return maxImages; }
    int getMaxDimX() const { return maxDimX; }
    int getMaxDimY() const { return maxDimY; }
    bool isCapturing() const { return capture != 0; }

    QListWidget* getIconView() const;
    // The context menu of the icon view for `item` (null: empty space); the
    // caller runs and deletes it.
    QMenu* buildIconContextMenu(QListWidgetItem* item);

    // The album as the editor reads it (rendalbumpanesource.cpp).
    QMetaObject::Connection connectEntriesChanged(QObject* receiver,
                                                  std::function<void()> slot) override;
    QString albumTitle() override;
    int thumbnailHeight() const override;
    QListWidget* thumbnailView() const override;
    int entryCount() const override;
    QString entryName(int index) const override;
    QPixmap entryThumbnail(int index) const override;
    QString entryToolTip(int index) const override;
    QObject* entryObject(int index) const override;
    bool readEntryImage(int index, QImage& image) const override;
    QString entryFile(int index) const override;
    void addEntryImage(QImage* image, QString& name) override;
    int addEntryFile(const QString& path, QString* reason) override;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    int currentIndex() const;
    int indexOf(const KvRendAlbumImageItem* entry) const;
    // The entry a command acts on: the right-clicked one while its context
    // menu is open (-1 once it is gone), else the current one.
    int commandIndex() const;
    void removeEntry(int index);
    int addEntry(const QImage& image, const QString& name, const KvAlbumEntryDetails& details);
    // Reads an image file and adds it; -1 with the reason in lastRefusal.
    int addFile(const QString& path, const QString& name, KvAlbumEntryDetails details);
    void trimAlbum(int& newIndex);
    QString entryFilePath(const QString& name, const QString& suffix) const;
    QString reserveTempFile(const QString& name) const;
    QString reserveEntryFile(const QString& name, const QString& suffix) const;
    void refuse(const QString& message);
    void showStatus(const QString& message) const;
    bool handleViewKey(QKeyEvent* event);
    bool handleDrop(QEvent* event);
    void renameWithDialog();
    void savePreference(const char* key, int value) const;
    // The kept album: open (restoring its entries) or closed.
    bool openKeptAlbum(QString* problem);
    void saveIndex();
    // Moves (or copies) every entry's file to where new files now go.
    void moveEntriesTo(bool keepOld);
    // Why no entry file can be made when there is no temporary folder.
    QString cannotCaptureReason() const;
    // Runs one preference dialog; true when it was accepted, `value` then
    // holds the slider's value.
    bool runIntDialog(const QString& title, const QString& label, int min, int max, int sensitivity,
                      const QString& whatsThis, int& value);

    QList<KvRendAlbumImageItem*> imageList; // oldest first; owns its entries
    int renderCount = 0;
    int iconSizeX = 91;
    int iconSizeY = 91;
    int maxImages = 10;
    int maxDimX = 2048;
    int maxDimY = 2048;
    int capture = 1;
    int losslessCopies = 0;
    int keepAlbum = 0;
    QString lastRefusal;
    std::unique_ptr<KvAlbumStore> store;
    QPointer<KvRendAlbumImageItem> selectedEntry; // the view's current entry
    bool rebuildingView = false;
    bool contextMenuOpen = false;
    QPointer<KvRendAlbumImageItem> contextEntry;

    QLabel* headerLabel = nullptr;
    QCheckBox* captureCheck = nullptr;
    KvAlbumIconView* iconView = nullptr;
};
