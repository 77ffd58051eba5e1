// The blend panel of the image-source panel: how the Primary and Secondary
// images are combined into the result, and where the Secondary is placed.
#include "editor/edittexturedlg.h"

#include "editor/elidedmenubutton.h"
#include "editor/idmenu.h"
#include "imaging/pixel.h"
#include "kvcore/kvfloatslider.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QPushButton* makeMenuButton(QWidget* parent, const QString& whatsThis, KvChoiceTable choices,
                            KvIdMenu*& menu)
{
    auto* button = new KvElidedMenuButton(parent);
    button->setAutoDefault(false);
    button->setWhatsThis(whatsThis);
    menu = new KvIdMenu(button);
    menu->insertChoices(choices);
    button->setMenu(menu);
    return button;
}

} // namespace

QWidget* KvEditTextureDlg::buildBlendPanel(QWidget* parent)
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

    auto* container = new QWidget(parent);
    container->setObjectName(QStringLiteral("KvBlendWidget"));
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    container->setWhatsThis(typeWhatsThis);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(3);
    layout->setAlignment(Qt::AlignTop);

    auto* box = new QGroupBox(QStringLiteral("Blend Options"), container);
    box->setObjectName(QStringLiteral("KvBlendWidgetGB"));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    box->setAlignment(Qt::AlignHCenter);
    box->setFixedHeight(180);
    box->setWhatsThis(optionsWhatsThis);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(5, 5, 5, 5);
    boxLayout->setSpacing(5);
    auto* grid = new QGridLayout();
    boxLayout->addLayout(grid);

    auto* typeLabel = new QLabel(QStringLiteral("Type:"), box);
    typeLabel->setWhatsThis(typeWhatsThis);
    grid->addWidget(typeLabel, 0, 0);
    QPushButton* typeButton = makeMenuButton(box, typeWhatsThis, kBlendTypeChoices, blendTypeMenu);
    typeButton->setFixedWidth(90);
    typeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(blendTypeMenu, &KvIdMenu::activated, this,
            qOverload<int>(&KvEditTextureDlg::blendTypeChanged));
    grid->addWidget(typeButton, 0, 1);
    const KvBlendSettings defaults;
    typeButton->setText(blendTypeMenu->text(defaults.type));
    blendTypeChanged(defaults.type);

    blendStrengthSlider = createPercentSlider(box, KvBlendSettings::strengthRange,
                                              state.blend.strength);
    blendStrengthSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    blendStrengthSlider->setSensitivity(0.01f);
    blendStrengthSlider->setLabel(QStringLiteral("Strength:"));
    blendStrengthSlider->setShowLabel(true);
    blendStrengthSlider->setTextEditable(true);
    connect(blendStrengthSlider, &KvFloatSlider::valueChanged, this,
            &KvEditTextureDlg::blendStrengthChanged);
    blendStrengthSlider->setWhatsThis(strengthWhatsThis);
    grid->addWidget(blendStrengthSlider, 1, 0, 2, 2);

    startEndWidget = new QWidget(box);
    auto* startEndGrid = new QGridLayout(startEndWidget);
    startEndGrid->setContentsMargins(0, 0, 0, 0);
    auto* startLabel = new QLabel(QStringLiteral("Start:"), startEndWidget);
    blendStartSlider = createPercentSlider(startEndWidget, KvBlendSettings::startRange,
                                           state.blend.start);
    auto* endLabel = new QLabel(QStringLiteral("End:"), startEndWidget);
    blendEndSlider = createPercentSlider(startEndWidget, KvBlendSettings::endRange,
                                         state.blend.end);
    for (QWidget* w : {static_cast<QWidget*>(startLabel), static_cast<QWidget*>(blendStartSlider),
                       static_cast<QWidget*>(endLabel), static_cast<QWidget*>(blendEndSlider)})
        w->setWhatsThis(startEndWhatsThis);
    blendStartSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    blendEndSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(blendStartSlider, &KvFloatSlider::valueChanged, this,
            &KvEditTextureDlg::blendMinChanged);
    connect(blendEndSlider, &KvFloatSlider::valueChanged, this, &KvEditTextureDlg::blendMaxChanged);
    startEndGrid->addWidget(startLabel, 0, 0);
    startEndGrid->addWidget(blendStartSlider, 0, 1);
    startEndGrid->addWidget(endLabel, 1, 0);
    startEndGrid->addWidget(blendEndSlider, 1, 1);
    grid->addWidget(startEndWidget, 3, 0, 2, 2);

    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 5, 0, 1,
                  2);
    grid->addWidget(buildAlignmentButtons(box), 6, 0, 2, 2);

    layout->addWidget(box);
    // Now that the Start and End sliders exist, None hides them.
    blendTypeChanged(defaults.type);
    return container;
}

