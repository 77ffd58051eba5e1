// KvViewsAccess: tests' way to the Results and Compare pages and the zoom
// controls of a Render Editor.
#pragma once

#include "editor/commandbar.h"
#include "editor/comparecontroller.h"
#include "editor/comparepanel.h"
#include "editor/gainslider.h"
#include "editor/idmenu.h"
#include "editor/layerresultview.h"
#include "editor/resultspanel.h"
#include "editor/viewscontroller.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvimagewgt.h"
#include "kvcore/kvintslider.h"

#include <QLabel>
#include <QPushButton>

// Reaches through the views controller to the widgets of the Results and Compare pages, so a test
// can read or drive them without knowing which panel holds them. Widgets are looked up anew on
// each call; nothing is cached here. The controller is held by reference and must outlive this
// object.
class KvViewsAccess
{
public:
    explicit KvViewsAccess(KvViewsController& views) : v(views) { }

    KvExtendedTabWidget* viewTabs() { return v.tabs(); }
    QLabel* zoomLabel() { return v.commandBar()->zoomLabel(); }
    void displayResult(const QImage& image, float oldZoom) { v.displayResult(image, oldZoom); }

    // Results.
    QLabel* resultSizeLabel() { return v.resultsPanel()->sizeLabel(); }
    KvImageWgt* resultsDisplay() { return v.resultsPanel()->display(); }
    KvLayerResultView* resultsScrollView() { return v.resultsPanel()->view(); }

    // Compare.
    KvImageWgt* compareDisplay() { return comparePanel()->display(); }
    // Index 1 selects the second menu and any other value the first, so compareMenu(3) is the same
    // menu as compareMenu0().
    KvIdMenu* compareMenu(int index) { return comparePanel()->menu(index == 1 ? 1 : 0); }
    KvIdMenu* compareMenu0() { return compareMenu(0); }
    KvIdMenu* compareTypeMenu() { return comparePanel()->typeMenu(); }
    KvFloatSlider* compareSlider() { return comparePanel()->slider(); }
    KvGainSlider* compareGainSlider() { return comparePanel()->gainSlider(); }
    KvIntSlider* compareThresholdSlider() { return comparePanel()->thresholdSlider(); }
    QPushButton* compareToggleButton() { return comparePanel()->toggleButton(); }
    void resetAlbumCompareSelectors() { v.compare().resetAlbumSelectors(); }
    // Unlike in compareMenu(), the side is handed on as given, without being folded to 0 or 1.
    QString compareSideLabel(int side) { return v.compare().sideLabel(side); }

private:
    KvComparePanel* comparePanel() { return v.compare().panel(); }

    KvViewsController& v;
};
