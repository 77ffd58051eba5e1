// KvFrameImage: an image file as the frame buffer shows it. An 8-bit file
// keeps its decoded QImage as it is; an EXR or HDR file keeps the float
// pixels of one layer, the file's layers and its path, so that another
// layer can be read and the view settings applied again.
#pragma once

#include "base/floatimage.h"
#include "floatimage/floatfileinfo.h"

#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QString>

#include <memory>

struct KvFrameImage
{
    QImage image; // the 8-bit image; null for a float file
    // Shared: the frame buffer, the render queue's "shown before" copy and
    // a signal's copies hold the same pixels.
    std::shared_ptr<const KvFloatImage> floatImage;
    KvFloatFileInfo info; // the float file's layers
    // The file shown, when it has one; a float file's other layers are
    // read from it.
    QString path;

    KvFrameImage() = default;
    // An 8-bit image (a render, a PNG); implicit, so that 8-bit images are
    // handed over as they always were.
    KvFrameImage(const QImage& bytes) : image(bytes) { }

    bool isFloat() const { return floatImage && !floatImage->isNull(); }
    bool isNull() const { return !isFloat() && image.isNull(); }
    QSize size() const
    {
        return isFloat() ? QSize(floatImage->width(), floatImage->height()) : image.size();
    }
    // The layer shown ("" for the default one).
    QString layer() const { return isFloat() ? floatImage->layerName() : QString(); }
};

Q_DECLARE_METATYPE(KvFrameImage)
