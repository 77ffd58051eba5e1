// Float difference figures. Each row is summed on its own, in double, and
// the rows are added in order afterwards, so the figures do not depend on
// how parallelRows splits the rows.
#include "imaging/floatdiff.h"

#include "engine/parallelrows.h"

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Running totals of one channel. The same type serves a single row, then the whole overlap, then
// all channels together, with add() joining them and figuresOf turning the result into figures.
struct ChannelSums
{
    double sumAbs = 0.0;
    double sumSquares = 0.0;
    double sumRelative = 0.0;
    double max = 0.0;
    qint64 counted = 0; // values in the sums
    // Counts differences above the threshold and also the non-finite ones, which are missing from
    // counted.
    qint64 changed = 0;
    qint64 nonFinite = 0;

    void add(const ChannelSums& o)
    {
        sumAbs += o.sumAbs;
        sumSquares += o.sumSquares;
        sumRelative += o.sumRelative;
        max = std::max(max, o.max);
        counted += o.counted;
        changed += o.changed;
        nonFinite += o.nonFinite;
    }
};

// The result of one row, written by sumRow alone. The counts here are of pixels, while those in
// channel are of values: a pixel changed in R and G adds one here and one to each of the two
// channels.
struct RowSums
{
    ChannelSums channel[4];
    qint64 changed = 0;
    qint64 nonFinite = 0;
    double max = 0.0;
    int maxX = -1; // overlap column of the row's first largest difference
    // These starting values lose against any real column in min and max.
    int left = INT_MAX;
    int right = -1;
};

void sumRow(const float* a, const float* b, int width, const KvFloatDiffSettings& s, RowSums& row)
{
    for (int x = 0; x < width; ++x, a += 4, b += 4) {
        bool changed = false;
        bool nonFinite = false;
        for (int c = 0; c < s.channels; ++c) {
            const float va = kvComparedValue(a, c, s.premultiplied);
            const float vb = kvComparedValue(b, c, s.premultiplied);
            ChannelSums& sums = row.channel[c];
            double d = 0.0;
            if (!kvFloatDifference(va, vb, d)) {
                ++sums.nonFinite;
                ++sums.changed;
                nonFinite = changed = true;
                continue;
            }
            ++sums.counted;
            // Equal values still count towards the mean. Leaving here also keeps NaN out of the
            // sums: for NaN against NaN d is 0, but the relative term below would divide by NaN.
            if (d == 0.0)
                continue;
            sums.sumAbs += d;
            sums.sumSquares += d * d;
            // A's value is the reference, and the epsilon bounds the divisor from below: a = 0
            // with d = 0.1 gives 0.01 / 0.01 = 1.
            sums.sumRelative += d * d / (double(va) * double(va) + kRelativeMseEpsilon);
            sums.max = std::max(sums.max, d);
            // Strictly greater, so the leftmost of equal maxima keeps its place.
            if (d > row.max) {
                row.max = d;
                row.maxX = x;
            }
            // A difference equal to the threshold is not a change, though it is already in the
            // sums and the maximum.
            if (d > s.threshold) {
                ++sums.changed;
                changed = true;
            }
        }
        row.nonFinite += nonFinite ? 1 : 0;
        if (changed) {
            ++row.changed;
            row.left = std::min(row.left, x);
            row.right = x;
        }
    }
}

KvFloatFigures figuresOf(const ChannelSums& s)
{
    KvFloatFigures f;
    f.maxAbs = s.max;
    f.changedPixels = s.changed;
    f.nonFinitePixels = s.nonFinite;
    // Leaves the means at 0 and avoids dividing by zero, both when no value was counted and when
    // nothing differed.
    if (s.counted == 0 || s.sumSquares == 0.0) {
        f.psnr = std::numeric_limits<double>::infinity();
        return f;
    }
    const double n = double(s.counted);
    f.meanAbs = s.sumAbs / n;
    f.rmse = std::sqrt(s.sumSquares / n);
    f.relMse = s.sumRelative / n;
    // This is 10 log10(1 / MSE) with the fraction turned over: four values each off by 0.1 sum to
    // 0.04, so n / sum is 100 and the PSNR 20 dB.
    f.psnr = 10.0 * std::log10(n / s.sumSquares);
    return f;
}

} // namespace

