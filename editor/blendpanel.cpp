// KvBlendPanel: the Blend panel's controls.
#include "editor/blendpanel.h"

#include "editing/choicetables.h"
#include "editor/elidedmenubutton.h"
#include "editor/idmenu.h"
#include "editor/settingslider.h"
#include "kvcore/kvfloatslider.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// A push button that opens a menu of ids; the menu's parent is the button,
// so a choice can write its text onto it.
QPushButton* makeMenuButton(QWidget* parent, const QString& whatsThis, KvChoiceTable choices,
                            KvIdMenu*& menu)
{
    // The button comes back without text, because only the caller knows the current setting. The
    // menu is handed out through the reference, so the caller can look up that text and connect to
    // the choices.
    auto* button = new KvElidedMenuButton(parent);
    // An auto-default button in a dialog would answer the Enter key and open its menu.
    button->setAutoDefault(false);
    button->setWhatsThis(whatsThis);
    menu = new KvIdMenu(button);
    menu->insertChoices(choices);
    button->setMenu(menu);
    return button;
}

// The menu's own choice names its button.
void nameChoice(KvIdMenu* menu, int id)
{
    // Setting the text sends no choice signal, so showSettings can use this without a setting
    // being reported as chosen. A menu without an owner button is skipped.
    if (QAbstractButton* button = KvIdMenu::ownerButton(menu))
        button->setText(menu->text(id));
}

} // namespace

// The settings are read once to fill the controls and are not kept; later values have to come
// through showSettings. The panel changes no setting itself, it only sends signals.
KvBlendPanel::KvBlendPanel(QWidget* parent, const KvBlendSettings& settings) : QWidget(parent)
{
    const QString optionsWhatsThis = tr("<b>Blend Options:</b><br>Select the desired Blend type "
                                        "from the drop menu, and options and sliders "
                                        "will be displayed depending on the type selected.");
    const QString typeWhatsThis = tr("<b>Blend Type:</b><br>Several types of Blends are available. "
                                     "Use the drop menu to select the type "
                                     "of blend you would like to  apply.");
    const QString strengthWhatsThis = tr("<b>Strength:</b><br>Adjust the slider to determine how "
                                         "strongly the blend will be applied.");
    const QString startEndWhatsThis = tr(
        "<b>Start and End:</b><br>For Horizontal and Vertical blends, these sliders adjust the "
        "starting and "
        "ending positions where the blend will occur. Below the Start value, the Primary image "
        "will be "
        "displayed, and above the End value the Secondary image will be used.<br><br>The blend "
        "will occur "
        "between the two settings, so wider settings will produce wide, smooth blend areas, while "
        "adjusting "
        "the values closer togeather will produce shorter, sharper blend areas.");

    setObjectName(QStringLiteral("KvBlendWidget"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWhatsThis(typeWhatsThis);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(3);
    layout->setAlignment(Qt::AlignTop);

    auto* box = new QGroupBox(QStringLiteral("Blend Options"), this);
    box->setObjectName(QStringLiteral("KvBlendWidgetGB"));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    box->setAlignment(Qt::AlignHCenter);
    // The height is the same whether Start and End are shown or hidden, so a change of type does
    // not resize the panel.
    box->setFixedHeight(180);
    box->setWhatsThis(optionsWhatsThis);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(5, 5, 5, 5);
    boxLayout->setSpacing(5);
    // Grid rows: type in 0, strength in 1 and 2, the ramp in 3 and 4, a stretching spacer in 5,
    // the alignment buttons in 6 and 7.
    auto* grid = new QGridLayout();
    boxLayout->addLayout(grid);

    auto* typeLabel = new QLabel(QStringLiteral("Type:"), box);
    typeLabel->setWhatsThis(typeWhatsThis);
    grid->addWidget(typeLabel, 0, 0);
    QPushButton* typeButton = makeMenuButton(box, typeWhatsThis, kBlendTypeChoices, m_typeMenu);
    typeButton->setFixedWidth(90);
    typeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button is named before the signal goes out, so a listener finds the new text in place.
    // KvBlendController relies on this and does not set the text again for choices that come from
    // the panel.
    connect(m_typeMenu, &KvIdMenu::activated, this, [this](int id) {
        nameChoice(m_typeMenu, id);
        emit typeChosen(id);
    });
    grid->addWidget(typeButton, 0, 1);
    // The text is looked up in the menu by id, so this has to follow makeMenuButton, which fills
    // the menu.
    typeButton->setText(m_typeMenu->text(settings.type));

    m_strengthSlider = createSettingSlider(box, KvBlendSettings::strengthRange, settings.strength);
    m_strengthSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_strengthSlider->setSensitivity(0.01f);
    m_strengthSlider->setLabel(QStringLiteral("Strength:"));
    m_strengthSlider->setShowLabel(true);
    m_strengthSlider->setTextEditable(true);
    // Connected after the slider was created with its value, so the starting strength is not
    // reported as a change. Start and End below follow the same order.
    connect(m_strengthSlider, &KvFloatSlider::valueChanged, this, &KvBlendPanel::strengthChanged);
    m_strengthSlider->setWhatsThis(strengthWhatsThis);
    grid->addWidget(m_strengthSlider, 1, 0, 2, 2);

    // Labels and sliders of the ramp share one container, so showRamp can hide or show all four
    // with a single call.
    m_rampWidget = new QWidget(box);
    auto* startEndGrid = new QGridLayout(m_rampWidget);
    startEndGrid->setContentsMargins(0, 0, 0, 0);
    auto* startLabel = new QLabel(QStringLiteral("Start:"), m_rampWidget);
    m_startSlider = createSettingSlider(m_rampWidget, KvBlendSettings::startRange, settings.start);
    auto* endLabel = new QLabel(QStringLiteral("End:"), m_rampWidget);
    m_endSlider = createSettingSlider(m_rampWidget, KvBlendSettings::endRange, settings.end);
    // The casts give the braced list one element type; a range-based for cannot deduce it from a
    // mix of label and slider pointers.
    for (QWidget* w : {static_cast<QWidget*>(startLabel), static_cast<QWidget*>(m_startSlider),
                       static_cast<QWidget*>(endLabel), static_cast<QWidget*>(m_endSlider)})
        w->setWhatsThis(startEndWhatsThis);
    m_startSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_endSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_startSlider, &KvFloatSlider::valueChanged, this, &KvBlendPanel::startChanged);
    connect(m_endSlider, &KvFloatSlider::valueChanged, this, &KvBlendPanel::endChanged);
    startEndGrid->addWidget(startLabel, 0, 0);
    startEndGrid->addWidget(m_startSlider, 0, 1);
    startEndGrid->addWidget(endLabel, 1, 0);
    startEndGrid->addWidget(m_endSlider, 1, 1);
    grid->addWidget(m_rampWidget, 3, 0, 2, 2);

    // The spacer takes up the height that a hidden ramp leaves free, which keeps the alignment
    // buttons at the bottom of the box.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 5, 0, 1,
                  2);
    grid->addWidget(buildAlignmentButtons(box, settings), 6, 0, 2, 2);

    layout->addWidget(box);
    // Needs the ramp container, so it comes after the container is built. It makes the first
    // display match the type passed in.
    showRamp(blendUsesRamp(settings.type));
}

