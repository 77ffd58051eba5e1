// KvComparePanel: the Compare page's controls.
#include "editor/comparepanel.h"

#include "editor/gainslider.h"
#include "editor/idmenu.h"
#include "editor/inspectline.h"
#include "editor/layerresultview.h"
#include "editor/settingslider.h"
#include "imaging/comparecanvas.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvimagewgt.h"
#include "kvcore/kvintslider.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Builds the Compare page's controls and turns their input into signals; it composes no picture
// and does not store which images are chosen. The constructor lays out the view, three menu
// buttons, three sliders sharing one grid cell, the toggle and two text lines. The owner fills the
// image menus when they are about to open, answers choices through showChoice, showType and
// showToggleSide, and reads split, gain and threshold when it draws. The help texts here are only
// marked for translation; dlgTr looks them up when the page is built.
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

const char* const kGainHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Gain:</b><br>Multiplies the difference of the two images, so that small differences "
    "show.");
const char* const kThresholdHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Threshold:</b><br>Pixels whose largest channel difference is above the threshold are "
    "marked; the others show the first image at half brightness.");

// The split slider: from one side to the other, starting half way.
const KvFloatRange kSplitRange{0.0f, 1.0f, 0.5f};

// The Difference types' own settings: the gain from x1 to x64 in powers of
// two, starting at x1; the threshold on a channel's 0 to 255, starting at 0
// (every difference marked).
const int kGainMaxExponent = 6;
const struct
{
    int min;
    int max;
    int def;
} kThresholdRange{0, 255, 0};

// The context must equal the one in the QT_TRANSLATE_NOOP marks above; under another one the
// lookup would fail and return the English text.
QString dlgTr(const char* text)
{
    return QCoreApplication::translate("KvEditTextureDlg", text);
}

// The id must already be in the menu, as the button takes its text from there.
void nameChoice(KvIdMenu* menu, int id)
{
    if (QAbstractButton* button = KvIdMenu::ownerButton(menu))
        button->setText(menu->text(id));
}

} // namespace

