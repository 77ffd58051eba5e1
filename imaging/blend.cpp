// Placing the Secondary image over the Primary image and the blend
// formulas, in single precision.
#include "imaging/blend.h"

#include "engine/parallelrows.h"
#include "imaging/blendrows.h"
#include "imaging/coloradjust.h"
#include "imaging/pixel.h"
#include "imaging/repeatcache.h"
#include "imaging/smoothscale.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Weight of the Secondary at one coordinate of the Horizontal or Vertical
// ramp over n columns or rows.
float rampAt(int coord, int n, float start, float end)
{
    const float t = coord == 0 ? 0.0f : float(coord) / float(n - 1);
    float u = (t - start) / (end - start);
    if (!(u > 0.0f))
        u = 0.0f;
    if (u > 1.0f)
        u = 1.0f;
    return u;
}

std::vector<float> rampWeights(int n, const KvBlendSettings& settings)
{
    std::vector<float> weights(size_t(qMax(n, 0)));
    for (int i = 0; i < n; ++i) {
        const float u = rampAt(i, n, settings.start, settings.end);
        weights[size_t(i)] = settings.strength * u;
    }
    return weights;
}

int offsetFor(int align, int nearAlign, int centreAlign, int size, int secondarySize)
{
    if (align == nearAlign)
        return qMax(0, size - secondarySize);
    if (align == centreAlign)
        return qMax(0, (size - secondarySize) / 2);
    return 0;
}

// a(1 - f) + b f, the Primary term first.
KvFloatColor mix(const KvFloatColor& a, const KvFloatColor& b, float f)
{
    const float keep = 1.0f - f;
    KvFloatColor out = a * keep;
    out += b * f;
    return out;
}

KvFloatColor blendPixel(const KvFloatColor& a, const KvFloatColor& b, int type, float s,
                        float rampF)
{
    switch (type) {
    case BlendHorizontal:
    case BlendVertical:
        return mix(a, b, rampF);
    case BlendMultiply: {
        const KvFloatColor bs = b * s;
        return a + a * bs;
    }
    case BlendAdd:
    case BlendOverlay:
        return mix(a, b, s);
    case BlendSubtract:
        return a - b * s;
    case BlendAlpha: {
        const float f = b.alpha() * s;
        return mix(a, b, f);
    }
    default:
        return a;
    }
}

// One pixel of the blend, as a word.
QRgb blendOne(QRgb wordA, QRgb wordB, int type, float s, float rampF)
{
    return packFloatColor(blendPixel(floatColorOf(wordA), floatColorOf(wordB), type, s, rampF));
}

// The rows one pixel at a time; a pixel's result depends on the two words
// and the ramp weight alone, so runs of one pair (flat areas of two
// renders) cost one formula.
void blendRowScalar(const QRgb* a, const QRgb* b, QRgb* out, int n, int type, float s,
                    const float* ramp, float rowRamp, QRgb maskA, QRgb maskB)
{
    QRgb lastA = 0, lastB = 0, lastOut = 0;
    uint32_t lastF = 0;
    bool haveLast = false;
    for (int x = 0; x < n; ++x) {
        const QRgb wordA = a[x] | maskA;
        const QRgb wordB = b[x] | maskB;
        const float rampF = ramp ? ramp[x] : rowRamp;
        uint32_t fBits;
        std::memcpy(&fBits, &rampF, sizeof fBits);
        if (!haveLast || wordA != lastA || wordB != lastB || fBits != lastF) {
            lastA = wordA;
            lastB = wordB;
            lastF = fBits;
            lastOut = blendOne(wordA, wordB, type, s, rampF);
            haveLast = true;
        }
        out[x] = lastOut;
    }
}

