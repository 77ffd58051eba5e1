// The Compare page: two chosen images on a checkerboard, wiped, toggled or
// mixed; the selectors hold live images (layers, result) or album copies.
#include "editor/edittexturedlg.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPushButton>

#include "editing/editlayer.h"
#include "editor/comparecanvas.h"
#include "editor/idmenu.h"
#include "editor/layerresultview.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvimagewgt.h"

namespace {

// Menu id of the first album entry in the two image menus.
const int kCompareAlbumBase = 3;

const char* const kCompareViewHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Compare View:</b><br>Allows you to compare two renders using various methods.<br><br>"
    "<i>Panning:</i> hold down the left mouse button and drag, or use the scroll bars.<br>"
    "<i>Zooming:</i> Use the Zoom buttons to adjust the viewing scale.<br>");
const char* const kCompareOptionsHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Comparison Options:</b><br>Use the drop menus to select the two images to be compared, "
    "and then select the desired comparison type from the center menu.");
const char* const kPercentHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Percent Setting:</b><br>Use the slider to adjust the percent setting. For Horizontal and "
    "Vertical Wipes, this will set the split position. For Opacity comparisons, this will set "
    "the opacity percent");
const char* const kToggleHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Toggle:</b><br>Click to toggle between viewing the first or second image.");

} // namespace

QWidget* KvEditTextureDlg::buildCompareView(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("KvWgtView"));
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("CompareTabLayout"));
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);

    compareScrollView = new KvLayerResultView(page, QStringLiteral("compareScrollView"));
    compareScrollView->setWhatsThis(tr(kCompareViewHelp));
    grid->addWidget(compareScrollView, 0, 0, 1, 3);
    compareDisplay = compareScrollView->display();
    compareDisplay->setObjectName(QStringLiteral("compareDisplayWgt"));
    watchPageZoom(compareScrollView);

    const QString optionsHelp = tr(kCompareOptionsHelp);
    auto makeMenuButton = [&](const QString& text, int column) {
        auto* button = new QPushButton(text, page);
        button->setAutoDefault(false);
        button->setWhatsThis(optionsHelp);
        auto* menu = new KvIdMenu(button);
        button->setMenu(menu);
        grid->addWidget(button, 1, column);
        return menu;
    };

    compareMenu0 = makeMenuButton(tr("Select Image"), 0);
    connect(compareMenu0, &QMenu::aboutToShow, this, &KvEditTextureDlg::compareMenu0Build);
    connect(compareMenu0, &KvIdMenu::activated, this, &KvEditTextureDlg::compareMenu0Changed);

    compareTypeMenu = makeMenuButton(tr("CompareType"), 1);
    compareTypeMenu->insertItem(QStringLiteral("Horizontal Wipe"), KvCompareHorizontalWipe);
    compareTypeMenu->insertItem(QStringLiteral("Vertical Wipe"), KvCompareVerticalWipe);
    compareTypeMenu->insertItem(QStringLiteral("Toggle"), KvCompareToggle);
    compareTypeMenu->insertItem(QStringLiteral("Opacity"), KvCompareOpacity);
    connect(compareTypeMenu, &KvIdMenu::activated, this, &KvEditTextureDlg::compareTypeChanged);
    state.compareType = KvCompareHorizontalWipe;
    KvIdMenu::ownerButton(compareTypeMenu)->setText(compareTypeMenu->text(KvCompareHorizontalWipe));

    compareMenu1 = makeMenuButton(tr("Select Image"), 2);
    connect(compareMenu1, &QMenu::aboutToShow, this, &KvEditTextureDlg::compareMenu1Build);
    connect(compareMenu1, &KvIdMenu::activated, this, &KvEditTextureDlg::compareMenu1Changed);

    comparePercentSlider = createPercentSlider(page, KvFloatRange{0.0f, 1.0f, 0.5f});
    comparePercentSlider->setFixedHeight(customMetric(this, 1));
    comparePercentSlider->setWhatsThis(tr(kPercentHelp));
    connect(comparePercentSlider, &KvFloatSlider::valueChanged, this,
            &KvEditTextureDlg::compareSliderChanged);
    grid->addWidget(comparePercentSlider, 2, 0, 1, 3);

    compareToggleButton = new QPushButton(tr("Viewing Left Image"), page);
    compareToggleButton->setAutoDefault(false);
    compareToggleButton->setWhatsThis(tr(kToggleHelp));
    connect(compareToggleButton, &QPushButton::clicked, this,
            &KvEditTextureDlg::compareToggleClicked);
    grid->addWidget(compareToggleButton, 3, 0, 1, 3);
    compareToggleButton->hide();
    return page;
}

