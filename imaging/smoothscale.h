// Smooth scaling up: the very words of the toolkit's smooth scaling of an
// image of RGB32 words to a size at least its own on both axes (each pixel
// weighs its four nearest source pixels in 1/256 steps, down and then
// across), with the rows split over the worker threads.
#pragma once

#include "imaging/kerneltable.h"

#include <QImage>
#include <QRgb>

// The row steps, one entry per target.
struct KvSmoothScaleSteps
{
    // out[i] = the words left[i] and right[i] source columns of row,
    // weighted 256 - weight[i] and weight[i], i < n.
    void (*across)(const QRgb* row, const int* left, const int* right, const int* weight, QRgb* out,
                   int n);
    // out[i] = top[i] and bottom[i] weighted 256 - weight and weight, i < n.
    void (*down)(const QRgb* top, const QRgb* bottom, int weight, QRgb* out, int n);

    explicit operator bool() const { return across != nullptr; }
};

extern const KvKernelTable<KvSmoothScaleSteps> kSmoothScaleSteps;

// Whether smoothScaledUp computes image at width x height itself: RGB32,
// not smaller on either axis, not the same size, within the toolkit's 32767.
bool smoothScaledUpHere(const QImage& image, int width, int height);

// QImage::scaled(width, height, Qt::IgnoreAspectRatio,
// Qt::SmoothTransformation) of an image smoothScaledUpHere takes, word for
// word, without its metadata; a null image when the allocation is refused.
QImage smoothScaledUp(const QImage& image, int width, int height);
QImage smoothScaledUp(const KvSmoothScaleSteps& steps, const QImage& image, int width, int height);
