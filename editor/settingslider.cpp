// Sliders for settings.
#include "editor/settingslider.h"

#include "kvcore/kvfloatslider.h"

// Builds a KvFloatSlider with typed entry, setting the range before the start value and then
// turning on clamping and percent display.
KvFloatSlider* createSettingSlider(QWidget* parent, const KvFloatRange& range, float value)
{
    auto* slider = new KvFloatSlider(parent, QString());
    slider->setTextEditable(true);
    slider->setMinMax(range.min, range.max);
    slider->setValue(value);
    slider->setClamped(true);
    slider->setDisplayAsPercent(true);
    return slider;
}
