// Images big enough to be split into row bands, and the check that a kernel
// gives the very same result on any number of threads.
#pragma once

#include "engine/parallelrows.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstdint>
#include <functional>

// Fixed-seed pseudo-random pixels, no two neighbours alike; alpha random too
// when asked, otherwise an RGB32 image whose alpha bytes are random.
inline QImage seededNoise(int w, int h, uint32_t seed, bool alpha = false)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    uint32_t state = 0x9E3779B9u ^ seed;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = state ^ (state >> 15);
        }
    }
    return image;
}

// What a render looks like: a sky gradient, a flat floor and a shaded ball,
// so that neighbours often share a colour.
inline QImage renderLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int sky = 120 + y * 100 / h;
        for (int x = 0; x < w; ++x) {
            row[x] = y < h * 2 / 3 ? qRgb(sky / 2, sky * 3 / 4, sky) : qRgb(90, 80, 70);
            const float dx = (x - w * 0.4f) / (w * 0.3f);
            const float dy = (y - h * 0.5f) / (h * 0.3f);
            const float d2 = dx * dx + dy * dy;
            if (d2 < 1.0f) {
                const float shade = 0.15f
                    + 0.85f * std::max(0.0f, -0.5f * dx - 0.6f * dy + 0.62f * std::sqrt(1.0f - d2));
                row[x] = qRgb(int(230 * shade), int(60 * shade), int(25 * shade));
            }
        }
    }
    return image;
}

// Size, format and words of an image as bytes, for exact comparison.
inline QByteArray imageBytes(const QImage& image)
{
    QByteArray out = QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height())
        + ':' + QByteArray::number(int(image.format())) + ':';
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                   image.width() * image.depth() / 8);
    return out;
}

// Runs `run` on 1, 2, 3 and 7 threads; empty when every result equals the
// one-thread result, otherwise the first thread count that differs.
inline QString threadCountThatDiffers(const std::function<QByteArray()>& run)
{
    struct Restore
    {
        ~Restore() { setThreadCount(0); }
    } restore;
    setThreadCount(1);
    const QByteArray single = run();
    for (int n : {2, 3, 7}) {
        setThreadCount(n);
        if (run() != single)
            return QStringLiteral("%1 threads").arg(n);
    }
    return QString();
}
