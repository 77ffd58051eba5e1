// KvSourceSettings: how a layer's float source becomes its 8-bit source
// image: an exposure, a display gamma, a view and the file's layer. An
// 8-bit source ignores them.
#pragma once

#include "base/viewsettings.h"

#include <QString>

struct KvSourceSettings
{
    static constexpr KvFloatRange exposureRange = kExposureRange;
    static constexpr KvFloatRange gammaRange = kDisplayGammaRange;

    float exposure = exposureRange.def;
    float gamma = gammaRange.def;
    // "srgb", "gamma2.2", "linear" or "ocio:DISPLAY/VIEW".
    QString view = QStringLiteral("srgb");
    // The file's layer as its listing names it; empty for the default layer.
    QString layer;

    bool operator==(const KvSourceSettings& o) const
    {
        return exposure == o.exposure && gamma == o.gamma && view == o.view && layer == o.layer;
    }
    bool operator!=(const KvSourceSettings& o) const { return !(*this == o); }
};
