// KvEditTextureDlgTest: the one way tests reach inside a Render Editor: its
// state, its panels' controls and the routines no widget drives.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "albumlink/albumiconview.h"
#include "editing/editlayer.h"
#include "editor/albumstrippanel.h"
#include "editor/blendpanel.h"
#include "editor/brightnesspanel.h"
#include "editor/colorpanel.h"
#include "editor/commandbar.h"
#include "editor/comparepanel.h"
#include "editor/edittexturedlg.h"
#include "editor/filterlistview.h"
#include "editor/filterspanel.h"
#include "editor/histogramgraphwgt.h"
#include "editor/idmenu.h"
#include "editor/imagelabel.h"
#include "editor/imagesourcepanel.h"
#include "editor/layerresultview.h"
#include "editor/levelspanel.h"
#include "editor/orientationpanel.h"
#include "editor/radiogroupbox.h"
#include "editor/resultspanel.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvimagewgt.h"

// Forwards each call to one editor held by reference, so a test can read its state, run its
// internal routines and get at the widgets inside its panels. Nothing is cached or copied here: a
// call goes through the editor's current members, and several accessors made for one editor all
// act on the same state. Where a method picks one of two layers or menus by number, 1 means the
// second and any other value the first. The editor has to outlive the accessor and whatever
// pointers or references were taken through it.
class KvEditTextureDlgTest
{
public:
    explicit KvEditTextureDlgTest(KvEditTextureDlg& editor) : d(editor) { }
    // Lets a helper that only holds a const editor use the same accessors. The cast drops
    // constness for good, so changing the editor through this object is defined only if the editor
    // itself was not created const.
    explicit KvEditTextureDlgTest(const KvEditTextureDlg& editor)
        : d(const_cast<KvEditTextureDlg&>(editor))
    {
    }

    KvEditorState& state() { return d.state; }
    // Dereferences the layer pointer with no null check, as secondary() does, so the state must
    // already hold its layers.
    KvEditLayer& primary() { return *d.state.primaryLayer; }
    KvEditLayer& secondary() { return *d.state.secondaryLayer; }

    // Index 1 loads the secondary layer; 0, 2 or -1 all load the primary. The layer is passed as a
    // plain pointer and stays owned by the state, while the image is passed by address and belongs
    // to the caller.
    void loadLayer(int index, const QImage& image)
    {
        d.loadImageIntoLayer(
            &image, index == 1 ? d.state.secondaryLayer.get() : d.state.primaryLayer.get());
    }
    void refreshActiveLayer() { d.refreshActiveLayer(); }
    void displayResult(const QImage& image, float oldZoom) { d.displayResult(image, oldZoom); }
    void resetAlbumCompareSelectors() { d.resetAlbumCompareSelectors(); }
    QSize preferredSize(const QSize& area) { return d.preferredSize(area); }

    // This and the other control getters follow a panel pointer unchecked, so they need an editor
    // whose panels are already built.
    QLabel* zoomLabel() { return d.commandBar->zoomLabel(); }
    QLabel* resultSizeLabel() { return d.resultsPanel->sizeLabel(); }
    KvImageWgt* resultsDisplay() { return d.resultsPanel->display(); }
    KvImageWgt* compareDisplay() { return d.comparePanel->display(); }
    KvExtendedTabWidget* viewTabs() { return d.viewTabs; }
    KvExtendedTabWidget* adjustTabs() { return d.adjustTabs; }
    // The index is reduced to 0 or 1 before it reaches the panel, so thumbnail(5) gives the first
    // thumbnail instead of an out-of-range lookup.
    KvImageLabel* thumbnail(int index) { return d.sourcePanel->thumbnail(index == 1 ? 1 : 0); }
    KvIdMenu* imageMenu(int index) { return d.sourcePanel->menu(index == 1 ? 1 : 0); }
    KvIdMenu* compareMenu(int index) { return d.comparePanel->menu(index == 1 ? 1 : 0); }
    KvIdMenu* compareTypeMenu() { return d.comparePanel->typeMenu(); }
    KvFloatSlider* compareSlider() { return d.comparePanel->slider(); }
    QPushButton* compareToggleButton() { return d.comparePanel->toggleButton(); }
    KvEditLayer* activeEditLayer() { return d.activeEditLayer(); }
    // Unlike loadLayer(), this hands both pointers on exactly as given, so a test can choose any
    // layer, or pass null to see how the editor responds.
    void loadImageIntoLayer(const QImage* image, KvEditLayer* layer)
    {
        d.loadImageIntoLayer(image, layer);
    }
    void loadImageIntoActiveLayer(const QImage& image) { d.loadImageIntoActiveLayer(image); }
    // A reference to the editor's own list, not a copy: changes made through it are changes to the
    // editor.
    KvImageFilterList& filterList0() { return d.filterList0; }
    KvImageFilterList& filterList1() { return d.filterList1; }
    KvLayerResultView* resultsScrollView() { return d.resultsPanel->view(); }

