// kvHostReadImage: the safe readers with the host's limit.
#include "host/hostimageread.h"

#include "fileio/safeimagereader.h"
#include "floatimage/floatimagereader.h"

namespace {

// Reads into locals and assigns `image` only when both the header and the pixels were read, so a
// failed read leaves the caller's image as it was.
bool readFloat(const QString& path, KvFrameImage& image, QString* error, const QString& layer)
{
    KvFloatImageReader reader(path);
    reader.setMaxSize({kHostMaxImageSide, kHostMaxImageSide});
    KvFrameImage read;
    auto pixels = std::make_shared<KvFloatImage>();
    // The header comes first because its layer list decides which layer to ask for.
    if (reader.readInfo(read.info)) {
        // A layer chosen for another file falls back to this file's default.
        const QString wanted = read.info.layer(layer) ? layer : QString();
        if (reader.read(*pixels, wanted)) {
            read.floatImage = std::move(pixels);
            read.path = path;
            image = read;
            return true;
        }
    }
    // Reached when either step fails; the reader holds the reason for both.
    if (error)
        *error = reader.errorString();
    return false;
}

} // namespace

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

bool kvHostReadImage(const QString& path, KvFrameImage& image, QString* error, const QString& layer)
{
    // The file's kind picks the reader; `layer` matters only to the float one.
    if (KvFloatImageReader::isFloatImageFile(path))
        return readFloat(path, image, error, layer);
    QImage bytes;
    if (!kvHostReadImage(path, bytes, error))
        return false;
    // Replaces the whole frame image, so nothing of an earlier one remains. The path is set
    // afterwards, since this assignment would overwrite it.
    image = KvFrameImage(bytes);
    image.path = path;
    return true;
}