void KvEditTextureDlg::refreshCompare(float oldZoom)
{
    if (!compareDisplay || !compareScrollView)
        return;
    // With nothing chosen the view keeps its last picture, and its size.
    if (!state.compareImage0 && !state.compareImage1)
        return;
    const float split = comparePercentSlider ? comparePercentSlider->getValue() : 0.5f;
    const QImage canvas = composeCompareCanvas(state.compareImage0, state.compareImage1,
                                               state.compareType, state.compareToggle, split);
    showOnPage(compareScrollView, canvas, state.compareZoom, oldZoom);
}

void KvEditTextureDlg::buildCompareMenu(KvIdMenu* menu)
{
    state.compareAlbumBase = kCompareAlbumBase;
    if (!menu)
        return;
    menu->clear();
    menu->insertItem(QStringLiteral("Primary"), 0);
    menu->insertItem(QStringLiteral("Secondary"), 1);
    menu->insertItem(QStringLiteral("Result"), 2);
    menu->insertSeparator();
    fillAlbumMenu(menu, state.compareAlbumBase);
}

void KvEditTextureDlg::compareMenu0Build()
{
    buildCompareMenu(compareMenu0);
}

void KvEditTextureDlg::compareMenu1Build()
{
    buildCompareMenu(compareMenu1);
}

void KvEditTextureDlg::setCompareChoice(int side, int menuId)
{
    KvIdMenu* menu = side == 0 ? compareMenu0 : compareMenu1;
    if (QAbstractButton* button = KvIdMenu::ownerButton(menu))
        button->setText(menu->text(menuId));
    // Drop an owned album copy first, so choosing the same entry reads it anew.
    state.setCompareImage(side, nullptr, false);
    QImage* image = nullptr;
    bool owned = false;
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
    const auto* menu = qobject_cast<const KvIdMenu*>(sender());
    if (QAbstractButton* button = KvIdMenu::ownerButton(menu))
        button->setText(menu->text(menuId));
    state.compareType = menuId;
    const bool toggle = menuId == KvCompareToggle;
    if (comparePercentSlider)
        comparePercentSlider->setVisible(!toggle);
    if (compareToggleButton)
        compareToggleButton->setVisible(toggle);
    refreshCompare(state.compareZoom);
}

void KvEditTextureDlg::compareSliderChanged(float)
{
    refreshCompare(state.compareZoom);
}

void KvEditTextureDlg::setToggleText(bool right)
{
    if (compareToggleButton)
        compareToggleButton->setText(right ? tr("Viewing Right Image") : tr("Viewing Left Image"));
}

void KvEditTextureDlg::compareToggleChanged(bool isOn)
{
    setToggleText(isOn);
    refreshCompare(state.compareZoom);
}

void KvEditTextureDlg::compareToggleClicked()
{
    state.compareToggle = state.compareToggle == 1 ? 0 : 1;
    setToggleText(state.compareToggle == 1);
    refreshCompare(state.compareZoom);
}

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

void KvEditTextureDlg::resetAlbumCompareSelectors()
{
    for (int side = 0; side < 2; ++side) {
        int& choice = side == 0 ? state.compareChoice0 : state.compareChoice1;
        if (choice < kCompareAlbumBase)
            continue;
        choice = -1;
        state.setCompareImage(side, nullptr, false);
        if (QAbstractButton* button = KvIdMenu::ownerButton(side == 0 ? compareMenu0
                                                                      : compareMenu1))
            button->setText(tr("Select Image"));
    }
    refreshCompare(state.compareZoom);
}
