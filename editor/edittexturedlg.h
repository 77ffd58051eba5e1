// The Render Editor dialog: two image layers, per-layer adjustments, blends,
// the Results and Compare views. A thin shell: the layout, the window's own
// behaviour, and the fixed slots as forwarders. The work is the controllers':
//   KvEditorSession           the editing state and its change signals
//   KvAdjustmentsController   Color, Brightness, Filters, Levels, Orientation
//   KvBlendController         the Blend panel
//   KvViewsController         Results and Compare pages, zoom, probe lines
//     KvCompareController     the Compare page's choices and picture
//   KvImageSourcesController  the two sources and their menus
//   KvAlbumStripController    the album strip and its context menu
//   KvImageFilesController    open, save, album and clipboard commands
#pragma once

#include "kvcore/kvbasicdialog.h"

#include <QPoint>

#include <memory>

class KvAdjustmentsController;
class KvAlbumStripController;
class KvBlendController;
class KvEditorSession;
class KvImageFilesController;
class KvImageFilter;
class KvImageSourcesController;
class KvStripSplitter;
class KvViewsController;
struct KvLook;
class QListWidgetItem;
class QTreeWidgetItem;

class KvEditTextureDlg : public KvBasicDialog
{
    Q_OBJECT
public:
    // albumIndex >= 0 makes that album entry the Primary image.
    KvEditTextureDlg(QWidget* parent, int albumIndex);
    ~KvEditTextureDlg() override;

    // Opens a new editor on the host main window: modeless when Ctrl is
    // held at that moment, modal otherwise. The parent owns the dialog
    // until it is closed, which deletes it.
    static KvEditTextureDlg* openEditor(int albumIndex);

    // The editor's size that shows a 640 x 480 render at 100 %, within `area`.
    QSize preferredSize(const QSize& area);

    // The parts, each with its own controls; tests reach inside through them.
    KvEditorSession& session() const { return *m_session; }
    KvAdjustmentsController& adjustments() const { return *m_adjustments; }
    KvBlendController& blend() const { return *m_blend; }
    KvViewsController& views() const { return *m_views; }
    KvImageSourcesController& sources() const { return *m_sources; }
    KvAlbumStripController& albumStrip() const { return *m_album; }

    // The declaration order of these slots is the meta-object's order,
    // which the host's scripts rely on: keep it.
public slots:
    void fileSaveAs();
    void fileOpen();
    void saveToAlbum();
    void editCopyToClipboard();
    void editPasteFromClipboard();
    void slotActiveImageChanged(int id);
    void adjustTabChanged(QWidget* page);
    void viewTabChanged(QWidget* page);
    void levelTypeChanged(int type);
    void levelMinChanged(float value);
    void levelMaxChanged(float value);
    void levelMidpointChanged(float value);
    void slotColorTypeChanged(int type);
    void slotColorChange1(float value);
    void slotColorChange2(float value);
    void slotColorChange3(float value);
    void slotBrightChange1(float value);
    void slotBrightChange2(float value);
    void slotBrightChange3(float value);
    void slotFlipDirChanged(int id);
    void slotRotStepChanged(int id);
    void selFilterChanged(QTreeWidgetItem* selItem);
    void filterParmsChanged();
    void selFilterApply();
    KvImageFilter* getActiveFilterByPos(int filterPos);
    void blendTypeChanged();
    void blendTypeChanged(int menuId);
    void blendStrengthChanged(float blendStrength);
    void blendMinChanged(float blendStrength);
    void blendMaxChanged(float blendStrength);
    void blend0Changed();
    void blend1Changed();
    void blend0IconDropped(QWidget* dropSource);
    void blend1IconDropped(QWidget* dropSource);
    void blendChannelsSwap();
    void blendPropStrengthChanged();
    void blendAlignChangedH(int choice);
    void blendAlignChangedV(int choice);
    void rendAlbumDoubleClicked(QListWidgetItem* imageItem);
    void rendAlbumContextMenuRequest(QListWidgetItem* imageItem, QPoint pos);
    void rendAlbumSelectedToLayer(int layerId);
    void rendAlbumEditPrefsIconSize();
    void rendAlbumEditPrefsRendCnt();
    void rendAlbumEditPrefsRendSize();
    void rendAlbumRemoveImage();
    void resetTabValues();
    void resetAll();
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void imageMenu0Build();
    void imageMenu1Build();
    void imageMenu0Changed(int id);
    void imageMenu1Changed(int id);
    void compareMenu0Build();
    void compareMenu1Build();
    void compareMenu0Changed(int menuId);
    void compareMenu1Changed(int menuId);
    void compareTypeChanged(int menuId);
    void compareSliderChanged(float newVal);
    void compareToggleChanged(bool isOn);
    void compareToggleClicked();
    void compareSourceSwap();
    void renderAlbumListChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Return works on the focused control, never the dialog's OK.
    void keyPressEvent(QKeyEvent* event) override;
    // The first show takes the size and place the editor had when it was last
    // closed, else a size that shows a 640 x 480 render at 100 %, within the
    // screen; each hide remembers them in the host's settings.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildLayout();
    QWidget* buildLeftColumn();
    QWidget* buildViewTabs();
    QWidget* buildCommandButtons();
    QWidget* buildAlbumStrip();
    // Every setting of both layers and the blend at once, then one refresh.
    void applyLook(const KvLook& look);

    // Declared first, so that it outlives the controllers that share it.
    std::unique_ptr<KvEditorSession> m_session;
    std::unique_ptr<KvAlbumStripController> m_album;
    std::unique_ptr<KvAdjustmentsController> m_adjustments;
    std::unique_ptr<KvBlendController> m_blend;
    std::unique_ptr<KvViewsController> m_views;
    std::unique_ptr<KvImageSourcesController> m_sources;
    std::unique_ptr<KvImageFilesController> m_files;
    KvStripSplitter* m_split = nullptr; // the views above, the album strip below
    bool placed = false; // sized and placed by the first show
};
