// Writing an image file whole or not at all.
#pragma once

#include "fileio/imagewriteoptions.h"
#include "fileio/safefilewriter.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QImage;
class QIODevice;

// Writes `image` to `path` in `format` (a QImageWriter format name) through
// KvSafeFileWriter, encoded as `options` say. `permissions` -1 keeps the
// writer's default. On failure the old file stays as it was and `error`
// (when given) says why, for example "cannot write 'FILE': No space left on
// device".
bool kvWriteImageFile(const QString& path, const QImage& image, const QByteArray& format,
                      const KvImageWriteOptions& options, QString* error = nullptr,
                      int permissions = -1);
// kvWriteImageFile in two steps: the file's bytes written to its temporary
// file (null, with `error`, on failure), then its sync and rename over the
// target, which may run later on another thread, so that the wait for the
// device overlaps other work. The target is untouched until the second
// step succeeds; dropping the writer instead leaves it as it was.
std::unique_ptr<KvSafeFileWriter> kvStartImageFile(const QString& path, const QImage& image,
                                                   const QByteArray& format,
                                                   const KvImageWriteOptions& options,
                                                   QString* error = nullptr, int permissions = -1);
bool kvFinishImageFile(KvSafeFileWriter& file, QString* error = nullptr);
// The same with the default options; `quality` 0-100, when not -1, is the
// JPEG and WebP quality.
bool kvWriteImageFile(const QString& path, const QImage& image, const QByteArray& format,
                      int quality = -1, QString* error = nullptr, int permissions = -1);

// The bytes of the file kvWriteImageFile writes, onto any open `device`.
// On failure `reason` says why, without the file's name.
bool kvWriteImage(QIODevice& device, const QImage& image, const QByteArray& format,
                  const KvImageWriteOptions& options, QString& reason);

// The writer's format name for the extension of `path` ("png" for
// "shot.PNG"), or empty when no writer knows it.
QByteArray kvImageFormatForPath(const QString& path);