KvFloatDiff diffFloatImages(const KvFloatPixels& a, const KvFloatPixels& b,
                            const KvFloatDiffSettings& settings)
{
    KvFloatDiff diff;
    diff.sizeA = QSize(a.width, a.height);
    diff.sizeB = QSize(b.width, b.height);
    diff.sizesDiffer = diff.sizeA != diff.sizeB;
    diff.channels = settings.channels;
    diff.threshold = settings.threshold;
    const KvDiffPlacement place = diffPlacement(diff.sizeA, diff.sizeB, settings.align);
    const QRect& overlap = place.overlap;
    diff.overlap = overlap.size();
    diff.comparedPixels = qint64(overlap.width()) * overlap.height();

    // One slot per row, allocated before the bands start, so they write to separate elements
    // without a lock.
    std::vector<RowSums> rows(size_t(std::max(0, overlap.height())));
    // Turns overlap coordinates into each image's own: with the overlap at x = 20, offsetA.x 0 and
    // offsetB.x 20, reading starts at column 20 of A and column 0 of B.
    const int ax = overlap.x() - place.offsetA.x();
    const int ay = overlap.y() - place.offsetA.y();
    const int bx = overlap.x() - place.offsetB.x();
    const int by = overlap.y() - place.offsetB.y();
    parallelRows(overlap.width(), overlap.height(), [&](const KvRowBand& band) {
        for (int y = band.first; y < band.end; ++y)
            sumRow(a.row(ay + y) + qint64(ax) * 4, b.row(by + y) + qint64(bx) * 4, overlap.width(),
                   settings, rows[size_t(y)]);
    });

    ChannelSums total[4];
    ChannelSums all;
    qint64 changed = 0;
    qint64 nonFinite = 0;
    double max = 0.0;
    int top = -1;
    int bottom = -1;
    int left = INT_MAX;
    int right = -1;
    // Merged serially from the top, because floating-point sums depend on their order; the strict
    // comparison below also keeps the first row among equal maxima.
    for (int y = 0; y < int(rows.size()); ++y) {
        const RowSums& row = rows[size_t(y)];
        for (int c = 0; c < settings.channels; ++c)
            total[c].add(row.channel[c]);
        changed += row.changed;
        nonFinite += row.nonFinite;
        if (row.max > max) {
            max = row.max;
            diff.maxAt = QPoint(ax + row.maxX, ay + y);
        }
        if (row.changed > 0) {
            top = top < 0 ? y : top;
            bottom = y;
            left = std::min(left, row.left);
            right = std::max(right, row.right);
        }
    }
    for (int c = 0; c < settings.channels; ++c) {
        diff.channel[c] = figuresOf(total[c]);
        all.add(total[c]);
    }
    diff.all = figuresOf(all);
    // Adding the channels counted a pixel once for each channel it changed in, so the per-pixel
    // counts replace those sums.
    diff.all.changedPixels = changed;
    diff.all.nonFinitePixels = nonFinite;
    diff.changedShare = diff.comparedPixels > 0 ? double(changed) / double(diff.comparedPixels) : 0;
    // Both corners are inclusive, so a single changed pixel gives a 1 x 1 rectangle.
    if (top >= 0)
        diff.changedRegion = QRect(QPoint(ax + left, ay + top), QPoint(ax + right, ay + bottom));
    // Tests the maximum rather than the changed count, so a difference below the threshold still
    // makes the images not identical.
    diff.identical = !diff.sizesDiffer && max == 0.0 && nonFinite == 0;
    return diff;
}
