// The Compare view's picture: two images centred on a grey checkerboard and
// combined by a wipe, a toggle or an opacity mix. Pure pixel code.
#pragma once

#include <QImage>

// Compare types, the ids of the Compare type menu.
enum KvCompareType {
    KvCompareOpacity = 0,
    KvCompareHorizontalWipe = 1,
    KvCompareVerticalWipe = 2,
    KvCompareToggle = 3,
    KvCompareDifference = 4,
    KvCompareHighlight = 5
};

// Light grey with 16 x 16 dark tiles where column and row numbers have the
// same parity, the top-left tile included.
void paintCheckerboard(QImage& image);

// The picture for the chosen images (either may be null; both null gives a
// null image). `split` is the slider value, 0.0 to 1.0; `toggle` 1 shows
// image1 under the Toggle type. The images are drawn opaque. Difference and
// Difference Highlight show their picture over the overlap of the two, on the
// checkerboard canvas; the slider sets the gain (x1 to x64) or the threshold
// (0 to 64).
QImage composeCompareCanvas(const QImage* image0, const QImage* image1, int compareType, int toggle,
                            float split);
// The same with the Difference types' own settings: the Difference's gain
// (1 to 64) and the Highlight's threshold, whatever the slider holds.
QImage composeCompareCanvas(const QImage* image0, const QImage* image1, int compareType, int toggle,
                            float split, int gain, int threshold);
