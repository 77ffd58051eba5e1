// kvHostReadImage: a regular-file check, the header's size, then the decode.
#include "host/hostimageread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

bool kvHostReadImage(const QString& path, QImage& image, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QCoreApplication::translate("kvhost", "file not found"));
    if (!info.isFile())
        return fail(QCoreApplication::translate("kvhost", "not a regular file"));
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > kHostMaxImageSide || size.height() > kHostMaxImageSide
            || qint64(size.width()) * size.height()
                > qint64(kHostMaxImageSide) * kHostMaxImageSide))
        return fail(QCoreApplication::translate("kvhost",
                                                "the image is %1 x %2 pixels, more than "
                                                "%3 x %3")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(kHostMaxImageSide));
    image = reader.read();
    if (image.isNull())
        return fail(reader.errorString());
    return true;
}
