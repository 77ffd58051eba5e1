// kvReadImageFile: KvSafeImageReader with the tools' options and its error text.
#include "fileio/imagefileread.h"

#include <QImage>

namespace {

void configure(KvSafeImageReader& reader, const KvImageReadOptions& options)
{
    // One limit serves both sides: a maxSide of 1000 allows up to 1000 x 1000.
    reader.setMaxSize(QSize(options.maxSide, options.maxSide));
    reader.setAllowIncomplete(options.allowIncomplete);
    reader.setAutoOrient(options.autoOrient);
}

} // namespace

bool kvReadImageFile(const QString& path, QImage& image, QString& error,
                     const KvImageReadOptions& options)
{
    KvSafeImageReader reader(path);
    configure(reader, options);
    if (reader.read(image))
        return true;
    // The text belongs to this reader, which ends with the call, so it is copied out here; a
    // successful read leaves `error` alone.
    error = reader.errorString();
    return false;
}

QSize kvImageFileSize(const QString& path, const KvImageReadOptions& options)
{
    KvSafeImageReader reader(path);
    configure(reader, options);
    // The orientation option set above decides whether width and height come swapped.
    return reader.headerSize();
}
