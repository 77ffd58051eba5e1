// The strength panel of the convolution filters: four presets and a
// custom-strength slider.
#pragma once

class KvChoiceTable;
class KvImageFilterConvolveRanged;
class QWidget;

// Opens on the filter's current preset and custom strength; the buttons and
// the slider write back through the filter's radioChanged and sliderChanged,
// and the slider is enabled exactly while the preset is Custom. Building
// emits the filter's parmsChanged() once.
QWidget* buildStrengthPanel(KvImageFilterConvolveRanged* filter, const KvChoiceTable& presets,
                            QWidget* parent);
