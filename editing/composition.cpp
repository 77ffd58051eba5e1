// Composition of the result image: the active layer alone (blend None) or
// the blend of both layers' stored adjusted images.
#include "editing/composition.h"

#include "editing/editlayer.h"
#include "editing/editorstate.h"

namespace {

bool isEmpty(const QImage& image)
{
    return !(qint64(image.width()) * image.height() > 0);
}

// The views draw every image opaque. Format_RGB32 words of the same buffer:
// the view holds a reference of its own to it, so the layer's image keeps
// its format and a write to either side copies first.
QImage withAlphaBufferOff(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32)
        return image;
    auto* shared = new QImage(image);
    return QImage(
        shared->constBits(), shared->width(), shared->height(), shared->bytesPerLine(),
        QImage::Format_RGB32, [](void* held) { delete static_cast<QImage*>(held); }, shared);
}

KvComposedResult composeActive(KvEditLayer& layer, const QSize& shownSize)
{
    KvComposedResult result;
    const QImage& adjusted = *layer.applyAdjustments();
    // Not the adjusted image's own format: an earlier display may have
    // switched it off already.
    result.alphaBuffer = layer.sourceImage()->hasAlphaChannel();
    if (isEmpty(adjusted)) {
        result.labelSize = shownSize;
        return result;
    }
    result.image = withAlphaBufferOff(adjusted);
    result.labelSize = result.image.size();
    return result;
}

KvComposedResult composeBlend(const KvEditLayer& primary, const KvEditLayer& secondary,
                              const KvBlendSettings& blend)
{
    KvComposedResult result;
    const QImage& a = *primary.adjustedImage();
    const QImage& b = *secondary.adjustedImage();
    result.labelSize = a.size();
    if (isEmpty(a) || isEmpty(b))
        return result;
    QImage out = a.copy();
    const QImage s = fitSecondary(b, a.width(), a.height(), blend);
    blendImages(a, s, out, blend);
    result.alphaBuffer = primary.sourceImage()->hasAlphaChannel();
    out.reinterpretAsFormat(QImage::Format_RGB32); // its own words: no copy
    result.image = out;
    return result;
}

} // namespace

KvComposedResult composeLayers(KvEditLayer& primary, KvEditLayer& secondary, int activeLayer,
                               const KvBlendSettings& blend, const QSize& shownSize)
{
    if (blend.type == BlendNone)
        return composeActive(activeLayer == SecondaryLayer ? secondary : primary, shownSize);
    return composeBlend(primary, secondary, blend);
}

KvComposedResult composeLayers(KvEditorState& state)
{
    const QSize shown = state.resultImage ? state.resultImage->size() : QSize(0, 0);
    return composeLayers(*state.primaryLayer, *state.secondaryLayer, state.activeLayer, state.blend,
                         shown);
}