// Stacks the vertical choice above the horizontal one, under one shared help text. It fills
// m_alignVMenu and m_alignHMenu, which showSettings uses, so the constructor has to call it before
// any settings are shown.
QWidget* KvBlendPanel::buildAlignmentButtons(QWidget* parent, const KvBlendSettings& settings)
{
    const QString whatsThis = tr("<b>Alignment Options:</b><br>This option is only relevant if you "
                                 "are using source images with "
                                 "different dimensions.<br><br> Select the desired alignment "
                                 "option and the secondary image will be "
                                 "placed according to that setting.<br><br>The Fit option will "
                                 "stretch (or shrink) the Secondary "
                                 "image to match that of the Primary image.");
    auto* container = new QWidget(parent);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    QPushButton* vertical = makeMenuButton(container, whatsThis, kBlendAlignVChoices, m_alignVMenu);
    // As with the type menu, the button gets its text first and the signal follows.
    connect(m_alignVMenu, &KvIdMenu::activated, this, [this](int id) {
        nameChoice(m_alignVMenu, id);
        emit alignVChosen(id);
    });
    vertical->setText(m_alignVMenu->text(settings.alignV));
    layout->addWidget(vertical);

    QPushButton* horizontal = makeMenuButton(container, whatsThis, kBlendAlignHChoices,
                                             m_alignHMenu);
    connect(m_alignHMenu, &KvIdMenu::activated, this, [this](int id) {
        nameChoice(m_alignHMenu, id);
        emit alignHChosen(id);
    });
    horizontal->setText(m_alignHMenu->text(settings.alignH));
    layout->addWidget(horizontal);
    return container;
}

// The menus change silently, but the sliders may report each new value while this runs. The
// settings passed in should therefore not be the object that the listeners write to, or a later
// line could read a value altered by an earlier one; KvBlendController::syncControls passes a
// copy.
void KvBlendPanel::showSettings(const KvBlendSettings& settings)
{
    nameChoice(m_typeMenu, settings.type);
    showRamp(blendUsesRamp(settings.type));
    m_strengthSlider->setValue(settings.strength);
    m_startSlider->setValue(settings.start);
    m_endSlider->setValue(settings.end);
    nameChoice(m_alignHMenu, settings.alignH);
    nameChoice(m_alignVMenu, settings.alignV);
}

// Hiding leaves the sliders' values alone, so a return to a ramp type shows the same Start and End
// again.
void KvBlendPanel::showRamp(bool shown)
{
    m_rampWidget->setVisible(shown);
}

// Used when one edge has crossed the other. The slider's report runs through startChanged or
// endChanged like a user's move, so the caller has to be ready for it.
void KvBlendPanel::showEdge(bool start, float value)
{
    (start ? m_startSlider : m_endSlider)->setValue(value);
}
