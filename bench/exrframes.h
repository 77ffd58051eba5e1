// The float frames of the EXR sequence benchmark: a render-like frame made
// scene-linear (the sequence benchmark's lit scene, brighter to the right,
// so that its highlights pass 1) and noise from 0 to 2, as half-float RGBA.
#pragma once

#include "bench/sequenceframes.h"
#include "floatimage/exrwriter.h"

#include <cmath>
#include <cstdint>

inline float srgbToLinear(int byte)
{
    const float v = float(byte) / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

inline KvFloatImage exrRenderFrame(int w, int h)
{
    const QImage bytes = sequenceRenderFrame(w, h);
    KvFloatImage image;
    if (!image.allocate(w, h))
        return image;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(bytes.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const float gain = 1.0f + 3.0f * float(x) / float(w);
            float* p = image.pixel(x, y);
            p[0] = srgbToLinear(qRed(row[x])) * gain;
            p[1] = srgbToLinear(qGreen(row[x])) * gain;
            p[2] = srgbToLinear(qBlue(row[x])) * gain;
            p[3] = 1.0f;
        }
    }
    return image;
}

inline KvFloatImage exrNoiseFrame(int w, int h)
{
    KvFloatImage image;
    if (!image.allocate(w, h))
        return image;
    uint32_t state = 77;
    for (int y = 0; y < h; ++y) {
        float* p = image.scanLine(y);
        for (int i = 0; i < w * 4; ++i) {
            state = state * 1664525u + 1013904223u;
            p[i] = (i % 4 == 3) ? 1.0f : float(state >> 8) / float(1 << 23);
        }
    }
    return image;
}

inline bool writeHalfExr(const QString& path, const KvFloatImage& image)
{
    KvExrWriter writer(path);
    writer.setPixelType(KvFloatPixelType::Half);
    return writer.write(image);
}
