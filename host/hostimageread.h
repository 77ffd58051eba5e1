// kvHostReadImage: how the host reads an image file that someone hands it
// (announce, a watched folder, a drop). Anything but a regular file, or a
// symbolic link to one, is refused before it is opened, so a FIFO cannot
// hang the host; an image whose header claims more than kHostMaxImageSide
// pixels a side is refused before any pixel memory is taken. The limit is
// above any the album can be set to, so the album still decides what it
// keeps.
#pragma once

#include "host/frameimage.h"

#include <QImage>
#include <QString>

constexpr int kHostMaxImageSide = 16384;

// False with the reason in `error` ("cannot read 'FILE': not a regular
// file", ...).
bool kvHostReadImage(const QString& path, QImage& image, QString* error = nullptr);

// Reads EXR and Radiance HDR files as float, the layer `layer` when the file
// has it and its default layer otherwise; any other file as 8-bit, as above.
bool kvHostReadImage(const QString& path, KvFrameImage& image, QString* error = nullptr,
                     const QString& layer = QString());
