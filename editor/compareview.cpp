// The Compare page's slots: two chosen images on a checkerboard, wiped,
// toggled or mixed; the selectors hold live images (layers, result) or album
// copies.
#include "editor/edittexturedlg.h"

#include <QAbstractButton>
#include <QSignalBlocker>

#include "editing/editlayer.h"
#include "editor/comparecanvas.h"
#include "editor/comparepanel.h"
#include "editor/idmenu.h"
#include "editor/layerresultview.h"
#include "kvcore/kvfloatslider.h"

namespace {

// Menu id of the first album entry in the two image menus.
const int kCompareAlbumBase = 3;

} // namespace

// Builds the page and connects the panel's signals to the dialog's slots. The type is stored first
// because the panel's constructor reads it to name the type button. The methods below test
// comparePanel for null, so they can run before the page exists.
QWidget* KvEditTextureDlg::buildCompareView(QWidget* parent)
{
    state.compareType = KvCompareHorizontalWipe;
    comparePanel = new KvComparePanel(parent, state.compareType, customMetric(this, 1));
    watchPageZoom(comparePanel->view());
    // The menu is filled each time it is about to open, so its album entries are those of that
    // moment.
    connect(comparePanel, &KvComparePanel::menuAboutToShow, this,
            [this](int side) { side == 0 ? compareMenu0Build() : compareMenu1Build(); });
    connect(comparePanel, &KvComparePanel::imageChosen, this, [this](int side, int id) {
        side == 0 ? compareMenu0Changed(id) : compareMenu1Changed(id);
    });
    connect(comparePanel, &KvComparePanel::typeChosen, this, &KvEditTextureDlg::compareTypeChanged);
    connect(comparePanel, &KvComparePanel::splitChanged, this,
            &KvEditTextureDlg::compareSliderChanged);
    connect(comparePanel, &KvComparePanel::toggleClicked, this,
            &KvEditTextureDlg::compareToggleClicked);
    watchProbe(comparePanel->view(), comparePanel->probeLine());
    connect(comparePanel->view(), &KvImageView::splitDragged, this,
            &KvEditTextureDlg::compareSplitDragged);
    return comparePanel;
}

// Composes the canvas anew from the current state and shows it. oldZoom is the zoom before the
// change; the slots below pass the current zoom, meaning that only the picture changed.
void KvEditTextureDlg::refreshCompare(float oldZoom)
{
    if (!comparePanel)
        return;
    // With nothing chosen the view keeps its last picture, and its size.
    if (!state.compareImage0 && !state.compareImage1)
        return;
    // Read once, so the picture and the inspection figures are made for the same slider position.
    const float split = comparePanel->split();
    const QImage canvas = composeCompareCanvas(state.compareImage0, state.compareImage1,
                                               state.compareType, state.compareToggle, split);
    showOnPage(comparePanel->view(), canvas, state.compareZoom, oldZoom);
    refreshCompareInspection(split);
}

// Ids 0 to 2 are fixed entries, and album entries follow from kCompareAlbumBase. setCompareChoice
// subtracts the same base, so id 5 is album entry 2. The base is stored even when there is no menu
// to fill.
void KvEditTextureDlg::buildCompareMenu(KvIdMenu* menu)
{
    state.compareAlbumBase = kCompareAlbumBase;
    if (!menu)
        return;
    // Without clearing, every opening would append the entries again.
    menu->clear();
    menu->insertItem(QStringLiteral("Primary"), 0);
    menu->insertItem(QStringLiteral("Secondary"), 1);
    menu->insertItem(QStringLiteral("Result"), 2);
    menu->insertSeparator();
    fillAlbumMenu(menu, state.compareAlbumBase);
}

void KvEditTextureDlg::compareMenu0Build()
{
    buildCompareMenu(comparePanel ? comparePanel->menu(0) : nullptr);
}

void KvEditTextureDlg::compareMenu1Build()
{
    buildCompareMenu(comparePanel ? comparePanel->menu(1) : nullptr);
}

