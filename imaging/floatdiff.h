// How two scene-linear float images differ, in linear units: the largest
// and mean absolute difference, the RMSE, the relative MSE, the PSNR over a
// peak of 1.0 and the pixels changed by more than a threshold, for each of
// R, G, B and A and over all of them. Pure pixel code.
#pragma once

#include "base/floatimage.h"
#include "imaging/imagediff.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>

// The relative MSE's guard against dividing by a dark reference.
constexpr double kRelativeMseEpsilon = 0.01;

struct KvFloatDiffSettings
{
    // A pixel whose difference in a channel is above this has changed.
    double threshold = 0.0;
    // 3 compares R, G and B; 4 compares alpha too.
    int channels = 4;
    // Colour multiplied by alpha before it is compared.
    bool premultiplied = false;
    KvDiffAlign align = KvDiffAlign::Centre;
};

// The difference of A's value a and B's value b; false when they cannot be
// compared as numbers: one is NaN or infinite and the other not the same
// (NaN against NaN, and an infinity against the same one, are equal).
inline bool kvFloatDifference(float a, float b, double& d)
{
    if (std::isfinite(a) && std::isfinite(b)) {
        d = std::fabs(double(a) - double(b));
        return true;
    }
    d = 0.0;
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The value compared for channel c of an RGBA pixel.
inline float kvComparedValue(const float* pixel, int c, bool premultiplied)
{
    return premultiplied && c < 3 ? pixel[c] * pixel[3] : pixel[c];
}

// The figures of one channel, or of all compared channels together. A is
// the reference: the relative MSE divides by A's value squared.
struct KvFloatFigures
{
    double maxAbs = 0.0;
    double meanAbs = 0.0;
    double rmse = 0.0;
    double relMse = 0.0;
    // 10 log10(1 / MSE); infinite when nothing differs.
    double psnr = 0.0;
    // Pixels whose difference in this channel (in any channel, over all)
    // is above the threshold, or is not finite.
    qint64 changedPixels = 0;
    // Pixels where one side is NaN or infinite and the other is not the
    // same: they count as changed and stay out of every sum and maximum.
    qint64 nonFinitePixels = 0;
};

struct KvFloatDiff
{
    QSize sizeA;
    QSize sizeB;
    QSize overlap;
    bool sizesDiffer = false;
    // Same size and every compared value equal (NaN equal to NaN).
    bool identical = false;
    int channels = 4;
    double threshold = 0.0;
    KvFloatFigures channel[4]; // R, G, B, A; A only when compared
    KvFloatFigures all;
    // The first pixel, in scan order, with the largest finite difference, in
    // A's pixels; (-1, -1) when nothing differs.
    QPoint maxAt = QPoint(-1, -1);
    qint64 comparedPixels = 0;
    double changedShare = 0.0;
    // The changed pixels' bounding box, in A's pixels; empty when none.
    QRect changedRegion;
};

// B against A over their overlap, placed as diffPlacement places them. Sums
// are kept in double per row and added in row order, so the figures are the
// same for any thread count.
KvFloatDiff diffFloatImages(const KvFloatPixels& a, const KvFloatPixels& b,
                            const KvFloatDiffSettings& settings = KvFloatDiffSettings());
