// The fixed 2048 x 2048 images every benchmark runs on (the album's default
// size limit), made in code so that every run sees the same pixels.
// KV_BENCH_SIZE makes them smaller, for the smoke run that only proves each
// benchmark still runs.
#pragma once

#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>

inline int benchSize()
{
    static const int size = [] {
        bool ok = false;
        const int fromEnv = qEnvironmentVariableIntValue("KV_BENCH_SIZE", &ok);
        return ok && fromEnv > 0 ? fromEnv : 2048;
    }();
    return size;
}

// Pseudo-random pixels: no two neighbours alike. Opaque unless asked.
inline QImage benchNoiseImage(uint32_t seed, bool opaque = true, int kBenchSize = benchSize())
{
    QImage image(kBenchSize, kBenchSize, QImage::Format_ARGB32);
    uint32_t state = 0x9E3779B9u ^ seed;
    for (int y = 0; y < kBenchSize; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kBenchSize; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = opaque ? 0xFF000000u | (state >> 8) : state;
        }
    }
    return image;
}

// What a render looks like: a sky gradient, a flat floor and a few shaded
// balls, so that neighbours often share a colour.
inline QImage benchRenderImage(int kBenchSize = benchSize())
{
    QImage image(kBenchSize, kBenchSize, QImage::Format_RGB32);
    struct Ball
    {
        float cx, cy, r;
        float red, green, blue;
    };
    const Ball balls[] = {{600, 1300, 380, 0.9f, 0.2f, 0.1f},
                          {1400, 1200, 450, 0.2f, 0.5f, 0.9f},
                          {1000, 700, 250, 0.8f, 0.8f, 0.3f}};
    // The balls are placed for 2048 x 2048 and scaled with the image.
    const float k = float(kBenchSize) / 2048.0f;
    for (int y = 0; y < kBenchSize; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int sky = 120 + y * 100 / kBenchSize;
        for (int x = 0; x < kBenchSize; ++x)
            row[x] = y < kBenchSize * 2 / 3 ? qRgb(sky / 2, sky * 3 / 4, sky) : qRgb(90, 80, 70);
        for (const Ball& b : balls) {
            for (int x = 0; x < kBenchSize; ++x) {
                const float dx = (x - b.cx * k) / (b.r * k);
                const float dy = (y - b.cy * k) / (b.r * k);
                const float d2 = dx * dx + dy * dy;
                if (d2 >= 1.0f)
                    continue;
                const float shade = 0.15f
                    + 0.85f * std::max(0.0f, -0.5f * dx - 0.6f * dy + 0.62f * std::sqrt(1.0f - d2));
                row[x] = qRgb(int(255 * shade * b.red), int(255 * shade * b.green),
                              int(255 * shade * b.blue));
            }
        }
    }
    return image;
}
