// Writing an image file whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// Writes `image` to `path` in `format` (a QImageWriter format name) through
// KvSafeFileWriter. `quality` -1 is the format's default; `permissions` -1
// keeps the writer's default. On failure the old file stays as it was and
// `error` (when given) says why, for example "cannot write 'FILE': No space
// left on device".
bool kvWriteImageFile(const QString& path, const QImage& image, const QByteArray& format,
                      int quality = -1, QString* error = nullptr, int permissions = -1);

// The writer's format name for the extension of `path` ("png" for
// "shot.PNG"), or empty when no writer knows it.
QByteArray kvImageFormatForPath(const QString& path);
