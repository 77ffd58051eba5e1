// How two images differ: their placement (centred on each other, as the
// Compare view shows them, or at the top left), the figures of the difference over the part they
// share, and the Difference and Difference Highlight pictures. Pure pixel code.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Where two images of different sizes meet: centred on each other (as the
// Compare view shows them) or both at the top left corner.
enum class KvDiffAlign { Centre, TopLeft };

// Both images on a canvas as large as the larger of the two.
struct KvDiffPlacement
{
    QSize canvas;
    QPoint offsetA;
    QPoint offsetB;
    // The part both images cover, in canvas coordinates.
    QRect overlap;
};

KvDiffPlacement diffPlacement(const QSize& a, const QSize& b,
                              KvDiffAlign align = KvDiffAlign::Centre);

// The figures of B against A over their overlap. Channel differences are
// 0 to 255; R, G and B are compared, and alpha too when either image has an
// alpha channel. Positions are in A's pixels.
struct KvImageDiff
{
    QSize sizeA;
    QSize sizeB;
    // The compared part; smaller than one of the images when sizes differ.
    QSize overlap;
    bool sizesDiffer = false;
    // Same size and every compared pixel equal.
    bool identical = false;
    // An input had more than 8 bits a channel: the comparison, made at 8
    // bits, says nothing of the bits below.
    bool deeperThan8Bits = false;
    int channels = 3;
    int maxDifference = 0;
    // The first pixel, in scan order, with the largest difference; (-1, -1)
    // when nothing differs.
    QPoint maxAt = QPoint(-1, -1);
    double meanAbsolute = 0.0;
    double rmse = 0.0;
    // In dB for a peak of 255; infinite when nothing differs.
    double psnr = 0.0;
    // Pixels whose largest channel difference is above the threshold.
    int threshold = 0;
    qint64 differingPixels = 0;
    qint64 comparedPixels = 0;
    double differingShare = 0.0;
    // The differing pixels' bounding box; empty when none differ.
    QRect changedRegion;
};

KvImageDiff diffImages(const QImage& a, const QImage& b, int threshold = 0,
                       KvDiffAlign align = KvDiffAlign::Centre);

// Whether an image holds more than 8 bits a channel (16-bit or float).
bool hasMoreThan8BitChannels(const QImage& image);

// The figures as one line of text: "Identical" ("Identical at 8 bits" for
// deeper inputs), or the largest difference,
// mean, RMSE, PSNR, differing pixels and changed region, saying so when only
// the overlap of two sizes was compared.
QString describeImageDiff(const KvImageDiff& diff);

// The Difference picture over the overlap: |A - B| per channel times `gain`
// (at most 255), opaque.
QImage differenceImage(const QImage& a, const QImage& b, int gain,
                       KvDiffAlign align = KvDiffAlign::Centre);

// The Difference Highlight picture over the overlap: A's grey at half
// brightness, and the highlight colour where the largest channel difference
// is above `threshold`.
constexpr QRgb kHighlightColour = 0xFFFF00FFu;
QImage highlightImage(const QImage& a, const QImage& b, int threshold,
                      KvDiffAlign align = KvDiffAlign::Centre);

// The slider's 0.0 to 1.0 as a gain of 1 to 64, power-of-two steps, and as
// a threshold of 0 to 64.
int differenceGain(float slider);
int highlightThreshold(float slider);
