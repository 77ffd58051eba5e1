// KvImageFilterConvolveRanged: the two slots that write the strength preset
// and the custom strength; its panel is in imagefilterconvolverangedpanel.cpp.
#include "filters/imagefilterconvolveranged.h"

#include "filters/filterpanelbuilder.h"

KvImageFilterConvolveRanged::KvImageFilterConvolveRanged(const QString& name)
    : KvImageFilterConvolveBase(name)
{
    strengthPreset = Custom;
    customStrength = 1.0f;
}

QWidget* KvImageFilterConvolveRanged::buildOptionsWidget(QWidget* parent)
{
    return kvBuildFilterPanel(&KvImageFilterConvolveRanged::staticMetaObject, this, parent);
}

void KvImageFilterConvolveRanged::radioChanged(int newValue)
{
    // An open panel follows through parmsChanged(): its slider is enabled
    // exactly on Custom.
    strengthPreset = newValue;
    emit parmsChanged();
}

void KvImageFilterConvolveRanged::sliderChanged(float newValue)
{
    customStrength = newValue;
    emit parmsChanged();
}
