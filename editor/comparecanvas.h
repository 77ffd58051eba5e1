// The Compare view's picture: two images centred on a grey checkerboard and
// combined by a wipe, a toggle or an opacity mix. Pure pixel code.
#pragma once

#include <QImage>

// Compare types, the ids of the Compare type menu.
enum KvCompareType {
    KvCompareOpacity = 0,
    KvCompareHorizontalWipe = 1,
    KvCompareVerticalWipe = 2,
    KvCompareToggle = 3
};

// Light grey with 16 x 16 dark tiles where column and row numbers have the
// same parity, the top-left tile included.
void paintCheckerboard(QImage& image);

// The picture for the chosen images (either may be null; both null gives a
// null image). `split` is the slider value, 0.0 to 1.0; `toggle` 1 shows
// image1 under the Toggle type. The images are drawn opaque.
QImage composeCompareCanvas(const QImage* image0, const QImage* image1, int compareType, int toggle,
                            float split);
