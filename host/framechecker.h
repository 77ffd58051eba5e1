// A picture with alpha drawn over the grey checkerboard of the Compare
// view, so that transparent parts read as transparent rather than black.
// Pure pixel code.
#pragma once

#include <QImage>

// How the colour of an ARGB32 image relates to its alpha: as a file's
// 8-bit pixels (straight), or already multiplied by it, as scene-linear
// renders are and so their display bytes.
enum class KvAlphaForm { Straight, Premultiplied };

// `image` over the checkerboard, opaque (RGB32). An image without alpha is
// returned as it is; any other format is read as straight ARGB32. Rows run
// on parallelRows. `board` is the caller's checkerboard, painted again only
// when its size is not the image's: a caller that redraws one picture often
// (the exposure dragged) paints it once.
QImage kvOverCheckerboard(const QImage& image, KvAlphaForm form, QImage& board);

// `picture` (any format, read as RGB32) with the pixels of `overlay` whose
// alpha is not 0 put over it, opaque: the clipping marks. The two are the
// same size; otherwise `picture` is returned as it is.
QImage kvWithOverlay(const QImage& picture, const QImage& overlay);
