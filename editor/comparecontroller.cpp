// KvCompareController: the Compare page's choices and its picture.
#include "editor/comparecontroller.h"

#include "editing/editlayer.h"
#include "editor/albumstripcontroller.h"
#include "editor/comparepanel.h"
#include "editor/editorsession.h"
#include "editor/idmenu.h"
#include "editor/layerresultview.h"
#include "editor/probetext.h"
#include "imaging/comparecanvas.h"
#include "imaging/imagediff.h"
#include "imaging/pixel.h"
#include "kvcore/kvfloatslider.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

namespace {

// Menu id of the first album entry in the two image menus.
const int kCompareAlbumBase = 3;

// The lines keep the editor's translation context.
QString dlgTr(const char* text)
{
    return QCoreApplication::translate("KvEditTextureDlg", text);
}

} // namespace

// The session and the album are held by reference, so both must outlive the controller.
KvCompareController::KvCompareController(KvEditorSession& session, KvAlbumStripController& album)
    : m_session(session), m_album(album)
{
    connect(&session, &KvEditorSession::layersSwapped, this, &KvCompareController::followSwap);
    connect(&album, &KvAlbumStripController::entriesChanged, this,
            &KvCompareController::resetAlbumSelectors);
}

// Call this before expecting any picture: until it has run m_panel is null, and refresh returns
// early while the setters only update the state.
KvComparePanel* KvCompareController::buildPage(QWidget* parent, int sliderHeight)
{
    // Set before the panel is built, because its constructor names the type button and picks the
    // visible controls from this value.
    m_session.state.compareType = KvCompareHorizontalWipe;
    m_panel = new KvComparePanel(parent, m_session.state.compareType, sliderHeight);
    connect(m_panel, &KvComparePanel::menuAboutToShow, this, &KvCompareController::rebuildMenu);
    connect(m_panel, &KvComparePanel::imageChosen, this, &KvCompareController::setChoice);
    // The panel is passed as the source, not its menu, since it has already written the choice on
    // the type button.
    connect(m_panel, &KvComparePanel::typeChosen, this,
            [this](int type) { setType(type, m_panel); });
    connect(m_panel, &KvComparePanel::splitChanged, this, &KvCompareController::splitChanged);
    connect(m_panel, &KvComparePanel::differenceSettingChanged, this,
            [this] { refresh(m_session.state.compareZoom); });
    connect(m_panel, &KvComparePanel::toggleClicked, this, &KvCompareController::toggleClicked);
    // The probe reads the chosen images from the session at the time of the call, so a new choice
    // needs no new registration.
    m_panel->view()->watchProbe(m_panel->probeLine(), this,
                                [this](const QPoint& pixel) { return probeAt(pixel); });
    // A drag in the view goes through the slider, which stays the one place refresh reads the
    // split from. With the slider as context, the connection ends when it is destroyed.
    connect(m_panel->view(), &KvImageView::splitDragged, m_panel->slider(),
            [this](float share) { m_panel->slider()->setValue(share); });
    return m_panel;
}

// Every change of choice, type, toggle or setting ends here. Callers that leave the zoom alone
// pass compareZoom itself as oldZoom.
void KvCompareController::refresh(float oldZoom)
{
    KvEditorState& state = m_session.state;
    if (!m_panel)
        return;
    // The toggle names what it shows, after a choice too.
    setToggleText(m_toggleTextRight);
    // With nothing chosen the view keeps its last picture, and its size.
    if (!state.compareImage0 && !state.compareImage1)
        return;
    // Read once and used for both the picture and the marker, so the marker's position comes from
    // the same split as the wipe.
    const float split = m_panel->split();
    const QImage canvas = composeCompareCanvas(state.compareImage0, state.compareImage1,
                                               state.compareType, state.compareToggle, split,
                                               m_panel->gain(), m_panel->threshold());
    m_panel->view()->showAt(canvas, state.compareZoom, oldZoom, state.fitRequest);
    refreshInspection(split);
}

void KvCompareController::splitChanged()
{
    refresh(m_session.state.compareZoom);
}

// Runs each time an image menu is about to open, so the album part is filled from the album's
// present entries. Ids 0 to 2 are fixed; album entries start at 3.
void KvCompareController::rebuildMenu(int side)
{
    m_session.state.compareAlbumBase = kCompareAlbumBase;
    KvIdMenu* menu = m_panel ? m_panel->menu(side) : nullptr;
    if (!menu)
        return;
    menu->clear();
    menu->insertItem(QStringLiteral("Primary"), 0);
    menu->insertItem(QStringLiteral("Secondary"), 1);
    menu->insertItem(QStringLiteral("Result"), 2);
    menu->insertSeparator();
    m_album.fillAlbumMenu(menu, m_session.state.compareAlbumBase);
}

