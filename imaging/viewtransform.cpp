// The view transform: the reference formula, the tables built from it and
// the row kernel that reads them.
#include "imaging/viewtransform.h"

#include "engine/parallelrows.h"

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

const KvFloatByteMap& alphaMap()
{
    static const KvFloatByteMap map(kvAlphaByte);
    return map;
}

constexpr uint32_t kOneBits = 0x3F800000u; // 1.0f

// Alpha's byte: clipped, times 255, half up. The sum is positive, so the
// truncation is the floor; cheaper than a look-up for alphas that vary.
inline int alphaByteOf(float alpha)
{
    const double a = double(alpha);
    if (!(a > 0.0))
        return 0;
    return int(std::min(a, 1.0) * 255.0 + 0.5);
}

inline uint32_t grey(int byte)
{
    return uint32_t(byte) * 0x010101u;
}

template <KvViewChannel Channel, bool SingleStep>
void mapRow(const float* __restrict in, uint32_t* __restrict out, int width,
            const KvFloatByteMap& colour, const KvFloatByteMap& alpha)
{
    const auto c = [&colour](float v) {
        return colour.mapBits<SingleStep>(KvFloatByteMap::bitsOf(v));
    };
    // Most of a render is opaque: 1.0 needs no look-up. (A gather form
    // was tried and is slower here than these look-ups.)
    const auto a = [](float v) {
        const uint32_t bits = KvFloatByteMap::bitsOf(v);
        return bits == kOneBits ? 0xFF000000u : uint32_t(alphaByteOf(v)) << 24;
    };
    for (int x = 0; x < width; ++x, in += 4) {
        uint32_t pixel;
        switch (Channel) {
        case KvViewChannel::Rgb:
            pixel = a(in[3]) | uint32_t(c(in[0])) << 16 | uint32_t(c(in[1])) << 8
                | uint32_t(c(in[2]));
            break;
        case KvViewChannel::Red:
            pixel = a(in[3]) | grey(c(in[0]));
            break;
        case KvViewChannel::Green:
            pixel = a(in[3]) | grey(c(in[1]));
            break;
        case KvViewChannel::Blue:
            pixel = a(in[3]) | grey(c(in[2]));
            break;
        case KvViewChannel::Alpha:
            pixel = 0xFF000000u | grey(alpha.mapBits<true>(KvFloatByteMap::bitsOf(in[3])));
            break;
        case KvViewChannel::Luminance:
            pixel = a(in[3]) | grey(c(kvLuminance(in)));
            break;
        }
        out[x] = pixel;
    }
}

using RowFunction = void (*)(const float*, uint32_t*, int, const KvFloatByteMap&,
                             const KvFloatByteMap&);

template <bool SingleStep> RowFunction rowFunctionFor(KvViewChannel channel)
{
    switch (channel) {
    case KvViewChannel::Red:
        return mapRow<KvViewChannel::Red, SingleStep>;
    case KvViewChannel::Green:
        return mapRow<KvViewChannel::Green, SingleStep>;
    case KvViewChannel::Blue:
        return mapRow<KvViewChannel::Blue, SingleStep>;
    case KvViewChannel::Alpha:
        return mapRow<KvViewChannel::Alpha, SingleStep>;
    case KvViewChannel::Luminance:
        return mapRow<KvViewChannel::Luminance, SingleStep>;
    case KvViewChannel::Rgb:
        break;
    }
    return mapRow<KvViewChannel::Rgb, SingleStep>;
}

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

int kvAlphaByte(float alpha)
{
    return alphaByteOf(alpha);
}

KvViewTransform::KvViewTransform(const KvViewSettings& settings)
    : m_settings(settings.clamped()),
      m_colour([formula = Formula(m_settings)](float v) { return formula.byteOf(v); })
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
    const RowFunction row = m_colour.singleStep() ? rowFunctionFor<true>(m_settings.channel)
                                                  : rowFunctionFor<false>(m_settings.channel);
    const KvFloatByteMap& alpha = alphaMap();
    parallelRows(pixels.width, pixels.height, [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y)
            row(pixels.row(y), reinterpret_cast<uint32_t*>(bits + y * bytesPerLine), pixels.width,
                m_colour, alpha);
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
