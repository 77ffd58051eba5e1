// The frames of the sequence benchmark: what a renderer writes (a lit scene
// with a little sampling grain, so that neighbours are alike but seldom
// equal) and noise, at any size, the same pixels on every run.
#pragma once

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Each function fills a QImage row by row from a 32-bit generator that is seeded with a constant
// inside the call, so neither depends on the other or on the order of calls. The rendered scene is
// built pixel by pixel: a backdrop, then the balls over it, then one grain value added alike to
// red, green and blue. The noise frame skips the scene and stores generator bits directly as
// colour.
inline QImage sequenceRenderFrame(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Radii are given for a short side of 1080; at 540, k is 0.5 and the first ball's radius 165.
    const float k = float(std::min(w, h)) / 1080.0f;
    struct Ball
    {
        float cx, cy, r, red, green, blue;
    };
    const Ball balls[] = {{0.3f * w, 0.65f * h, 330 * k, 0.9f, 0.2f, 0.1f},
                          {0.65f * w, 0.6f * h, 400 * k, 0.2f, 0.5f, 0.9f},
                          {0.5f * w, 0.35f * h, 220 * k, 0.8f, 0.8f, 0.3f}};
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float t = float(y) / float(h);
            const float u = float(x) / float(w);
            float c[3];
            if (y < h * 2 / 3) {
                c[0] = 0.35f + 0.2f * t + 0.1f * u;
                c[1] = 0.5f + 0.25f * t - 0.08f * u * t;
                c[2] = 0.7f + 0.25f * t - 0.1f * u;
            } else {
                c[0] = 0.35f + 0.05f * u;
                c[1] = 0.31f;
                c[2] = 0.27f;
            }
            for (const Ball& b : balls) {
                const float dx = float(x) - b.cx;
                const float dy = float(y) - b.cy;
                const float d2 = (dx * dx + dy * dy) / (b.r * b.r);
                if (d2 >= 1.0f)
                    continue;
                const float z = std::sqrt(1.0f - d2);
                // At a ball's centre dx and dy are 0 and z is 1, giving 0.25 + 0.75 * 0.7 = 0.775.
                const float light = 0.25f
                    + 0.75f * std::max(0.0f, (-dx * 0.4f - dy * 0.5f) / b.r * 0.6f + z * 0.7f);
                c[0] = b.red * light;
                c[1] = b.green * light;
                c[2] = b.blue * light;
            }
            state = state * 1664525u + 1013904223u;
            // The grain stays within 0.005 either way, about 1.3 steps of 255. It uses the top
            // byte because the low bits of such a generator repeat quickly.
            const float grain = (float(state >> 24) / 255.0f - 0.5f) * 0.01f;
            int v[3];
            for (int i = 0; i < 3; ++i)
                v[i] = std::clamp(int((c[i] + grain) * 255.0f + 0.5f), 0, 255);
            row[x] = qRgb(v[0], v[1], v[2]);
        }
    }
    return image;
}

inline QImage sequenceNoiseFrame(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    uint32_t state = 99;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (state >> 8);
        }
    }
    return image;
}
