// The Color and Brightness pages of the Render Editor: three colour factors
// read as RGB or HSV, and contrast, brightness and gamma.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editor/radiogroupbox.h"
#include "kvcore/kvfloatslider.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const adjustmentsWhatsThis = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Adjustments:</b><br>Drag the sliders to make adjustments to the settings.<br>");

// A page of the adjustment tab widget: a vertical layout with margin 5 and spacing 5.
QVBoxLayout* makePageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    return layout;
}

// One row of an "Adjustments" box: the label right-aligned, then its slider.
QLabel* addSliderRow(QGridLayout* grid, int row, const QString& text, KvFloatSlider* slider)
{
    auto* label = new QLabel(text, grid->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(slider, row, 1);
    return label;
}

void addPageSpacer(QVBoxLayout* layout)
{
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

} // namespace

QWidget* KvEditTextureDlg::buildColorTab(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("KvColorWidget"));
    QVBoxLayout* layout = makePageLayout(page);

    auto* typeBox = new KvRadioGroupBox(QStringLiteral("Color Display Type"), Qt::Horizontal, page);
    typeBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    typeBox->setWhatsThis(tr("<b>Color space:</b><br>"));
    const QString typeWhatsThis[] = {
        tr("<b>RGB:</b><br>Displays the color channels using Red, Green and Blue.<br>"),
        tr("<b>HSV:</b><br>Displays the color channels using Hue, Saturation and Value.<br>")};
    for (const KvChoice& choice : KvChoiceTable(kColorTypeChoices))
        typeBox->addButton(QString::fromLatin1(choice.menuText), choice.id,
                           typeWhatsThis[choice.id]);
    typeBox->selectId(KvColorSettings().type);
    colorTypeBox = typeBox;
    colorTypeGroup = typeBox->group();
    connect(colorTypeGroup, &QButtonGroup::idClicked, this,
            &KvEditTextureDlg::slotColorTypeChanged);
    layout->addWidget(typeBox);

    auto* box = new QGroupBox(QStringLiteral("Adjustments"), page);
    box->setWhatsThis(tr(adjustmentsWhatsThis));
    auto* grid = new QGridLayout(box);
    colorSlider1 = createPercentSlider(box, KvColorSettings::valueRange);
    colorSlider1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    colorLabel1 = addSliderRow(grid, 0, QStringLiteral("Hue"), colorSlider1);
    colorLabel1->setFixedWidth(50);
    colorSlider2 = createPercentSlider(box, KvColorSettings::valueRange);
    colorLabel2 = addSliderRow(grid, 1, QStringLiteral("Saturation"), colorSlider2);
    colorSlider3 = createPercentSlider(box, KvColorSettings::valueRange);
    colorLabel3 = addSliderRow(grid, 2, QStringLiteral("Value"), colorSlider3);
    connect(colorSlider1, &KvFloatSlider::valueChanged, this, &KvEditTextureDlg::slotColorChange1);
    connect(colorSlider2, &KvFloatSlider::valueChanged, this, &KvEditTextureDlg::slotColorChange2);
    connect(colorSlider3, &KvFloatSlider::valueChanged, this, &KvEditTextureDlg::slotColorChange3);
    layout->addWidget(box);

    // Labels follow the layer's colour type ("Red", "Green", "Blue" for a new editor).
    slotColorTypeChanged(activeEditLayer()->colorType());
    addPageSpacer(layout);
    return page;
}

QWidget* KvEditTextureDlg::buildBrightnessTab(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("KvBrightnessWidget"));
    QVBoxLayout* layout = makePageLayout(page);

    auto* box = new QGroupBox(QStringLiteral("Adjustments"), page);
    box->setWhatsThis(tr(adjustmentsWhatsThis));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(20, 20, 20, 20);
    contrastSlider = createPercentSlider(box, KvBrightSettings::valueRange);
    contrastSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addSliderRow(grid, 0, QStringLiteral("Contrast"), contrastSlider);
    brightnessSlider = createPercentSlider(box, KvBrightSettings::valueRange);
    addSliderRow(grid, 1, QStringLiteral("Brightness"), brightnessSlider);
    gammaSlider = createPercentSlider(box, KvBrightSettings::valueRange);
    addSliderRow(grid, 2, QStringLiteral("Gamma"), gammaSlider);
    connect(contrastSlider, &KvFloatSlider::valueChanged, this,
            &KvEditTextureDlg::slotBrightChange1);
    connect(brightnessSlider, &KvFloatSlider::valueChanged, this,
            &KvEditTextureDlg::slotBrightChange2);
    connect(gammaSlider, &KvFloatSlider::valueChanged, this, &KvEditTextureDlg::slotBrightChange3);
    layout->addWidget(box);

    addPageSpacer(layout);
    return page;
}

void KvEditTextureDlg::slotColorTypeChanged(int type)
{
    if (type != ColorHsv)
        type = ColorRgb;
    const bool hsv = type == ColorHsv;
    if (colorLabel1) {
        colorLabel1->setText(hsv ? QStringLiteral("Hue") : QStringLiteral("Red"));
        colorLabel2->setText(hsv ? QStringLiteral("Saturation") : QStringLiteral("Green"));
        colorLabel3->setText(hsv ? QStringLiteral("Value") : QStringLiteral("Blue"));
    }

    KvEditLayer* layer = activeEditLayer();
    // A new colour space starts neutral; the same one keeps its factors.
    const KvVec3 values = layer->colorType() == type ? layer->colorValues()
                                                     : KvVec3(1.0f, 1.0f, 1.0f);
    {
        const KvUpdateSuppressor suppress(state);
        layer->setColorType(type);
        layer->setColorValues(values[0], values[1], values[2]);
        if (colorSlider1) {
            colorSlider1->setValue(values[0]);
            colorSlider2->setValue(values[1]);
            colorSlider3->setValue(values[2]);
        }
    }
    refreshActiveLayer();
}

void KvEditTextureDlg::setColorComponent(int index, float value)
{
    KvEditLayer* layer = activeEditLayer();
    KvVec3 values = layer->colorValues();
    values[index] = value;
    layer->setColorValues(values[0], values[1], values[2]);
    refreshActiveLayer();
}

void KvEditTextureDlg::setBrightComponent(int index, float value)
{
    KvEditLayer* layer = activeEditLayer();
    KvVec3 values = layer->brightValues();
    values[index] = value;
    layer->setBrightValues(values[0], values[1], values[2]);
    refreshActiveLayer();
}

void KvEditTextureDlg::slotColorChange1(float value)
{
    setColorComponent(0, value);
}
void KvEditTextureDlg::slotColorChange2(float value)
{
    setColorComponent(1, value);
}
void KvEditTextureDlg::slotColorChange3(float value)
{
    setColorComponent(2, value);
}
void KvEditTextureDlg::slotBrightChange1(float value)
{
    setBrightComponent(0, value);
}
void KvEditTextureDlg::slotBrightChange2(float value)
{
    setBrightComponent(1, value);
}
void KvEditTextureDlg::slotBrightChange3(float value)
{
    setBrightComponent(2, value);
}
