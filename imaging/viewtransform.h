// The view transform: scene-linear float pixels to display bytes, through
// an exposure, a view curve and a display gamma, for one channel or all.
#pragma once

#include "base/choice.h"
#include "base/floatimage.h"
#include "base/viewsettings.h"
#include "imaging/floatbytemap.h"
#include "imaging/thresholdlevels.h"

#include <QImage>

// Menu texts and command-line names; ids are the enums' values.
extern const KvChoiceTable kViewChoices;
extern const KvChoiceTable kViewChannelChoices;

// The defined byte of one colour value, the reference every faster form
// gives exactly: x = value * 2^exposure, NaN and x <= 0 give 0, x is
// clipped to 1, y = view(x) ^ (1 / gamma), byte = floor(y * 255 + 0.5).
// The value is single precision; everything after it is double.
int kvViewByte(float value, const KvViewSettings& settings);
// The byte of an alpha value: clipped to 0..1, times 255, rounded half up.
int kvAlphaByte(float alpha);
// The luminance of linear RGB, Rec. 709 weights, left to right in float.
inline float kvLuminance(const float* rgb)
{
    return 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
}

// Makes `target` the ARGB32 display image of `pixels` (reused when it
// already is one of that size) and gives its bits, detached once so that
// bands of rows can write them; null when it cannot be allocated, and for
// an empty image (with `empty` set).
uchar* kvDisplayTarget(const KvFloatPixels& pixels, QImage& target, bool& empty);

// One set of settings made ready to apply: building it costs about a
// millisecond, applying it is table look-ups, or on AVX-512 a search of the
// thresholds held in registers.
class KvViewTransform
{
public:
    explicit KvViewTransform(const KvViewSettings& settings = KvViewSettings());

    const KvViewSettings& settings() const { return m_settings; }
    // kvViewByte(value, settings()), from the table.
    int map(float value) const { return m_colour.map(value); }

    // Writes the display image of `pixels` into `target`, which becomes an
    // ARGB32 image of the same size (reused when it is one). RGB carries
    // the alpha; a single colour channel or the luminance (Rec. 709
    // weights, summed in single precision) shows as grey with the alpha;
    // alpha shows as opaque grey without exposure or view. Rows run on
    // parallelRows; the bytes do not depend on the thread count. False when
    // the target cannot be allocated.
    bool apply(const KvFloatPixels& pixels, QImage& target) const;
    // A new image; null when it cannot be allocated.
    QImage applied(const KvFloatPixels& pixels) const;

private:
    KvViewSettings m_settings;
    KvFloatByteMap m_colour;
    KvThresholdLevels m_levels; // m_colour's thresholds for the search
};
