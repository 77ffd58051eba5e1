// The colour, brightness and alpha stages of a layer.
#pragma once

#include <QRgb>

class QImage;

enum KvColorType { ColorRgb = 0, ColorHsv = 1 };

// Which of the colour and brightness stages a layer runs, and their values.
struct KvColorStages
{
    bool color = false;
    int colorType = ColorRgb;
    float c1 = 1.0f, c2 = 1.0f, c3 = 1.0f;
    bool bright = false;
    float contrast = 1.0f, brightness = 1.0f, offset = 0.0f;
};

// colorAdjust, then brightAdjust, as stages asks, in one pass over the rows
// of src into dst (which may be src): each row goes through both while it is
// at hand. The words are those of the two calls one after the other.
void colorStages(const QImage& src, QImage& dst, const KvColorStages& stages);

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
// The same on one row of n pixels: alphaRow's words (ORed with alphaMask)
// give the alpha of row's.
void restoreAlphaRow(const QRgb* alphaRow, QRgb alphaMask, QRgb* row, int n);
// Whether every alpha byte of image is 255 (true too without an alpha
// channel).
bool isOpaque(const QImage& image);
// Whether restoreAlpha(source, copy) would leave every word of a copy of
// source as it is: then a copy with its alpha restored is source itself.
bool restoringAlphaKeepsWords(const QImage& source);
// restoreAlphaRow for an alpha row that is opaque throughout, without
// reading one.
void restoreOpaqueAlphaRow(QRgb* row, int n);
// Whether restoreOpaqueAlphaRow only sets each alpha byte to 255: then a
// stage that writes opaque words has restored the alpha already.
bool restoringOpaqueAlphaOnlySetsIt();