// sliderHeight goes to all three sliders, so the row keeps its height when one replaces another.
KvComparePanel::KvComparePanel(QWidget* parent, int compareType, int sliderHeight) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvWgtView"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("CompareTabLayout"));
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);

    m_view = new KvLayerResultView(this, QStringLiteral("compareScrollView"));
    m_view->setWhatsThis(dlgTr(kCompareViewHelp));
    grid->addWidget(m_view, 0, 0, 1, 3);
    m_view->display()->setObjectName(QStringLiteral("compareDisplayWgt"));

    const QString optionsHelp = dlgTr(kCompareOptionsHelp);
    // Captures by reference, which is fine only because it is called within the constructor. The
    // menu is a child of its button and the button of the panel, so Qt deletes them together.
    auto makeMenuButton = [&](const QString& text, int column) {
        auto* button = new QPushButton(text, this);
        // Keeps the Enter key in the surrounding dialog from pressing this button.
        button->setAutoDefault(false);
        button->setWhatsThis(optionsHelp);
        auto* menu = new KvIdMenu(button);
        button->setMenu(menu);
        grid->addWidget(button, 1, column);
        return menu;
    };
    // The inner lambdas outlive the constructor, so they hold the side by value. Side 0 is the
    // left menu, 1 the right one.
    const auto watchImageMenu = [this](KvIdMenu* menu, int side) {
        // Emitted before the menu appears, which gives the owner the chance to fill it in time.
        connect(menu, &QMenu::aboutToShow, this, [this, side] { emit menuAboutToShow(side); });
        connect(menu, &KvIdMenu::activated, this,
                [this, side](int id) { emit imageChosen(side, id); });
    };

    // Starts without items; the owner supplies them on menuAboutToShow.
    m_menu0 = makeMenuButton(dlgTr("Select Image"), 0);
    watchImageMenu(m_menu0, 0);

    m_typeMenu = makeMenuButton(dlgTr("CompareType"), 1);
    // The item ids are the compare types themselves, so an activated id can be sent on as the type
    // without a table. The order here is free and sets only the order in the menu.
    m_typeMenu->insertItem(QStringLiteral("Horizontal Wipe"), KvCompareHorizontalWipe);
    m_typeMenu->insertItem(QStringLiteral("Vertical Wipe"), KvCompareVerticalWipe);
    m_typeMenu->insertItem(QStringLiteral("Toggle"), KvCompareToggle);
    m_typeMenu->insertItem(QStringLiteral("Opacity"), KvCompareOpacity);
    m_typeMenu->insertItem(QStringLiteral("Difference"), KvCompareDifference);
    m_typeMenu->insertItem(QStringLiteral("Difference Highlight"), KvCompareHighlight);
    // The button is named first, so receivers of typeChosen find it up to date and need not rename
    // it.
    connect(m_typeMenu, &KvIdMenu::activated, this, [this](int id) {
        nameChoice(m_typeMenu, id);
        emit typeChosen(id);
    });
    // Has to follow the insertItem calls, since the text is looked up by id.
    nameChoice(m_typeMenu, compareType);

    m_menu1 = makeMenuButton(dlgTr("Select Image"), 2);
    watchImageMenu(m_menu1, 1);

    m_slider = createSettingSlider(this, kSplitRange);
    m_slider->setFixedHeight(sliderHeight);
    m_slider->setWhatsThis(dlgTr(kPercentHelp));
    connect(m_slider, &KvFloatSlider::valueChanged, this, &KvComparePanel::splitChanged);
    grid->addWidget(m_slider, 2, 0, 1, 3);

    // In the slider's place for the Difference types.
    m_gain = new KvGainSlider(this, kGainMaxExponent);
    m_gain->setObjectName(QStringLiteral("compareGainSlider"));
    m_gain->setLabel(dlgTr("Gain"));
    m_gain->setFixedHeight(sliderHeight);
    m_gain->setWhatsThis(dlgTr(kGainHelp));
    connect(m_gain, &KvIntSlider::valueChanged, this, &KvComparePanel::differenceSettingChanged);
    // Same cell as the split slider and the threshold; showType keeps at most one of the three
    // visible, so they never overlap.
    grid->addWidget(m_gain, 2, 0, 1, 3);
    m_threshold = new KvIntSlider(this, dlgTr("Threshold"));
    m_threshold->setObjectName(QStringLiteral("compareThresholdSlider"));
    m_threshold->setMinMax(kThresholdRange.min, kThresholdRange.max);
    m_threshold->setValue(kThresholdRange.def);
    m_threshold->setClamped(true);
    m_threshold->setTextEditable(true);
    m_threshold->setFixedHeight(sliderHeight);
    m_threshold->setWhatsThis(dlgTr(kThresholdHelp));
    connect(m_threshold, &KvIntSlider::valueChanged, this,
            &KvComparePanel::differenceSettingChanged);
    grid->addWidget(m_threshold, 2, 0, 1, 3);

    // This text fits the left side, with no image name yet; showToggleSide replaces it.
    m_toggle = new QPushButton(dlgTr("Viewing Left Image"), this);
    m_toggle->setAutoDefault(false);
    m_toggle->setWhatsThis(dlgTr(kToggleHelp));
    connect(m_toggle, &QPushButton::clicked, this, &KvComparePanel::toggleClicked);
    grid->addWidget(m_toggle, 3, 0, 1, 3);

    m_figures = makeInspectLine(this, QStringLiteral("compareFiguresLine"));
    grid->addWidget(m_figures, 4, 0, 1, 3);
    // Hidden at first and not handled by showType: the owner shows it together with the figures it
    // writes.
    m_figures->hide();
    m_probe = makeInspectLine(this, QStringLiteral("compareProbeLine"));
    grid->addWidget(m_probe, 5, 0, 1, 3);
    // Comes last because showType uses the sliders and the toggle, which must all exist by then.
    showType(compareType);
}

KvImageWgt* KvComparePanel::display() const
{
    return m_view->display();
}

// Hiding a control leaves its value alone. The split slider is the fallback: it shows for any type
// other than Toggle, Difference and Highlight, so for both wipes and Opacity. Toggle shows no
// slider.
void KvComparePanel::showType(int type)
{
    const bool toggle = type == KvCompareToggle;
    const bool difference = type == KvCompareDifference;
    const bool highlight = type == KvCompareHighlight;
    m_slider->setVisible(!toggle && !difference && !highlight);
    m_gain->setVisible(difference);
    m_threshold->setVisible(highlight);
    m_toggle->setVisible(toggle);
}

// For an id of 0 or more the menu must still hold that item, so call this before the menu is
// cleared or refilled.
void KvComparePanel::showChoice(int side, int id)
{
    KvIdMenu* m = menu(side);
    if (QAbstractButton* button = KvIdMenu::ownerButton(m))
        button->setText(id < 0 ? dlgTr("Select Image") : m->text(id));
}

void KvComparePanel::showToggleSide(bool right, const QString& name)
{
    const QString side = right ? dlgTr("Viewing Right Image") : dlgTr("Viewing Left Image");
    // With a name the text reads "Viewing Right Image: Primary". Both parts go into one arg call,
    // which fills them in a single pass, so a "%1" inside an image's name is left as it is.
    m_toggle->setText(name.isEmpty() ? side : QStringLiteral("%1: %2").arg(side, name));
}

// Read from the slider on each call, so there is no second copy of the split to keep in step.
float KvComparePanel::split() const
{
    return m_slider->getValue();
}

int KvComparePanel::gain() const
{
    return m_gain->gain();
}

int KvComparePanel::threshold() const
{
    return m_threshold->getValue();
}
