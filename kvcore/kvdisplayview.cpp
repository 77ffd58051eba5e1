// KvDisplayView: the display settings and their settings group.
#include "kvcore/kvdisplayview.h"

#include "kvcore/kvappsettings.h"

#include <QtGlobal>

#include <cmath>

namespace {

// Holds the display settings in memory and mirrors them to one settings group. The constructor
// loads the members directly, so start-up neither writes the file nor emits changed(). Afterwards
// each setter ignores an equal value, and otherwise updates its member, stores the whole state and
// emits changed(), in that order, so that slots already read the new value.
const QString kGroup = QStringLiteral("DisplayView");

double clampedTo(double value, const KvFloatRange& range)
{
    // NaN compares false with both bounds, so qBound cannot place it, and once kept it would never
    // equal itself in a later comparison.
    if (std::isnan(value))
        return range.def;
    return qBound(double(range.min), value, double(range.max));
}

// Relies on the enumerators running from 0 to `last` without gaps; -1 or last + 1 gives the
// fallback. An enumerator added after `last` is read back as the fallback until the callers pass
// the new one.
template <typename Enum> Enum enumFrom(int value, Enum last, Enum fallback)
{
    return value >= 0 && value <= int(last) ? Enum(value) : fallback;
}

KvViewSettings clampedSettings(KvViewSettings s)
{
    s.exposure = clampedTo(s.exposure, kExposureRange);
    s.gamma = clampedTo(s.gamma, kDisplayGammaRange);
    return s;
}

} // namespace

KvDisplayView::KvDisplayView(QObject* parent) : QObject(parent)
{
    const KvAppSettings stored(kGroup);
    KvViewSettings s;
    s.exposure = stored.getValue(QStringLiteral("Exposure"), s.exposure).toDouble();
    s.gamma = stored.getValue(QStringLiteral("Gamma"), s.gamma).toDouble();
    s.view = enumFrom(stored.getIntValue(QStringLiteral("View"), int(s.view)), KvView::Linear,
                      KvView::Srgb);
    s.channel = enumFrom(stored.getIntValue(QStringLiteral("Channel"), int(s.channel)),
                         KvViewChannel::Luminance, KvViewChannel::Rgb);
    s.ocioDisplay = stored.getStringValue(QStringLiteral("OcioDisplay"));
    s.ocioView = stored.getStringValue(QStringLiteral("OcioView"));
    m_settings = clampedSettings(s);
    m_layer = stored.getStringValue(QStringLiteral("Layer"));
    m_ocioConfig = stored.getStringValue(QStringLiteral("OcioConfig"));
}

void KvDisplayView::setSettings(const KvViewSettings& settings)
{
    // Clamped before comparing, so pushing a control past the end of its range changes nothing and
    // causes no write or signal.
    const KvViewSettings s = clampedSettings(settings);
    if (s == m_settings)
        return;
    m_settings = s;
    store();
    emit changed();
}

void KvDisplayView::setLayer(const QString& layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    store();
    emit changed();
}

void KvDisplayView::setOcioConfigPath(const QString& path)
{
    if (path == m_ocioConfig)
        return;
    m_ocioConfig = path;
    store();
    emit changed();
}

void KvDisplayView::store() const
{
    // The keys must match those the constructor reads. Enums are kept as plain numbers, so
    // reordering their enumerators would change the meaning of files already written.
    KvAppSettings stored(kGroup);
    stored.setValue(QStringLiteral("Exposure"), m_settings.exposure);
    stored.setValue(QStringLiteral("Gamma"), m_settings.gamma);
    stored.setIntValue(QStringLiteral("View"), int(m_settings.view));
    stored.setIntValue(QStringLiteral("Channel"), int(m_settings.channel));
    stored.setStringValue(QStringLiteral("OcioDisplay"), m_settings.ocioDisplay);
    stored.setStringValue(QStringLiteral("OcioView"), m_settings.ocioView);
    stored.setStringValue(QStringLiteral("Layer"), m_layer);
    stored.setStringValue(QStringLiteral("OcioConfig"), m_ocioConfig);
}
