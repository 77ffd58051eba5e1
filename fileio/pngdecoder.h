// A PNG decoder for the files a renderer or our encoder writes: 8-bit RGB,
// RGBA and grey, not interlaced, with only the resolution, texts and a
// time beside the image data. It inflates the data in one call, a few times
// faster than Qt's reader, and gives exactly the image, format, resolution
// and texts Qt's reader gives. Any other file, and any irregularity (a bad
// checksum, data too short or too long), is left to Qt's reader, which then
// says what it always says.
#pragma once

#include <QByteArray>

class QIODevice;
class QImage;

// Decodes the whole PNG file `file` into `image`; false, with `image`
// untouched, when the file is not one this decoder takes as it is.
bool kvDecodePlainPng(const QByteArray& file, QImage& image);
// The same for the file the device holds from its position to its end,
// read into the thread's codec buffers; the device is left where the read
// ended.
bool kvDecodePlainPng(QIODevice& device, QImage& image);
