// kvHostReadImage: how the host reads an image file that someone hands it
// (announce, a watched folder). Anything but a regular file, or a symbolic
// link to one, is refused before it is opened, so a FIFO cannot hang the
// host; an image whose header claims more than kMaxSide pixels a side, or
// more than kMaxSide squared in all, is refused before any pixel memory is
// taken.
#pragma once

#include <QImage>
#include <QString>

constexpr int kHostMaxImageSide = 16384;

// False with a short reason in `error` ("not a regular file", ...).
bool kvHostReadImage(const QString& path, QImage& image, QString* error = nullptr);
