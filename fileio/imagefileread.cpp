// kvReadImageFile: KvSafeImageReader with its limit and its error text.
#include "fileio/imagefileread.h"

#include <QImage>
#include <QSize>

bool kvReadImageFile(const QString& path, QImage& image, QString& error, int maxSide)
{
    KvSafeImageReader reader(path);
    reader.setMaxSize(QSize(maxSide, maxSide));
    if (reader.read(image))
        return true;
    error = reader.errorString();
    return false;
}
