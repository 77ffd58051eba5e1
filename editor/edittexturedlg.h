// The Render Editor dialog: two image layers, per-layer adjustments, blends,
// the Results and Compare views. One class; each panel's builder and slots
// live in a source file of their own (see the section markers below).
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>

#include "editing/editorstate.h"
#include "filters/standardfilters.h"

#include "kvcore/kvbasicdialog.h"

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QResizeEvent;
class QTreeWidgetItem;
class QWidget;

class KvAlbumIconView;
class KvBrightnessPanel;
class KvColorPanel;
class KvCommandBar;
class KvComparePanel;
class KvAlbumSource;
class KvAlbumStripPanel;
class KvBlendPanel;
class KvFiltersPanel;
class KvEditLayer;
class KvExtendedTabWidget;
class KvFilterListView;
class KvFloatSlider;
class KvHistogramGraphWgt;
class KvIdMenu;
class KvImageFilter;
class KvImageLabel;
class KvImageSourcePanel;
class KvImageWgt;
class KvLayerResultView;
class KvLookMenu;
struct KvLook;
class KvLevelsPanel;
class KvOrientationPanel;
class KvResultsPanel;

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
    // Return works on the control that has the focus and never answers the
    // dialog: the editor closes only by OK, Escape or the window button.
    void keyPressEvent(QKeyEvent* event) override;
    // The first show takes the size and place the editor had when it was last
    // closed, else a size that shows a 640 x 480 render at 100 %, within the
    // screen; each hide remembers them in the host's settings.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Tests look inside through tests/common/editoraccess.h alone.
    friend class KvEditTextureDlgTest;

    // --- Dialog shell (edittexturedlg.cpp) ---
    void buildLayout();
    QWidget* buildAdjustTabs();
    QWidget* buildCommandButtons();
    void createFilters();
    void syncAdjustControls(KvEditLayer* layer);
    void refreshEditor();
    // Clears the filter list's selection and the active layer's filter.
    void clearFilterChoice();
    // The host style's custom pixel metric PM_CustomBase + offset.
    static int customMetric(const QWidget* widget, int offset);

    // --- Looks (editorlook.cpp) ---
    // Every setting of both layers and the blend at once, the controls
    // brought in line under the suppression guard, then one refresh.
    void applyLook(const KvLook& look);
    // The Blend panel's controls show state.blend.
    void syncBlendControls();
    KvLookMenu* lookMenu = nullptr;

    // --- Update pipeline (updatepipeline.cpp) ---
    // The layer the adjustment tabs act on: Secondary for 1, else Primary.
    KvEditLayer* activeEditLayer() const;
    KvImageFilterList& activeFilterList();
    void recomputeActiveLayer();
    void composeResult();
    // The active-layer refresh that ends nearly every control's slot.
    void refreshActiveLayer();
    void loadImageIntoLayer(const QImage* image, KvEditLayer* layer);
    void loadImageIntoActiveLayer(const QImage& image);

    // --- Results view and zoom (resultsview.cpp) ---
    QWidget* buildViewTabs();
    QWidget* buildResultsView(QWidget* parent);
    void displayResult(const QImage& image, float oldZoom);
    void setZoomLabel(float zoom, int width, int height);
    void setResultSizeLabel(const QSize& size);
    // The screen area the editor may take.
    QRect availableArea() const;
    // The album strip's largest height, a share of the screen.
    int stripHeightCap() const;
    // The editor's size that shows a 640 x 480 render at 100 %, within `area`.
    QSize preferredSize(const QSize& area);
    // Shows an image on a page at `zoom`, keeping the point in the middle
    // (scaled by zoom / oldZoom); the page's zoom comes back through
    // pageZoomChanged().
    void showOnPage(KvLayerResultView* view, const QImage& image, float zoom, float oldZoom);
    // Every zoom change of a page (a display, the wheel) reaches the state
    // and, for the page showing, the zoom label and buttons.
    void watchPageZoom(KvLayerResultView* view);
    void pageZoomChanged(KvLayerResultView* view);
    void setZoomButtons(float zoom);
    // Whether a display in `view` sets the zoom label and buttons.
    bool zoomControlsFollow(const KvLayerResultView* view) const;
    bool isComparePageShowing() const;
    void stepZoom(bool in, Qt::KeyboardModifiers modifiers);
    // Shows the page showing at `zoom`, from its present zoom.
    void applyZoom(float zoom);
    // The zoom keys of the whole dialog, named in the zoom buttons' tips.
    void installZoomKeys();

    // --- Compare view (compareview.cpp) ---
    QWidget* buildCompareView(QWidget* parent);
    void refreshCompare(float oldZoom);
    void buildCompareMenu(KvIdMenu* menu);
    void setCompareChoice(int side, int menuId);
    // An album change drops every selector that showed an album entry.
    void resetAlbumCompareSelectors();
    void setToggleText(bool right);

    // --- Probe, difference figures and split marker (inspectlines.cpp) ---
    // The probe line follows the cursor over the view; Shift+click copies it.
    void watchProbe(KvLayerResultView* view, QLabel* line);
    QString resultsProbeAt(const QPoint& pixel) const;
    QString compareProbeAt(const QPoint& pixel) const;
    // The chosen image's name on a Compare selector ("Primary", "Render 3").
    QString compareChoiceName(int side) const;
    // After each Compare refresh: the wipe's marker and the figures line.
    void refreshCompareInspection(float split);
    void compareSplitDragged(float share);

    // --- Image-source panel (imagesourcepanel.cpp) ---
    QWidget* buildImageSourcePanel(QWidget* parent);
    // The thumbnail of source side (0 Primary, 1 Secondary) shows image.
    void showThumbnail(int side, const QImage& image);
    void fillAlbumMenu(KvIdMenu* menu, int firstId);
    void rebuildImageMenu(KvIdMenu* menu);
    // Reads album entry `id` into the layer; false when it cannot be read.
    bool loadAlbumEntryIntoLayer(int id, int layerIndex);
    void chooseAlbumEntry(int layerIndex, int id);
    void setActiveLayer(int id);
    void selectSource(int id);
    // Position of the current item of the album view a drag came from, or -1.
    int droppedAlbumIndex(QWidget* dropSource);
    // Image files dropped on a layer's thumbnail go into the album, as Open
    // takes them; the first one the album takes becomes that layer's image.
    // What is refused is named in the host's status bar.
    void loadDroppedFiles(int layerIndex, const QStringList& paths, const QStringList& notLocal);

    // --- Editing state ---
    // One filter list per layer index; each owns its filters. Declared
    // before the state so that the layers go first when the editor dies.
    KvImageFilterList filterList0;
    KvImageFilterList filterList1;
    // Layers, result image, blend settings, Compare choices, zooms and the
    // update-suppression counter.
    KvEditorState state;
    bool placed = false; // sized and placed by the first show

    // --- Shell widgets ---
    KvExtendedTabWidget* adjustTabs = nullptr;
    KvCommandBar* commandBar = nullptr;

    // --- Results and Compare views ---
    KvExtendedTabWidget* viewTabs = nullptr;
    KvResultsPanel* resultsPanel = nullptr;
    KvComparePanel* comparePanel = nullptr;

    // --- Image-source panel ---
    KvImageSourcePanel* sourcePanel = nullptr;

    // --- Color and Brightness tabs ---
    QWidget* buildColorTab(QWidget* parent);
    QWidget* buildBrightnessTab(QWidget* parent);
    KvColorPanel* colorPanel = nullptr;
    KvBrightnessPanel* brightnessPanel = nullptr;
    // Component 0, 1 or 2 of the active layer's colour or brightness values.
    void setColorComponent(int index, float value);
    void setBrightComponent(int index, float value);
    // --- end Color and Brightness tabs ---

    // --- Levels tab ---
    QWidget* buildLevelsTab(QWidget* parent);
    void syncLevelsControls();
    KvLevelsPanel* levelsPanel = nullptr;
    void showLevelTypeOnButton(int type);
    // --- end Levels tab ---

    // --- Orientation tab ---
    QWidget* buildOrientationTab(QWidget* parent);
    KvOrientationPanel* orientationPanel = nullptr;
    // --- end Orientation tab ---

    // --- Blend panel ---
    QWidget* buildBlendPanel(QWidget* parent);
    KvBlendPanel* blendPanel = nullptr;
    // Writes the chosen item's text onto the button of the menu that sent it.
    void showChosenItemOnButton(int id);
    // The current value of the object whose signal runs the slot: a float
    // slider's value, or any object's Qt property "value".
    bool readSenderValue(double& value) const;
    // Start or End, having crossed the other, takes the other's value; the
    // slider that sent it is set back without a rebuild of its own.
    void setBackCrossedEdge(float& edge, float other);
    // --- end Blend panel ---

    // --- Filters tab ---
    QWidget* buildFiltersTab(QWidget* parent);
    void syncFilterControls(KvEditLayer* layer);
    QTreeWidgetItem* itemAtPosition(int pos);
    KvFiltersPanel* filtersPanel = nullptr;
    int selectedFilterPos = -1;
    // --- end Filters tab ---

    // --- Album strip and image input/output ---
    KvAlbumSource* findAlbum() const;
    QImage* getAlbumImage(int index) const;
    QWidget* buildAlbumWidget();
    // The strip's thumbnail view; null without an album.
    KvAlbumIconView* stripView() const;
    // The strip's context menu for `item` (null: empty space); with an item
    // it sets the album context index, which the caller resets after the run.
    class QMenu* buildAlbumContextMenu(QListWidgetItem* item);
    // While `menu` lives, album changes move the context index (and the
    // strip's current item) along with the clicked entry.
    void followContextEntry(class QMenu* menu);
    KvAlbumStripPanel* albumStrip = nullptr;
    // --- end Album strip and image input/output ---
};
