// The Render Album pane: captures finished renders into a bounded list of
// entries backed by temporary JPG files and shows them as thumbnails.
#pragma once

#include "albumlink/kvalbumsource.h"
#include "kvcore/kvpane.h"

#include <QList>
#include <QString>

class KvActionMenu;
class KvAlbumIconView;
class KvRendAlbumImageItem;
class QCheckBox;
class QImage;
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
    QObject* entryObject(int index) const override;
    bool readEntryImage(int index, QImage& image) const override;
    bool refusesImageFile(const QString& path) const override;
    void addEntryImage(QImage* image, QString& name) override;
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

private:
    void buildWidgets();
    int currentIndex() const;
    void removeEntry(int index);
    QString reserveTempFile(const QString& name) const;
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

    QLabel* headerLabel = nullptr;
    QCheckBox* captureCheck = nullptr;
    KvAlbumIconView* iconView = nullptr;
};
