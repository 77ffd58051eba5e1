// Refusal reasons for renders and files the album does not take.
#include "album/albumrefusals.h"

#include "album/albumentrydetails.h"

#include <QFileInfo>
#include <QImageReader>

// Words why an image was refused: an empty text means the size raised no objection, and the file
// check goes from missing, to not a file, to not an image.
QString kvOverLimitReason(const QSize& size, int maxX, int maxY)
{
    if (!size.isValid() || (size.width() <= maxX && size.height() <= maxY))
        return QString();
    // Equal limits shorten to "2048"; 2048 and 1024 read "2048 × 1024".
    const QString limit = maxX == maxY ? QString::number(maxX) : kvPixelSizeText(QSize(maxX, maxY));
    return QStringLiteral("%1 is over the %2 limit").arg(kvPixelSizeText(size), limit);
}

QString kvUnreadableImageReason(const QString& path)
{
    const QFileInfo info(path);
    const QString file = info.fileName();
    if (!info.exists())
        return QStringLiteral("%1 is missing").arg(file);
    if (!info.isFile())
        return QStringLiteral("%1 is not a file").arg(file);
    if (!QImageReader(path).canRead())
        return QStringLiteral("%1 is not an image the album can read").arg(file);
    // canRead() does not decode the pixels, so a truncated image can end here.
    return QStringLiteral("%1 cannot be read").arg(file);
}
