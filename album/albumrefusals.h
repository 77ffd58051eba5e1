// Why the album did not take an image, in the words the status bar shows.
#pragma once

#include <QSize>
#include <QString>

// "3000 × 2000 is over the 2048 limit"; empty when `size` is within the limits
// (or not known).
QString kvOverLimitReason(const QSize& size, int maxX, int maxY);

// Why `path` gives no image: "x.exr is missing", "x.txt is not an image the
// album can read", ...
QString kvUnreadableImageReason(const QString& path);
