// A TIFF writer for Deflate compression, which Qt's TIFF writer does not
// offer: 8-bit RGB, RGBA and grey images in strips, each row differenced
// (the horizontal predictor) and deflated. The resolution and colour space
// are written as Qt's writer writes them, so a read gives them back.
#pragma once

#include <QByteArray>

class QImage;

// True for the images kvEncodeTiffDeflate takes.
bool kvTiffDeflateTakes(const QImage& image);

// The TIFF file of `image` at deflate `level` 1-9; empty when the image is
// not taken or memory runs out.
QByteArray kvEncodeTiffDeflate(const QImage& image, int level);
