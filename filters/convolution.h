// The 5 x 5 convolution of the convolution filters, on 32-bit scan lines.
#pragma once

class QImage;
struct KvConvolutionSteps;

// dst becomes a copy of src in which every pixel is the weighted sum of the
// 5 x 5 block around it (border pixels repeated outwards), times 1 / divisor,
// blended with the input by strength, scaled to 0..255 plus bias, truncated,
// clamped and opaque. weights[(dx + 2) * 5 + (dy + 2)] weighs pixel (x + dx, y + dy).
// Single precision throughout, each operation in the same order for every pixel.
void convolveImage5x5(const QImage& src, QImage& dst, const float weights[25], float divisor,
                      float bias, float strength);
// The same with the row steps of one target (kConvolutionSteps).
void convolveImage5x5(const KvConvolutionSteps& steps, const QImage& src, QImage& dst,
                      const float weights[25], float divisor, float bias, float strength);