// The selector's text, the image pointer and the stored choice id must change together:
// followSwap, resetAlbumSelectors and the labels go by the id, the drawing by the pointer.
void KvCompareController::setChoice(int side, int menuId)
{
    KvEditorState& state = m_session.state;
    if (m_panel)
        m_panel->showChoice(side, menuId);
    // Drop an owned album copy first, so choosing the same entry reads it anew.
    state.setCompareImage(side, nullptr, false);
    QImage* image = nullptr;
    bool owned = false;
    // Layers and result are live images that belong to the session's objects, so they are set as
    // not owned. An album entry is read for this side alone and handed over as owned.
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
        // Menu ids minus the base give the album index: id 5 reads entry 2.
        image = m_album.readImage(menuId - kCompareAlbumBase);
        owned = true;
        break;
    }
    state.setCompareImage(side, image, owned);
    (side == 0 ? state.compareChoice0 : state.compareChoice1) = menuId;
    refresh(state.compareZoom);
}

// Renames the type button only when the source is a menu, as with the A/B key; from the panel the
// cast gives null.
void KvCompareController::setType(int type, const QObject* source)
{
    const auto* menu = qobject_cast<const KvIdMenu*>(source);
    if (QAbstractButton* button = KvIdMenu::ownerButton(menu))
        button->setText(menu->text(type));
    m_session.state.compareType = type;
    if (m_panel)
        m_panel->showType(type);
    refresh(m_session.state.compareZoom);
}

// Keeps the side as well as showing it, so that refresh can write the text again when a new choice
// changes the image's name.
void KvCompareController::setToggleText(bool right)
{
    m_toggleTextRight = right;
    if (m_panel)
        m_panel->showToggleSide(right, chosenName(right ? 1 : 0));
}

// The first press from another type only switches to Toggle and leaves the side as it was; further
// presses flip it.
void KvCompareController::toggleKeyPressed()
{
    if (m_session.state.compareType != KvCompareToggle)
        setType(KvCompareToggle, m_panel ? m_panel->typeMenu() : nullptr);
    else
        toggleClicked();
}

// Updates the text but does not write compareToggle, which the picture is drawn from, so the
// caller must keep the two in step.
void KvCompareController::toggleChanged(bool isOn)
{
    setToggleText(isOn);
    refresh(m_session.state.compareZoom);
}

void KvCompareController::toggleClicked()
{
    int& toggle = m_session.state.compareToggle;
    // Any value other than 1 counts as the left image, so the first flip leads to 1.
    toggle = toggle == 1 ? 0 : 1;
    // Must come before refresh, which writes the button again from the remembered side and would
    // otherwise name the previous one.
    setToggleText(toggle == 1);
    refresh(m_session.state.compareZoom);
}

// A selector stands for a role, not for one layer: "Primary" stays chosen and now points to the
// layer that took that place. It must run after the swap, since it reads the layers from the
// state. Result and album choices keep their images.
void KvCompareController::followSwap()
{
    KvEditorState& state = m_session.state;
    for (int side = 0; side < 2; ++side) {
        const int choice = side == 0 ? state.compareChoice0 : state.compareChoice1;
        if (choice == 0)
            state.setCompareImage(side, state.primaryLayer->adjustedImage(), false);
        else if (choice == 1)
            state.setCompareImage(side, state.secondaryLayer->adjustedImage(), false);
    }
    refresh(state.compareZoom);
}

// Stored ids are positions in the album, so after a change they could mean another entry. With
// choices 1 and 4, side 0 keeps its layer while side 1 goes to -1, loses its image and shows
// "Select Image".
void KvCompareController::resetAlbumSelectors()
{
    KvEditorState& state = m_session.state;
    for (int side = 0; side < 2; ++side) {
        int& choice = side == 0 ? state.compareChoice0 : state.compareChoice1;
        if (choice < kCompareAlbumBase)
            continue;
        choice = -1;
        state.setCompareImage(side, nullptr, false);
        if (m_panel)
            m_panel->showChoice(side, -1);
    }
    // One redraw after both sides are settled.
    refresh(state.compareZoom);
}

// The name is read back from the selector's button, so showChoice must have run first. Without a
// choice the button holds its prompt, which is why chosenName tests the id before asking.
QString KvCompareController::choiceName(int side) const
{
    const QAbstractButton* button = m_panel ? KvIdMenu::ownerButton(m_panel->menu(side)) : nullptr;
    return button ? button->text() : QString();
}