    // Image sources and album strip.
    QButtonGroup* imageSourceGroup() { return d.sourcePanel->group(); }
    KvIdMenu* imageMenu0() { return d.sourcePanel->menu(0); }
    KvIdMenu* imageMenu1() { return d.sourcePanel->menu(1); }
    KvIdMenu* compareMenu0() { return d.comparePanel->menu(0); }
    KvAlbumIconView* albumView() { return d.stripView(); }
    QGroupBox* albumStrip() { return d.albumStrip; }
    QMenu* buildAlbumContextMenu(QListWidgetItem* item) { return d.buildAlbumContextMenu(item); }
    QImage* getAlbumImage(int index) { return d.getAlbumImage(index); }
    KvAlbumSource* findAlbum() { return d.findAlbum(); }

    // Colour and brightness.
    QGroupBox* colorTypeBox() { return d.colorPanel->typeBox(); }
    // Names count from 1 but the panel counts from 0, so colorLabel1() is label(0) and
    // colorSlider3() is slider(2).
    QLabel* colorLabel1() { return d.colorPanel->label(0); }
    QLabel* colorLabel2() { return d.colorPanel->label(1); }
    QLabel* colorLabel3() { return d.colorPanel->label(2); }
    KvFloatSlider* colorSlider1() { return d.colorPanel->slider(0); }
    KvFloatSlider* colorSlider2() { return d.colorPanel->slider(1); }
    KvFloatSlider* colorSlider3() { return d.colorPanel->slider(2); }
    // The panel's slider order is contrast, brightness, gamma; brightSlider() numbers them the
    // same way.
    KvFloatSlider* contrastSlider() { return d.brightnessPanel->slider(0); }
    KvFloatSlider* brightnessSlider() { return d.brightnessPanel->slider(1); }
    KvFloatSlider* gammaSlider() { return d.brightnessPanel->slider(2); }

    // Levels.
    QPushButton* levelTypeButton() { return d.levelsPanel->typeButton(); }
    KvFloatSlider* levelMinSlider() { return d.levelsPanel->slider(0); }
    KvFloatSlider* levelMidSlider() { return d.levelsPanel->slider(1); }
    KvFloatSlider* levelMaxSlider() { return d.levelsPanel->slider(2); }
    KvHistogramGraphWgt* histogramGraph() { return d.levelsPanel->graph(); }

    // Blend.
    QWidget* startEndWidget() { return d.blendPanel->rampWidget(); }
    KvFloatSlider* blendStrengthSlider() { return d.blendPanel->strengthSlider(); }
    KvFloatSlider* blendStartSlider() { return d.blendPanel->startSlider(); }
    KvFloatSlider* blendEndSlider() { return d.blendPanel->endSlider(); }

    // Filters.
    QTreeWidgetItem* itemAtPosition(int pos) { return d.itemAtPosition(pos); }
    // Returns the panel itself as a plain widget, whereas filtersRow() and optionsWidget() return
    // parts inside it.
    QWidget* filtersPage() { return d.filtersPanel; }
    QHBoxLayout* filtersRow() { return d.filtersPanel->row(); }
    QWidget* optionsWidget() { return d.filtersPanel->optionsPanel(); }

    QButtonGroup* colorTypeGroup() { return d.colorPanel->typeGroup(); }
    QButtonGroup* flipGroup() { return d.orientationPanel->flipGroup(); }
    QButtonGroup* rotateGroup() { return d.orientationPanel->rotateGroup(); }
    KvIdMenu* levelTypeMenu() { return d.levelsPanel->typeMenu(); }
    KvIdMenu* blendTypeMenu() { return d.blendPanel->typeMenu(); }
    KvIdMenu* blendAlignHMenu() { return d.blendPanel->alignHMenu(); }
    KvIdMenu* blendAlignVMenu() { return d.blendPanel->alignVMenu(); }
    KvFilterListView* filterListView() { return d.filtersPanel->listView(); }
    // Same lookup as itemAtPosition(), under a second name.
    QTreeWidgetItem* filterItem(int pos) { return d.itemAtPosition(pos); }
    QWidget* filterOptions() { return d.filtersPanel->optionsPanel(); }
    // For loops over the three sliders: 0 and 1 pick the first two, and any other value falls
    // through to the third, so colorSlider(7) is colorSlider3(). A wrong index therefore gives a
    // valid slider, not null. The three pickers below follow the same rule.
    KvFloatSlider* colorSlider(int i)
    {
        return i == 0 ? colorSlider1() : i == 1 ? colorSlider2() : colorSlider3();
    }
    KvFloatSlider* brightSlider(int i)
    {
        return i == 0 ? contrastSlider() : i == 1 ? brightnessSlider() : gammaSlider();
    }
    KvFloatSlider* levelSlider(int i)
    {
        return i == 0 ? levelMinSlider() : i == 1 ? levelMidSlider() : levelMaxSlider();
    }
    // Here the order is strength, start, end, so index 0 is the strength and the two ramp ends
    // follow.
    KvFloatSlider* blendSlider(int i)
    {
        return i == 0 ? blendStrengthSlider() : i == 1 ? blendStartSlider() : blendEndSlider();
    }
    // Finds the button through the menu's parent, so it works only for a menu parented to its
    // button. With no parent, or a parent of another class, the cast yields null; the menu itself
    // must not be null.
    static QPushButton* buttonOf(QMenu* menu)
    {
        return qobject_cast<QPushButton*>(menu->parentWidget());
    }

private:
    // Not owned. Being a reference, it cannot be pointed at another editor later; a copy of the
    // accessor shares the same one.
    KvEditTextureDlg& d;
};
