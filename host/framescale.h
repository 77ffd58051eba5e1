// The frame buffer's zoom-out scaling: an area filter, so that a picture
// shown smaller than its pixels keeps fine lines and checkerboards as even
// tones instead of the moiré that dropping pixels gives. Pure pixel code.
#pragma once

#include <QImage>

// `image` scaled to width x height, each output pixel the mean of the
// source area it covers (partly covered pixels by their share); below an
// eighth of the size, the mean of 8 x 8 evenly spaced points of it, so the
// cost stays with the size shown. Colours are
// averaged premultiplied, so transparent pixels do not bleed their colour.
// The result is RGB32, or ARGB32_Premultiplied for an image with alpha;
// rows run on parallelRows and the bytes do not depend on the thread count.
// Null for an empty size or a refused allocation. Meant for shrinking; a
// side that grows takes the nearest pixel.
QImage kvAreaScaled(const QImage& image, int width, int height);
