// An opaque image of random pixels from a fixed seed: noise compresses
// badly, so its PNG is about as large as its pixels.
#pragma once

#include <QImage>
#include <QRandomGenerator>

inline QImage noiseImage(int w, int h, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = random.generate() | 0xFF000000u;
    }
    return image;
}
