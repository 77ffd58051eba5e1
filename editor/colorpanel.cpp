// KvColorPanel: the Color page's controls.
#include "editor/colorpanel.h"

#include "editor/adjustpage.h"
#include "editor/radiogroupbox.h"
#include "kvcore/kvfloatslider.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// Lays out a choice of colour space above three sliders whose labels depend on that choice. A
// click on the choice only sends typeChosen; the labels and values follow when the owner calls
// back with showTypeLabels, showValues or showSettings. Slider changes leave as an index and a
// value, and no settings are kept here.
KvColorPanel::KvColorPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvColorWidget"));
    QVBoxLayout* layout = makePageLayout(this);

    const KvAdjustPageBuilder builder("color");
    m_typeBox = builder.makeChoiceBox(
        "type", Qt::Horizontal, this,
        {tr("<b>RGB:</b><br>Displays the color channels using Red, Green and Blue.<br>"),
         tr("<b>HSV:</b><br>Displays the color channels using Hue, Saturation and Value.<br>")});
    m_typeBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_typeBox->setWhatsThis(tr("<b>Color space:</b><br>"));
    // idClicked answers clicks but not setChecked, so showSettings can mark a button without
    // sending typeChosen.
    connect(m_typeBox->group(), &QButtonGroup::idClicked, this, &KvColorPanel::typeChosen);
    layout->addWidget(m_typeBox);

    auto* box = new QGroupBox(QStringLiteral("Adjustments"), this);
    box->setWhatsThis(adjustmentsWhatsThis());
    auto* grid = new QGridLayout(box);
    // The label pointers are collected because their texts change with the colour space.
    QVector<QLabel*> labels;
    const QVector<KvFloatSlider*> sliders = builder.addSliderRows(
        grid, 0, KvLayerSettings(), [this](int i, float value) { emit valueChanged(i, value); },
        &labels);
    for (int i = 0; i < 3; ++i) {
        m_sliders[i] = sliders[i];
        m_labels[i] = labels[i];
    }
    m_sliders[0]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_labels[0]->setFixedWidth(50);
    layout->addWidget(box);
    addPageSpacer(layout);
}

QButtonGroup* KvColorPanel::typeGroup() const
{
    return m_typeBox->group();
}

void KvColorPanel::showSettings(const KvColorSettings& settings)
{
    // A type without a button leaves the earlier choice marked.
    if (QAbstractButton* button = typeGroup()->button(settings.type))
        button->setChecked(true);
    showTypeLabels(settings.type);
    showValues(settings.values);
}

void KvColorPanel::showTypeLabels(int type)
{
    // Any type other than ColorHsv gets the RGB names, so the labels are always filled.
    const bool hsv = type == ColorHsv;
    m_labels[0]->setText(hsv ? QStringLiteral("Hue") : QStringLiteral("Red"));
    m_labels[1]->setText(hsv ? QStringLiteral("Saturation") : QStringLiteral("Green"));
    m_labels[2]->setText(hsv ? QStringLiteral("Value") : QStringLiteral("Blue"));
}

// The sliders are set one after another, so a listener to valueChanged may see the new first
// component while the other two are still old.
void KvColorPanel::showValues(const KvVec3& values)
{
    for (int i = 0; i < 3; ++i)
        m_sliders[i]->setValue(values[i]);
}
