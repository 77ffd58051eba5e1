// Whether an image file ends as a whole file of its format ends: JPEG with its
// end-of-image marker, PNG with its IEND chunk, GIF with its trailer, BMP with
// as many bytes as its header gives. A file that is still being written, or
// was cut short, fails; the lenient JPEG and BMP readers would decode it.
// Other formats pass: their reader is the judge.
#pragma once

#include <QString>

bool kvImageFileEndsWhole(const QString& path);
