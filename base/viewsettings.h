// How scene-linear pixels are shown: an exposure, a view curve (built in,
// or a display and view of an OpenColorIO config), a display gamma, the
// channel shown. Plain data, shared by
// the kernels, the host's display settings and the editor.
#pragma once

#include "base/floatrange.h"

#include <QString>

enum class KvView { Srgb, Gamma22, Linear };
enum class KvViewChannel { Rgb, Red, Green, Blue, Alpha, Luminance };

// Exposure in stops: each stop doubles the light.
constexpr KvFloatRange kExposureRange{-10.0f, 10.0f, 0.0f};
constexpr double kExposureStep = 0.125;
// The view's output is raised to 1 / gamma; 1 leaves it as it is.
constexpr KvFloatRange kDisplayGammaRange{0.2f, 5.0f, 1.0f};

struct KvViewSettings
{
    double exposure = kExposureRange.def;
    double gamma = kDisplayGammaRange.def;
    KvView view = KvView::Srgb;
    KvViewChannel channel = KvViewChannel::Rgb;
    // A display and view of an OpenColorIO config, shown in place of `view`
    // when both are set; the built-in kernels ignore them.
    QString ocioDisplay;
    QString ocioView;

    bool usesOcio() const { return !ocioDisplay.isEmpty() && !ocioView.isEmpty(); }

    // Exposure and gamma clamped to their ranges; NaN gives the default.
    KvViewSettings clamped() const;

    bool operator==(const KvViewSettings& o) const
    {
        return exposure == o.exposure && gamma == o.gamma && view == o.view && channel == o.channel
            && ocioDisplay == o.ocioDisplay && ocioView == o.ocioView;
    }
    bool operator!=(const KvViewSettings& o) const { return !(*this == o); }
};
