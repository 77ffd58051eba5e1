// Blending the Secondary image over the Primary image.
#pragma once

#include <QImage>

enum KvBlendType {
    BlendNone = 0,
    BlendHorizontal = 1,
    BlendVertical = 2,
    BlendMultiply = 3,
    BlendAdd = 4,
    BlendSubtract = 5,
    BlendAlpha = 6,
    BlendOverlay = 7
};

// Alignments are Qt alignment flag values; Fit stretches the Secondary
// image to the Primary's size in that direction.
enum KvBlendAlign {
    BlendAlignLeft = 1,
    BlendAlignRight = 2,
    BlendAlignHCenter = 4,
    BlendFitHorizontal = 31,
    BlendAlignTop = 32,
    BlendAlignBottom = 64,
    BlendAlignVCenter = 128,
    BlendFitVertical = 224
};

struct KvBlendSettings
{
    int type = BlendNone;
    float strength = 1.0f;
    float start = 0.25f; // ramp Start of the Horizontal and Vertical blends
    float end = 0.75f; // ramp End
    int alignH = BlendAlignLeft;
    int alignV = BlendAlignTop;
};

// The Fit preparation: a copy of secondary, smoothly stretched to the
// Primary's width and/or height as the Fit alignments ask.
QImage fitSecondary(const QImage& secondary, int primaryWidth, int primaryHeight,
                    const KvBlendSettings& settings);

// Blends secondary (already fitted) over primary into out, which must be
// an image of the Primary's size; every written pixel is opaque.
void blendImages(const QImage& primary, const QImage& secondary, QImage& out,
                 const KvBlendSettings& settings);
