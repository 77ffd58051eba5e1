// KvAdjustmentsAccess: tests' way to the adjustment tabs' and the Blend
// panel's controls of a Render Editor.
#pragma once

#include "editor/adjustmentscontroller.h"
#include "editor/blendcontroller.h"
#include "editor/blendpanel.h"
#include "editor/brightnesspanel.h"
#include "editor/colorpanel.h"
#include "editor/filterlistview.h"
#include "editor/filterspanel.h"
#include "editor/histogramgraphwgt.h"
#include "editor/idmenu.h"
#include "editor/levelspanel.h"
#include "editor/orientationpanel.h"
#include "editor/radiogroupbox.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvfloatslider.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Forwards calls to the two controllers and the panels they hand out: a leads to the colour,
// brightness, levels, orientation and filter controls, b to the blend controls. Panels are looked
// up again on every call, so the object keeps no state beyond its two references. Indexed getters
// and named ones meet in the same place: gammaSlider() is brightSlider(2), which asks the panel
// for slider 2.
class KvAdjustmentsAccess
{
public:
    // Only binds the references and asks for no panel yet; a panel has to exist by the time one of
    // its getters is called, since the result is dereferenced unchecked.
    KvAdjustmentsAccess(KvAdjustmentsController& adjustments, KvBlendController& blend)
        : a(adjustments), b(blend)
    {
    }

    KvExtendedTabWidget* adjustTabs() { return a.tabs(); }

    // Colour and brightness.
    QGroupBox* colorTypeBox() { return a.colorPanel()->typeBox(); }
    QButtonGroup* colorTypeGroup() { return a.colorPanel()->typeGroup(); }
    // The names count from 1 but the panel counts from 0, so colorLabel3() is label(2); the colour
    // sliders below are shifted the same way.
    QLabel* colorLabel1() { return a.colorPanel()->label(0); }
    QLabel* colorLabel2() { return a.colorPanel()->label(1); }
    QLabel* colorLabel3() { return a.colorPanel()->label(2); }
    // The index is passed on without a range check; the named getters use 0 to 2.
    KvFloatSlider* colorSlider(int i) { return a.colorPanel()->slider(i); }
    KvFloatSlider* colorSlider1() { return colorSlider(0); }
    KvFloatSlider* colorSlider2() { return colorSlider(1); }
    KvFloatSlider* colorSlider3() { return colorSlider(2); }
    // 0 contrast, 1 brightness, 2 gamma.
    KvFloatSlider* brightSlider(int i) { return a.brightnessPanel()->slider(i); }
    KvFloatSlider* contrastSlider() { return brightSlider(0); }
    KvFloatSlider* brightnessSlider() { return brightSlider(1); }
    KvFloatSlider* gammaSlider() { return brightSlider(2); }

    // Levels: 0 Min, 1 Mid Point, 2 Max.
    QPushButton* levelTypeButton() { return a.levelsPanel()->typeButton(); }
    KvIdMenu* levelTypeMenu() { return a.levelsPanel()->typeMenu(); }
    KvFloatSlider* levelSlider(int i) { return a.levelsPanel()->slider(i); }
    KvFloatSlider* levelMinSlider() { return levelSlider(0); }
    KvFloatSlider* levelMidSlider() { return levelSlider(1); }
    KvFloatSlider* levelMaxSlider() { return levelSlider(2); }
    KvHistogramGraphWgt* histogramGraph() { return a.levelsPanel()->graph(); }
    QButtonGroup* levelRangeGroup() { return a.levelsPanel()->rangeGroup(); }

    // Orientation.
    QButtonGroup* flipGroup() { return a.orientationPanel()->flipGroup(); }
    QButtonGroup* rotateGroup() { return a.orientationPanel()->rotateGroup(); }

    // Filters.
    QWidget* filtersPage() { return a.filtersPanel(); }
    QHBoxLayout* filtersRow() { return a.filtersPanel()->row(); }
    KvFilterListView* filterListView() { return a.filtersPanel()->listView(); }
    // Asks the controller, not the list view, and gives the same item as filterItem() for the same
    // position.
    QTreeWidgetItem* itemAtPosition(int pos) { return a.itemAtPosition(pos); }
    QTreeWidgetItem* filterItem(int pos) { return a.itemAtPosition(pos); }
    // Returns the same widget as filterOptions(), so a change seen through one shows through the
    // other.
    QWidget* optionsWidget() { return a.filtersPanel()->optionsPanel(); }
    QWidget* filterOptions() { return a.filtersPanel()->optionsPanel(); }

    // Blend: 0 strength, 1 Start, 2 End.
    KvIdMenu* blendTypeMenu() { return b.panel()->typeMenu(); }
    KvIdMenu* blendAlignHMenu() { return b.panel()->alignHMenu(); }
    KvIdMenu* blendAlignVMenu() { return b.panel()->alignVMenu(); }
    QWidget* startEndWidget() { return b.panel()->rampWidget(); }
    KvFloatSlider* blendStrengthSlider() { return b.panel()->strengthSlider(); }
    KvFloatSlider* blendStartSlider() { return b.panel()->startSlider(); }
    KvFloatSlider* blendEndSlider() { return b.panel()->endSlider(); }
    // Maps an index to the named getters so that tests can loop over the sliders. There is no
    // range check: anything but 0 or 1, such as 2 or -1, gives the End slider.
    KvFloatSlider* blendSlider(int i)
    {
        return i == 0 ? blendStrengthSlider() : i == 1 ? blendStartSlider() : blendEndSlider();
    }

private:
    // Neither controller is owned, so both must outlive this object.
    KvAdjustmentsController& a;
    KvBlendController& b;
};
