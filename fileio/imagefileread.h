// Reading an image file the safe way in one call, for the command-line tools.
#pragma once

#include "fileio/safeimagereader.h"

#include <QSize>
#include <QString>

class QImage;

// How the tools read: the side limit, and the two choices they offer.
struct KvImageReadOptions
{
    int maxSide = KvSafeImageReader::defaultMaxSide;
    bool allowIncomplete = false; // --allow-incomplete: take a cut file's partial picture
    bool autoOrient = true; // --no-auto-orient: the pixels as stored
};

// Reads `path` through KvSafeImageReader with those options. On failure
// `image` is left as it was and `error` says why.
bool kvReadImageFile(const QString& path, QImage& image, QString& error,
                     const KvImageReadOptions& options = {});

// The width and height a read of `path` would give (EXIF orientation
// applied unless asked not to), from the header alone; invalid when the
// header does not tell.
QSize kvImageFileSize(const QString& path, const KvImageReadOptions& options = {});
