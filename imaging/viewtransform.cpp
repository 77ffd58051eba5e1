// The view transform: the reference formula, the tables built from it and
// the row kernel that reads them.
#include "imaging/viewtransform.h"

#include "engine/parallelrows.h"
#include "imaging/viewrows.h"

#include <algorithm>
#include <cmath>

namespace {

const KvChoice kViews[] = {
    {int(KvView::Srgb), "sRGB", "srgb"},
    {int(KvView::Gamma22), "Gamma 2.2", "gamma2.2"},
    {int(KvView::Linear), "Linear", "linear"},
};

const KvChoice kChannels[] = {
    {int(KvViewChannel::Rgb), "RGB", "rgb"},
    {int(KvViewChannel::Red), "R", "r"},
    {int(KvViewChannel::Green), "G", "g"},
    {int(KvViewChannel::Blue), "B", "b"},
    {int(KvViewChannel::Alpha), "A", "a"},
    {int(KvViewChannel::Luminance), "Luminance", "luminance"},
};

// The sRGB encoding (IEC 61966-2-1). Its two pieces do not quite meet: the
// power piece starts 0.00003 below the linear one's end. Holding it there
// keeps the curve non-decreasing, which the tables rely on; no byte at a
// display gamma of 1 changes.
double srgbEncode(double x)
{
    constexpr double kCut = 0.0031308;
    if (x <= kCut)
        return 12.92 * x;
    return std::max(12.92 * kCut, 1.055 * std::pow(x, 1.0 / 2.4) - 0.055);
}

struct Formula
{
    double scale;
    double inverseGamma;
    KvView view;

    explicit Formula(const KvViewSettings& s)
        : scale(std::exp2(s.exposure)), inverseGamma(1.0 / s.gamma), view(s.view)
    {
    }

    int byteOf(float value) const
    {
        double x = double(value) * scale;
        if (!(x > 0.0))
            return 0;
        x = std::min(x, 1.0);
        double y = x;
        if (view == KvView::Srgb)
            y = srgbEncode(x);
        else if (view == KvView::Gamma22)
            y = std::pow(x, 1.0 / 2.2);
        if (inverseGamma != 1.0)
            y = std::pow(y, inverseGamma);
        return int(std::floor(y * 255.0 + 0.5));
    }
};

} // namespace

const KvChoiceTable kViewChoices(kViews);
const KvChoiceTable kViewChannelChoices(kChannels);

namespace {

// A value that rounds to the range's float end counts as inside: a typed
// 0.2 stays 0.2, not the float nearest to it.
double clampedTo(double value, const KvFloatRange& range)
{
    if (std::isnan(value))
        return range.def;
    if (float(value) < range.min)
        return range.min;
    if (float(value) > range.max)
        return range.max;
    return value;
}

} // namespace

KvViewSettings KvViewSettings::clamped() const
{
    KvViewSettings s = *this;
    s.exposure = clampedTo(exposure, kExposureRange);
    s.gamma = clampedTo(gamma, kDisplayGammaRange);
    return s;
}

int kvViewByte(float value, const KvViewSettings& settings)
{
    return Formula(settings.clamped()).byteOf(value);
}

KvViewTransform::KvViewTransform(const KvViewSettings& settings)
    : m_settings(settings.clamped()),
      m_colour([formula = Formula(m_settings)](float v) { return formula.byteOf(v); }),
      m_levels(m_colour)
{
}

uchar* kvDisplayTarget(const KvFloatPixels& pixels, QImage& target, bool& empty)
{
    const QSize size(pixels.width, pixels.height);
    if (target.size() != size || target.format() != QImage::Format_ARGB32)
        target = QImage(size, QImage::Format_ARGB32);
    empty = size.isEmpty();
    // bits() detaches here, once, rather than in every band.
    return empty ? nullptr : target.bits();
}

bool KvViewTransform::apply(const KvFloatPixels& pixels, QImage& target) const
{
    bool empty = false;
    uchar* bits = kvDisplayTarget(pixels, target, empty);
    if (empty)
        return true;
    if (!bits)
        return false;
    const qsizetype bytesPerLine = target.bytesPerLine();
    const KvViewRowFn row = kvViewRowFunction(m_settings.channel);
    const KvViewRowMaps maps{m_colour, m_levels};
    parallelRows(pixels.width, pixels.height, [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y)
            row(pixels.row(y), reinterpret_cast<uint32_t*>(bits + y * bytesPerLine), pixels.width,
                maps);
    });
    return true;
}

QImage KvViewTransform::applied(const KvFloatPixels& pixels) const
{
    QImage image;
    if (!apply(pixels, image))
        return QImage();
    return image;
}
