// Test access to the editor's state and its routines that have no widget of
// their own to drive them.
#pragma once

#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "editing/editlayer.h"
#include "editor/edittexturedlg.h"
#include "editor/filterlistview.h"
#include "editor/idmenu.h"
#include "editor/imagelabel.h"
#include "editor/layerresultview.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvimagewgt.h"

// Gives tests a way to the state, widgets and a few routines of a KvEditTextureDlg by passing each
// call straight on to the editor. It keeps only a reference, so the editor must outlive it.
// Widgets and layers are looked up anew on each call, so a pointer kept from an earlier call can
// be out of date once the editor replaces or swaps what it holds. Where two of a kind form a pair,
// index 1 picks the second and any other index the first.
class KvEditTextureDlgTest
{
public:
    explicit KvEditTextureDlgTest(KvEditTextureDlg& editor) : d(editor) { }

    KvEditorState& state() { return d.state; }
    // Dereferences the layer pointer at the time of the call, so the pointer must not be null. A
    // reference kept while the pointers are swapped goes on naming the same layer object, not the
    // Primary slot.
    KvEditLayer& primary() { return *d.state.primaryLayer; }
    KvEditLayer& secondary() { return *d.state.secondaryLayer; }

    void loadLayer(int index, const QImage& image)
    {
        d.loadImageIntoLayer(
            &image, index == 1 ? d.state.secondaryLayer.get() : d.state.primaryLayer.get());
    }
    void refreshActiveLayer() { d.refreshActiveLayer(); }
    void displayResult(const QImage& image, float oldZoom) { d.displayResult(image, oldZoom); }
    void resetAlbumCompareSelectors() { d.resetAlbumCompareSelectors(); }
    QSize preferredSize(const QSize& area) { return d.preferredSize(area); }

    QLabel* zoomLabel() { return d.zoomLabel; }
    QLabel* resultSizeLabel() { return d.resultSizeLabel; }
    KvImageWgt* resultsDisplay() { return d.resultsDisplay; }
    KvImageWgt* compareDisplay() { return d.compareDisplay; }
    KvExtendedTabWidget* viewTabs() { return d.viewTabs; }
    KvExtendedTabWidget* adjustTabs() { return d.adjustTabs; }
    KvImageLabel* thumbnail(int index) { return index == 1 ? d.thumbnail1 : d.thumbnail0; }
    KvIdMenu* imageMenu(int index) { return index == 1 ? d.imageMenu1 : d.imageMenu0; }
    KvIdMenu* compareMenu(int index) { return index == 1 ? d.compareMenu1 : d.compareMenu0; }
    KvIdMenu* compareTypeMenu() { return d.compareTypeMenu; }
    KvFloatSlider* compareSlider() { return d.comparePercentSlider; }
    QPushButton* compareToggleButton() { return d.compareToggleButton; }
    QButtonGroup* imageSourceGroup() { return d.imageSourceGroup; }
    QButtonGroup* colorTypeGroup() { return d.colorTypeGroup; }
    QButtonGroup* flipGroup() { return d.flipGroup; }
    QButtonGroup* rotateGroup() { return d.rotateGroup; }
    KvIdMenu* levelTypeMenu() { return d.levelTypeMenu; }
    KvIdMenu* blendTypeMenu() { return d.blendTypeMenu; }
    KvIdMenu* blendAlignHMenu() { return d.blendAlignHMenu; }
    KvIdMenu* blendAlignVMenu() { return d.blendAlignVMenu; }
    KvFilterListView* filterListView() { return d.filterListView; }
    QTreeWidgetItem* filterItem(int pos) { return d.itemAtPosition(pos); }
    QWidget* filterOptions() { return d.optionsWidget; }
    // Takes 0, 1 or 2; any other index silently gives the third slider, as in the three accessors
    // below.
    KvFloatSlider* colorSlider(int i)
    {
        return i == 0 ? d.colorSlider1 : i == 1 ? d.colorSlider2 : d.colorSlider3;
    }
    KvFloatSlider* brightSlider(int i)
    {
        return i == 0 ? d.contrastSlider : i == 1 ? d.brightnessSlider : d.gammaSlider;
    }
    KvFloatSlider* levelSlider(int i)
    {
        return i == 0 ? d.levelMinSlider : i == 1 ? d.levelMidSlider : d.levelMaxSlider;
    }
    KvFloatSlider* blendSlider(int i)
    {
        return i == 0 ? d.blendStrengthSlider : i == 1 ? d.blendStartSlider : d.blendEndSlider;
    }
    // Relies on the menu being a child of its button: the result is null when the parent is
    // anything else, and menu itself must not be null.
    static QPushButton* buttonOf(QMenu* menu)
    {
        return qobject_cast<QPushButton*>(menu->parentWidget());
    }

private:
    KvEditTextureDlg& d;
};
