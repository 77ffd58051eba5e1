// KvFilterSettings: options written into a filter without its panel.
#include "editing/filtersettings.h"

#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"

void KvFilterSettings::applyTo(KvImageFilter* filter) const
{
    if (auto* convolve = qobject_cast<KvImageFilterConvolveBase*>(filter)) {
        if (strengthPreset >= 0)
            convolve->setStrengthPreset(strengthPreset);
        if (strengthPreset == KvImageFilterConvolveBase::Custom)
            convolve->setCustomStrength(customStrength);
    }
    if (auto* gray = qobject_cast<KvImageFilterColorGray*>(filter)) {
        if (grayMode >= 0)
            gray->setGrayMode(grayMode);
    }
}