// Stores the chosen image and its menu id for one side, then redraws. menuId must come from the
// menu: the "nothing chosen" mark -1 would fall into the default branch as album index -4.
void KvEditTextureDlg::setCompareChoice(int side, int menuId)
{
    if (comparePanel)
        comparePanel->showChoice(side, menuId);
    // Drop an owned album copy first, so choosing the same entry reads it anew.
    state.setCompareImage(side, nullptr, false);
    QImage* image = nullptr;
    bool owned = false;
    // Layer and result images are borrowed and stay with their holders; an album image is a copy
    // handed over to the state. The owned flag tells setCompareImage which of the two it got.
    switch (menuId) {
    case 0:
        image = state.primaryLayer->adjustedImage();
        break;
    case 1:
        image = state.secondaryLayer->adjustedImage();
        break;
    case 2:
        image = state.resultImage.get();
        break;
    default:
        image = getAlbumImage(menuId - kCompareAlbumBase);
        owned = true;
        break;
    }
    state.setCompareImage(side, image, owned);
    (side == 0 ? state.compareChoice0 : state.compareChoice1) = menuId;
    refreshCompare(state.compareZoom);
}

void KvEditTextureDlg::compareMenu0Changed(int menuId)
{
    setCompareChoice(0, menuId);
}

void KvEditTextureDlg::compareMenu1Changed(int menuId)
{
    setCompareChoice(1, menuId);
}

void KvEditTextureDlg::compareTypeChanged(int menuId)
{
    // When the panel's typeChosen calls this slot, sender() is the panel and the cast gives null;
    // the panel has named the button by then.
    const auto* menu = qobject_cast<const KvIdMenu*>(sender());
    if (QAbstractButton* button = KvIdMenu::ownerButton(menu))
        button->setText(menu->text(menuId));
    state.compareType = menuId;
    if (comparePanel) {
        comparePanel->showType(menuId);
        // The Difference starts at a gain of x1.
        if (menuId == KvCompareDifference) {
            // Without the blocker, setValue would emit valueChanged and reach
            // compareSliderChanged, composing the picture once here and again below. The slider
            // stays at 0 if another type is chosen next.
            const QSignalBlocker quiet(comparePanel->slider());
            comparePanel->slider()->setValue(0.0f);
        }
    }
    refreshCompare(state.compareZoom);
}

// The value is ignored because refreshCompare reads the slider itself.
void KvEditTextureDlg::compareSliderChanged(float)
{
    refreshCompare(state.compareZoom);
}

void KvEditTextureDlg::setToggleText(bool right)
{
    if (comparePanel)
        comparePanel->showToggleSide(right);
}

void KvEditTextureDlg::compareToggleChanged(bool isOn)
{
    setToggleText(isOn);
    refreshCompare(state.compareZoom);
}

void KvEditTextureDlg::compareToggleClicked()
{
    // 1 shows image1, the right one; any other value counts as the left one and turns to 1.
    state.compareToggle = state.compareToggle == 1 ? 0 : 1;
    setToggleText(state.compareToggle == 1);
    refreshCompare(state.compareZoom);
}

// Fetches the layer images again for sides that show Primary or Secondary, since the state holds
// bare pointers that must follow the layers. Result, album and empty sides keep what they have.
void KvEditTextureDlg::compareSourceSwap()
{
    for (int side = 0; side < 2; ++side) {
        const int choice = side == 0 ? state.compareChoice0 : state.compareChoice1;
        if (choice == 0)
            state.setCompareImage(side, state.primaryLayer->adjustedImage(), false);
        else if (choice == 1)
            state.setCompareImage(side, state.secondaryLayer->adjustedImage(), false);
    }
    refreshCompare(state.compareZoom);
}

// Clears the sides that show an album entry, both image and button. Choices 0 to 2 and an already
// cleared -1 lie below the base and are skipped.
void KvEditTextureDlg::resetAlbumCompareSelectors()
{
    for (int side = 0; side < 2; ++side) {
        // A reference, so that the -1 below lands in the state.
        int& choice = side == 0 ? state.compareChoice0 : state.compareChoice1;
        if (choice < kCompareAlbumBase)
            continue;
        choice = -1;
        state.setCompareImage(side, nullptr, false);
        if (comparePanel)
            comparePanel->showChoice(side, -1);
    }
    // If both sides are now empty, this returns early and the last picture stays on view.
    refreshCompare(state.compareZoom);
}
