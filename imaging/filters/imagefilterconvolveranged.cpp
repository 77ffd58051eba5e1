// KvImageFilterConvolveRanged: strength presets, the custom-strength slider
// and the two slots that write them back.
#include "imaging/filters/imagefilterconvolveranged.h"

#include "imaging/filters/filteroptionsframe.h"
#include "kvcore/kvfloatslider.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

// Adds a user-set strength to a convolution, starting at Custom with 1.0, the full effect. The
// panel's buttons and slider write strengthPreset and customStrength through the two slots, and
// each slot then signals the change so that the image can be computed again.
KvImageFilterConvolveRanged::KvImageFilterConvolveRanged(const QString& name)
    : KvImageFilterConvolveBase(name)
{
    strengthPreset = Custom;
    customStrength = 1.0f;
}

QWidget* KvImageFilterConvolveRanged::buildOptionsWidget(QWidget* parent)
{
    const KvFilterOptionsFrame frame = buildFilterOptionsFrame(name, parent, Qt::Alignment());
    connect(frame.buttons, &QButtonGroup::idClicked, this,
            &KvImageFilterConvolveRanged::radioChanged);

    const QString texts[] = {QStringLiteral("Low (25%)"), QStringLiteral("Medium (50%)"),
                             QStringLiteral("High (75%)"), QStringLiteral("Custom")};
    // The id is stored as strengthPreset unchanged, so the texts must stay in the order of the
    // preset values, with Custom at 3.
    for (int id = 0; id < 4; ++id) {
        auto* button = new QRadioButton(texts[id], frame.group);
        frame.groupLayout->addWidget(button);
        frame.buttons->addButton(button, id);
    }

    auto* slider = new KvFloatSlider(frame.group, QString());
    slider->setTextEditable(true);
    // At 0.0 the blend leaves the original colour, at 1.0 the filtered one.
    slider->setMinMax(0.0f, 1.0f);
    slider->setValue(1.0f);
    slider->setClamped(true);
    slider->setDisplayAsPercent(true);
    slider->setSensitivity(0.01f);
    frame.groupLayout->addWidget(slider);
    strengthSlider = slider;

    // The panel opens on the current state. The slider reports programmatic
    // values too, so it is connected only once it holds customStrength.
    slider->setValue(customStrength);
    if (QAbstractButton* button = frame.buttons->button(strengthPreset))
        button->setChecked(true);
    // Only Custom reads customStrength, so the slider is disabled under the other presets.
    slider->setEnabled(strengthPreset == Custom);
    connect(slider, &KvFloatSlider::valueChanged, this,
            &KvImageFilterConvolveRanged::sliderChanged);

    // Sent on each build of the panel, even though the settings are unchanged.
    emit parmsChanged();
    frame.layout->addWidget(frame.group);
    return frame.widget;
}

void KvImageFilterConvolveRanged::radioChanged(int newValue)
{
    strengthPreset = newValue;
    // Choosing a preset leaves customStrength alone, so going back to Custom brings the earlier
    // value back. The slider is missing until a panel has been built.
    if (strengthSlider)
        strengthSlider->setEnabled(newValue == Custom);
    emit parmsChanged();
}

void KvImageFilterConvolveRanged::sliderChanged(float newValue)
{
    customStrength = newValue;
    emit parmsChanged();
}
