// KvColorPanel: the Color page's controls.
#include "editor/colorpanel.h"

#include "editor/adjustpage.h"
#include "editor/radiogroupbox.h"
#include "editor/settingslider.h"
#include "kvcore/kvfloatslider.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// Builds a row of colour type buttons above three sliders, and reports a type by its id and a
// factor by its index. The panel stores no settings: showSettings checks the button, renames the
// labels and moves the sliders, in that order. The sliders keep their places when the type
// changes; only the label texts differ.
KvColorPanel::KvColorPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvColorWidget"));
    QVBoxLayout* layout = makePageLayout(this);

    m_typeBox = new KvRadioGroupBox(QStringLiteral("Color Display Type"), Qt::Horizontal, this);
    m_typeBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_typeBox->setWhatsThis(tr("<b>Color space:</b><br>"));
    const QString typeWhatsThis[] = {
        tr("<b>RGB:</b><br>Displays the color channels using Red, Green and Blue.<br>"),
        tr("<b>HSV:</b><br>Displays the color channels using Hue, Saturation and Value.<br>")};
    // The choice's id indexes typeWhatsThis, so ids must stay within 0 and 1 unless the array
    // gains a text for the new id.
    for (const KvChoice& choice : KvChoiceTable(kColorTypeChoices))
        m_typeBox->addButton(QString::fromLatin1(choice.menuText), choice.id,
                             typeWhatsThis[choice.id]);
    m_typeBox->selectId(KvColorSettings().type);
    // QButtonGroup emits idClicked for a user's click but not for setChecked, so showSettings can
    // check a button without sending typeChosen.
    connect(m_typeBox->group(), &QButtonGroup::idClicked, this, &KvColorPanel::typeChosen);
    layout->addWidget(m_typeBox);

    auto* box = new QGroupBox(QStringLiteral("Adjustments"), this);
    box->setWhatsThis(adjustmentsWhatsThis());
    auto* grid = new QGridLayout(box);
    const char* const texts[] = {"Hue", "Saturation", "Value"};
    for (int i = 0; i < 3; ++i) {
        m_sliders[i] = createSettingSlider(box, KvColorSettings::valueRange);
        m_labels[i] = addSliderRow(grid, i, QString::fromLatin1(texts[i]), m_sliders[i]);
        connect(m_sliders[i], &KvFloatSlider::valueChanged, this,
                [this, i](float value) { emit valueChanged(i, value); });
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
    // An id without a button leaves the checked button as it was, while the labels below fall back
    // to the RGB names.
    if (QAbstractButton* button = typeGroup()->button(settings.type))
        button->setChecked(true);
    showTypeLabels(settings.type);
    showValues(settings.values);
}

void KvColorPanel::showTypeLabels(int type)
{
    const bool hsv = type == ColorHsv;
    m_labels[0]->setText(hsv ? QStringLiteral("Hue") : QStringLiteral("Red"));
    m_labels[1]->setText(hsv ? QStringLiteral("Saturation") : QStringLiteral("Green"));
    m_labels[2]->setText(hsv ? QStringLiteral("Value") : QStringLiteral("Blue"));
}

// A slider that reports its move sends valueChanged from inside this loop, while later sliders
// still show their old values.
void KvColorPanel::showValues(const KvVec3& values)
{
    for (int i = 0; i < 3; ++i)
        m_sliders[i]->setValue(values[i]);
}
