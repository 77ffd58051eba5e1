// Composition of the result image from the two layers: the one routine the
// editor dialog and kvedit share, so both show the same result to the bit.
#pragma once

#include "imaging/blend.h"

#include <QImage>
#include <QSize>

class KvEditLayer;
class KvEditorState;

struct KvComposedResult
{
    // What the Results view is to show, alpha buffer off (Format_RGB32);
    // null when there is nothing new: the view keeps its picture.
    QImage image;
    // The size that "Result Image Size : %1 X %2" must show.
    QSize labelSize{0, 0};
    // The composed image had its alpha buffer on before it was switched off,
    // as images of a source with alpha have (reinterpret image as
    // Format_ARGB32 to get it back).
    bool alphaBuffer = false;
};

// Blend None: recomputes the active layer (activeLayer 1 is the Secondary,
// any other value the Primary) and shows its adjusted image's words with the
// alpha buffer off; the layer's image itself is left as it is. Any other blend: the stored adjusted images of both
// layers, neither recomputed, at the Primary's size. shownSize is the size
// of the image the Results view holds now, which the label keeps showing
// when blend None has no image to show.
KvComposedResult composeLayers(KvEditLayer& primary, KvEditLayer& secondary, int activeLayer,
                               const KvBlendSettings& blend, const QSize& shownSize);
// The same on an editor state, with its result image as the shown one. The
// update-suppression counter is the caller's to check.
KvComposedResult composeLayers(KvEditorState& state);
