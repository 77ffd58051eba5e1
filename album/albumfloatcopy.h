// The copy of a float source, which keeps its float data: an EXR's own
// bytes (its pixel type and every layer), or an HDR's pixels as an EXR of
// floats. Written whole or not at all.
#pragma once

#include <QString>

class KvFloatImage;

// `pixels` are the source's, read already; an EXR source is copied as it
// is. An existing target (the entry's reserved file) keeps its permissions.
bool kvWriteFloatCopy(const QString& source, const KvFloatImage& pixels, const QString& target,
                      QString* error);

// Copies the file `from` to `to` through the safe writer; `permissions` as
// KvSafeFileWriter takes them (-1: an existing target's own).
bool kvCopyFileSafely(const QString& from, const QString& to, int permissions, QString* error);
