// The row steps of the 5 x 5 convolution, one set per target.
#pragma once

#include "imaging/kerneltable.h"

#include <QRgb>

// A tap's input plane, already moved by its horizontal offset, and its weight.
struct KvTapSource
{
    const float* in;
    float weight;
};

struct KvConvolutionSteps
{
    // The three planes of one input row, 2 repeated border pixels on each side.
    void (*fill)(float* red, float* green, float* blue, const QRgb* line, int width);
    // out[x] = ((sum * k - o[x]) * s + o[x]) * 255 + bias, sum the taps'
    // products added in tap order; paddedWidth a multiple of 64.
    void (*convolve)(float* out, const KvTapSource* taps, int tapCount, const float* o, float k,
                     float s, float bias, int paddedWidth);
    // The opaque words of one output row from its three result planes.
    void (*pack)(QRgb* out, const float* red, const float* green, const float* blue, int width);

    explicit operator bool() const { return fill != nullptr; }
};

extern const KvKernelTable<KvConvolutionSteps> kConvolutionSteps;
