// The orientation stage.
#include "imaging/orientation.h"

#include <QImage>
#include <QTransform>

namespace {

qreal rotationAngle(int rotStep)
{
    switch (rotStep) {
    case 1:
        return 90.0;
    case 2:
        return 180.0;
    case 3:
        return 270.0;
    default:
        return 0.0;
    }
}

} // namespace

void orient(const QImage& src, QImage& dst, int flipDir, int rotStep)
{
    if (flipDir == 0) {
        // In place (the pipeline) there is nothing to copy.
        if (&dst != &src)
            dst = src.copy();
    } else if (flipDir == 1) {
        dst = src.mirrored(true, false);
    } else if (flipDir == 2) {
        dst = src.mirrored(false, true);
    }

    if (dst.isNull())
        return;
    QTransform matrix;
    if (rotStep != 4)
        matrix.rotate(rotationAngle(rotStep));
    dst = dst.transformed(matrix, Qt::FastTransformation);
}
