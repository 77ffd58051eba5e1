// kvHostReadImage: the safe reader with the host's limit.
#include "host/hostimageread.h"

#include "fileio/safeimagereader.h"

bool kvHostReadImage(const QString& path, QImage& image, QString* error)
{
    KvSafeImageReader reader(path);
    reader.setMaxSize({kHostMaxImageSide, kHostMaxImageSide});
    if (reader.read(image))
        return true;
    if (error)
        *error = reader.errorString();
    return false;
}
