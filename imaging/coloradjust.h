// The colour, brightness and alpha stages of a layer.
#pragma once

class QImage;

// type 0: scale red, green, blue by c1, c2, c3; type 1: scale hue,
// saturation, value. Writes opaque pixels into dst (may be src itself);
// dst must have at least src's size. Other types leave dst unchanged.
void colorAdjust(const QImage& src, QImage& dst, int type, float c1, float c2, float c3);

// Contrast curve, brightness factor and gamma offset; offset is
// (gamma - 1) * 0.5 in single precision. Writes opaque pixels into dst.
void brightAdjust(const QImage& src, QImage& dst, float contrast, float brightness, float offset);

// Gives adjusted the alpha of source, pixel by pixel, over the area both
// images cover.
void restoreAlpha(const QImage& source, QImage& adjusted);