QString KvCompareController::chosenName(int side) const
{
    const KvEditorState& state = m_session.state;
    return (side == 0 ? state.compareChoice0 : state.compareChoice1) < 0 ? QString()
                                                                         : choiceName(side);
}

QString KvCompareController::sideLabel(int side) const
{
    const KvEditorState& state = m_session.state;
    const int choice = side == 0 ? state.compareChoice0 : state.compareChoice1;
    const QString name = choiceName(side);
    if (choice < 0 || name.isEmpty())
        return QString();
    if (choice == 0 || choice == 1) {
        // A layer is its source until the first change runs its chain.
        const KvEditLayer* layer = choice == 0 ? state.primaryLayer.get()
                                               : state.secondaryLayer.get();
        return name + (layer->isShownAsLoaded() ? dlgTr(" (as loaded)") : dlgTr(" (adjusted)"));
    }
    // The result falls through both tests and gets its bare name.
    if (choice >= kCompareAlbumBase)
        return name + dlgTr(" (as captured)");
    return name;
}

// Goes by the layers' sources, as the images compared are already 8 bits deep. The result counts
// as deeper when either layer does.
bool KvCompareController::sideDeeperThan8Bits(int side) const
{
    const KvEditorState& state = m_session.state;
    const int choice = side == 0 ? state.compareChoice0 : state.compareChoice1;
    const bool primary = state.primaryLayer->sourceDeeperThan8Bits();
    const bool secondary = state.secondaryLayer->sourceDeeperThan8Bits();
    switch (choice) {
    case 0:
        return primary;
    case 1:
        return secondary;
    case 2:
        return primary || secondary;
    default:
        return false; // an album copy is compared as read
    }
}

QString KvCompareController::probeAt(const QPoint& pixel) const
{
    const KvEditorState& state = m_session.state;
    return compareProbeText(state.compareImage0, choiceName(0), state.compareImage1, choiceName(1),
                            pixel);
}

// Uses m_panel unchecked, so it may only be called behind refresh's test for it.
void KvCompareController::refreshInspection(float split)
{
    const KvEditorState& state = m_session.state;
    const QImage* image0 = state.compareImage0;
    const QImage* image1 = state.compareImage1;
    const bool both = image0 && image1;
    const int type = state.compareType;

    for (int side = 0; side < 2; ++side) {
        if (QAbstractButton* button = KvIdMenu::ownerButton(m_panel->menu(side)))
            button->setToolTip(sideLabel(side));
    }
    KvLayerResultView* view = m_panel->view();
    const bool wipe = type == KvCompareHorizontalWipe || type == KvCompareVerticalWipe;
    // The marker needs both images, as its place is worked out on their common canvas: 640 columns
    // and a split of 0.25 put it at column 160. In every other case an earlier marker is removed.
    if (both && wipe) {
        const bool across = type == KvCompareHorizontalWipe;
        const QSize canvas = diffPlacement(image0->size(), image1->size()).canvas;
        const int extent = across ? canvas.width() : canvas.height();
        view->setSplitMarker(across ? Qt::Horizontal : Qt::Vertical,
                             truncToInt(float(extent) * split), sideLabel(0), sideLabel(1));
    } else {
        view->clearSplitMarker();
    }

    QLabel* figures = m_panel->figuresLine();
    const bool difference = type == KvCompareDifference || type == KvCompareHighlight;
    // Visibility and tip are reset before the early returns, so a tip from an earlier comparison
    // cannot stay behind.
    figures->setVisible(difference);
    figures->setToolTip(QString());
    if (!difference)
        return;
    if (!both) {
        figures->setText(dlgTr("Choose two images to compare."));
        return;
    }
    const bool highlight = type == KvCompareHighlight;
    // Difference counts every deviation, so it compares with 0 whatever the hidden threshold
    // slider holds.
    const int threshold = highlight ? m_panel->threshold() : 0;
    KvImageDiff diff = diffImages(*image0, *image1, threshold);
    // The layers were converted to 8 bits when loaded.
    diff.deeperThan8Bits = diff.deeperThan8Bits || sideDeeperThan8Bits(0) || sideDeeperThan8Bits(1);
    if (diff.identical) {
        figures->setText(describeImageDiff(diff));
        return;
    }
    // The setting leads the line, as in "Threshold 12: " or "Gain ×4: ". Identical images have
    // returned above, where the setting would say nothing.
    const QString setting = highlight ? dlgTr("Threshold %1").arg(threshold)
                                      : dlgTr("Gain ×%1").arg(m_panel->gain());
    figures->setText(setting + QStringLiteral(": ") + describeImageDiff(diff));
    // The whole line, where the page is too narrow for it.
    figures->setToolTip(figures->text());
}
