// Whether an image file ends as a whole file of its format ends: JPEG with its
// end-of-image marker, PNG with its IEND chunk, GIF with its trailer, BMP and
// uncompressed TGA with as many bytes as their header gives. A file that is
// still being written, or was cut short, fails; the lenient readers would
// decode it with the missing part grey. Other formats pass: their reader is
// the judge.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

bool kvImageFileEndsWhole(const QString& path);
// The same for a device that can seek, whose data is of `format` (a
// QImageReader format name; the formats with a signature need none). The
// device's position is kept.
bool kvImageDataEndsWhole(QIODevice& device, const QByteArray& format);