// An opaque ARGB32 image smoothly scaled: premultiplying opaque words and
// back changes none, so its words are scaled as RGB32 (ours when scaling
// up, the toolkit's otherwise), which skips both conversions, and they are
// ARGB32 words again (alpha stays 255).
QImage smoothScaledOpaque(const QImage& image, int w, int h)
{
    if (image.size() == QSize(w, h))
        return image;
    const QImage rgb(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                     QImage::Format_RGB32);
    QImage out = smoothScaledUpHere(rgb, w, h)
        ? smoothScaledUp(rgb, w, h)
        : rgb.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (out.isNull() || out.format() != QImage::Format_RGB32)
        return withPlainWords(image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    out.reinterpretAsFormat(QImage::Format_ARGB32);
    // What the toolkit's scaling keeps: all but the offset.
    copyMetadata(image, out);
    out.setOffset(QPoint());
    return out;
}

} // namespace

#define KV_SIMD_BODY "imaging/blendlanes.inc"
#include "imaging/simdtargets.inc"

const KvKernelTable<KvBlendRowFn> kBlendRows = {{blendRowScalar, KV_SIMD_VECTOR_ENTRIES(blendRow)}};

QImage fitSecondary(const QImage& secondary, int primaryWidth, int primaryHeight,
                    const KvBlendSettings& settings)
{
    const bool fitH = settings.alignH == BlendFitHorizontal;
    const bool fitV = settings.alignV == BlendFitVertical;
    // Without a Fit the image is only read: a shared copy does.
    if (secondary.isNull() || (!fitH && !fitV))
        return secondary;
    const int w = fitH ? primaryWidth : secondary.width();
    const int h = fitV ? primaryHeight : secondary.height();
    if (secondary.format() == QImage::Format_ARGB32 && isOpaque(secondary))
        return smoothScaledOpaque(secondary, w, h);
    // Smooth scaling hands back premultiplied words; blending reads plain ones.
    return withPlainWords(secondary.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void blendImages(const QImage& primary, const QImage& secondary, QImage& out,
                 const KvBlendSettings& settings)
{
    const QImage a = withPlainWords(primary);
    const QImage b = withPlainWords(secondary);
    makePlainWords(out);
    // out has the Primary's size; never read past either.
    const int w = qMin(out.width(), a.width());
    const int h = qMin(out.height(), a.height());
    const int wS = b.width();
    const int hS = b.height();
    const int ox = offsetFor(settings.alignH, BlendAlignRight, BlendAlignHCenter, w, wS);
    const int oy = offsetFor(settings.alignV, BlendAlignBottom, BlendAlignVCenter, h, hS);
    const int type = settings.type;
    const float s = settings.strength;
    const std::vector<float> columnF = type == BlendHorizontal ? rampWeights(w, settings)
                                                               : std::vector<float>();
    const std::vector<float> rowF = type == BlendVertical ? rampWeights(h, settings)
                                                          : std::vector<float>();
    const QRgb maskA = readMask(a);
    const QRgb maskB = readMask(b);

    auto shown = [](QRgb wordA) { return packFloatColor(floatColorOf(wordA)); };
    const KvWritableRows outRows(out);
    const KvBlendRowFn both = kvDispatch(kBlendRows);
    const int inFirst = qMax(0, ox);
    const int inEnd = qMin(w, ox + wS);
    parallelRows(w, h, [&](const KvRowBand& band) {
        KvRepeatCache<decltype(shown)> primaryOnly(shown);
        for (int y = band.first; y < band.end; ++y) {
            const QRgb* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            QRgb* rowOut = outRows[y];
            const int yS = y - oy;
            if (yS < 0 || yS >= hS) {
                for (int x = 0; x < w; ++x)
                    rowOut[x] = primaryOnly(rowA[x] | maskA);
                continue;
            }
            const QRgb* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(yS));
            for (int x = 0; x < qMin(inFirst, w); ++x)
                rowOut[x] = primaryOnly(rowA[x] | maskA);
            if (inEnd > inFirst)
                both(rowA + inFirst, rowB + inFirst - ox, rowOut + inFirst, inEnd - inFirst, type,
                     s, type == BlendHorizontal ? columnF.data() + inFirst : nullptr,
                     type == BlendVertical ? rowF[size_t(y)] : 0.0f, maskA, maskB);
            for (int x = qMax(inEnd, inFirst); x < w; ++x)
                rowOut[x] = primaryOnly(rowA[x] | maskA);
        }
    });
}
