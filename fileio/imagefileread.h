// Reading an image file the safe way in one call, for the command-line tools.
#pragma once

#include <QString>

#include "fileio/safeimagereader.h"

class QImage;

// Reads `path` through KvSafeImageReader with each side at most `maxSide`.
// On failure `image` is left as it was and `error` says why.
bool kvReadImageFile(const QString& path, QImage& image, QString& error,
                     int maxSide = KvSafeImageReader::defaultMaxSide);
