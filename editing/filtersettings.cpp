// KvFilterSettings: options written into a filter without its panel.
#include "editing/filtersettings.h"

#include "editing/layersettings.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"

// Carries filter options between a plain value and a live filter. applyTo() and of() test the
// filter's class with qobject_cast, which gives null for a null filter too, so options of another
// kind are neither written nor read.
void KvFilterSettings::applyTo(KvImageFilter* filter) const
{
    if (auto* convolve = qobject_cast<KvImageFilterConvolveBase*>(filter)) {
        convolve->setStrengthPreset(strengthPreset);
        convolve->setCustomStrength(customStrength);
    }
    if (auto* gray = qobject_cast<KvImageFilterColorGray*>(filter))
        gray->setGrayMode(grayMode);
}

KvFilterSettings KvFilterSettings::of(const KvImageFilter* filter)
{
    KvFilterSettings s;
    if (const auto* convolve = qobject_cast<const KvImageFilterConvolveBase*>(filter)) {
        s.strengthPreset = convolve->getStrengthPreset();
        s.customStrength = convolve->getCustomStrength();
    }
    if (const auto* gray = qobject_cast<const KvImageFilterColorGray*>(filter))
        s.grayMode = gray->getGrayMode();
    return s;
}

bool KvFilterSettings::operator==(const KvFilterSettings& o) const
{
    // customStrength counts even when the preset is not Custom. A NaN there equals its own copy,
    // which a plain == would deny.
    return strengthPreset == o.strengthPreset && sameBits(customStrength, o.customStrength)
        && grayMode == o.grayMode;
}
