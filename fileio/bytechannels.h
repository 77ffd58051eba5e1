// The 8-bit formats our encoders take as they are, and their channels.
#pragma once

#include <QImage>

// The channels a file stores for one pixel of `format`: 1 for grey, 3 for
// RGB32 (its alpha byte unused), 4 for ARGB32; 0 for a format the encoders
// leave to Qt's writers.
inline int kvByteChannels(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Grayscale8:
        return 1;
    case QImage::Format_RGB32:
        return 3;
    case QImage::Format_ARGB32:
        return 4;
    default:
        return 0;
    }
}