QWidget* KvEditTextureDlg::buildAlignmentButtons(QWidget* parent)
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

    QPushButton* vertical = makeMenuButton(container, whatsThis, kBlendAlignVChoices,
                                           blendAlignVMenu);
    connect(blendAlignVMenu, &KvIdMenu::activated, this, &KvEditTextureDlg::blendAlignChangedV);
    const KvBlendSettings defaults;
    state.blend.alignV = defaults.alignV;
    vertical->setText(blendAlignVMenu->text(defaults.alignV));
    layout->addWidget(vertical);

    QPushButton* horizontal = makeMenuButton(container, whatsThis, kBlendAlignHChoices,
                                             blendAlignHMenu);
    connect(blendAlignHMenu, &KvIdMenu::activated, this, &KvEditTextureDlg::blendAlignChangedH);
    state.blend.alignH = defaults.alignH;
    horizontal->setText(blendAlignHMenu->text(defaults.alignH));
    layout->addWidget(horizontal);
    return container;
}

void KvEditTextureDlg::showChosenItemOnButton(int id)
{
    const KvUpdateSuppressor suppress(state);
    // Only a menu's own choice names its button; a direct call changes no text.
    if (auto* menu = qobject_cast<KvIdMenu*>(sender())) {
        if (QAbstractButton* button = KvIdMenu::ownerButton(menu))
            button->setText(menu->text(id));
    }
}

bool KvEditTextureDlg::readSenderValue(double& value) const
{
    const QObject* source = sender();
    if (!source)
        return false;
    if (const auto* slider = qobject_cast<const KvFloatSlider*>(source)) {
        value = slider->getValue();
        return true;
    }
    // Any other sender offers its current value as the Qt property "value",
    // as the toolkit's own sliders and spin boxes do.
    bool ok = false;
    value = source->property("value").toDouble(&ok);
    return ok;
}

void KvEditTextureDlg::blendTypeChanged()
{
    double value = 0.0;
    if (readSenderValue(value))
        blendTypeChanged(truncToInt(value));
}

void KvEditTextureDlg::blendTypeChanged(int menuId)
{
    showChosenItemOnButton(menuId);
    state.blend.type = menuId;
    if (startEndWidget)
        startEndWidget->setVisible(blendUsesRamp(menuId));
    refreshActiveLayer();
}

void KvEditTextureDlg::blendStrengthChanged(float blendStrength)
{
    state.blend.strength = blendStrength;
    refreshActiveLayer();
}

void KvEditTextureDlg::setBackCrossedEdge(float& edge, float other)
{
    const KvUpdateSuppressor suppress(state);
    edge = other;
    if (auto* slider = qobject_cast<KvFloatSlider*>(sender()))
        slider->setValue(other);
}

void KvEditTextureDlg::blendMinChanged(float blendStrength)
{
    state.blend.start = blendStrength;
    // Start never passes End: the slider that moved goes back.
    if (blendStrength > state.blend.end)
        setBackCrossedEdge(state.blend.start, state.blend.end);
    refreshActiveLayer();
}

void KvEditTextureDlg::blendMaxChanged(float blendStrength)
{
    state.blend.end = blendStrength;
    if (state.blend.start > blendStrength)
        setBackCrossedEdge(state.blend.end, state.blend.start);
    refreshActiveLayer();
}

void KvEditTextureDlg::blendPropStrengthChanged()
{
    double value = 0.0;
    if (!readSenderValue(value))
        return;
    state.blend.strength = float(value);
    refreshActiveLayer();
}

void KvEditTextureDlg::blendAlignChangedH(int choice)
{
    showChosenItemOnButton(choice);
    state.blend.alignH = choice;
    refreshActiveLayer();
}

void KvEditTextureDlg::blendAlignChangedV(int choice)
{
    showChosenItemOnButton(choice);
    state.blend.alignV = choice;
    refreshActiveLayer();
}
