// Zoom scaling: nearest-neighbour scaling that gives the very words of
// QImage::scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation), with
// the rows split over the worker threads.
#pragma once

#include "engine/engineexport.h"

#include <QImage>

// The image scaled to width x height, word for word, format and metadata
// as QImage::scaled gives them (an image of its own size is returned as it
// is, a size below 1 gives an empty image, as does a refused allocation).
KV_ENGINE_EXPORT QImage zoomScaled(const QImage& image, int width, int height);

// True when zoomScaled computes the pixels itself; otherwise it hands the
// image to QImage::scaled: formats other than RGB32, ARGB32 and premultiplied
// ARGB32, a single pixel (the toolkit fills its colour by another rule),
// sizes beyond the raster engine's 32767 (where it leaves pixels blank) and
// rows wider than the image together with a device pixel ratio (the toolkit
// then reads them at the packed stride).
KV_ENGINE_EXPORT bool zoomScaledHere(const QImage& image, int width, int height);
