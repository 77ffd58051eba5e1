// The convolution filters' strength presets and custom-strength slider.
#include "filters/imagefilterconvolverangedpanel.h"

#include "base/choice.h"
#include "filters/filteroptionsframe.h"
#include "filters/imagefilterconvolveranged.h"
#include "kvcore/kvfloatslider.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

// Lays out the preset buttons and the slider in a shared options frame, with the filter holding
// all the state. A button click reaches radioChanged, which stores the preset and emits
// parmsChanged, and that signal enables or disables the slider. Slider moves go to sliderChanged,
// which stores the custom strength.
QWidget* buildStrengthPanel(KvImageFilterConvolveRanged* filter, const KvChoiceTable& presets,
                            QWidget* parent)
{
    using Filter = KvImageFilterConvolveRanged;
    const KvFilterOptionsFrame frame = buildFilterOptionsFrame(filter->getName(), parent,
                                                               Qt::Alignment());
    QObject::connect(frame.buttons, &QButtonGroup::idClicked, filter, &Filter::radioChanged);

    const auto addButton = [&](const QString& text, int id) {
        auto* button = new QRadioButton(text, frame.group);
        frame.groupLayout->addWidget(button);
        // This id is what idClicked hands to radioChanged and what button() looks up below, so a
        // preset's id has to be its StrengthPreset value.
        frame.buttons->addButton(button, id);
    };
    for (const KvChoice& preset : presets)
        addButton(QString::fromLatin1(preset.menuText), preset.id);
    addButton(QStringLiteral("Custom"), KvImageFilterConvolveBase::Custom);

    auto* slider = new KvFloatSlider(frame.group, QString());
    slider->setTextEditable(true);
    slider->setMinMax(kCustomStrengthRange.min, kCustomStrengthRange.max);
    slider->setValue(kCustomStrengthRange.def);
    slider->setClamped(true);
    slider->setDisplayAsPercent(true);
    slider->setSensitivity(0.01f);
    frame.groupLayout->addWidget(slider);

    // The panel opens on the current state. The slider reports programmatic
    // values too, so it is connected only once it holds the custom strength.
    slider->setValue(filter->getCustomStrength());
    // button() gives null for a preset without a button, such as -1, and then none is checked.
    // setChecked does not emit idClicked, so opening the panel does not write the preset back.
    if (QAbstractButton* button = frame.buttons->button(filter->getStrengthPreset()))
        button->setChecked(true);
    slider->setEnabled(filter->getStrengthPreset() == Filter::Custom);
    QObject::connect(slider, &KvFloatSlider::valueChanged, filter, &Filter::sliderChanged);
    // Presets change only through radioChanged, which announces each one.
    QObject::connect(filter, &KvImageFilter::parmsChanged, slider, [filter, slider] {
        // The slider is the connection's context object, so the connection ends with the slider
        // even if the filter lives on.
        slider->setEnabled(filter->getStrengthPreset() == Filter::Custom);
    });

    emit filter->parmsChanged();
    frame.layout->addWidget(frame.group);
    return frame.widget;
}
