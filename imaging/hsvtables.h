// What QColor's HSV arithmetic computes from bytes alone, as tables worked
// out once, and its rounding of 16-bit channels.
#pragma once

#include "base/truncate.h"

#include <cstdint>

// QColor keeps channels as 16-bit values and rounds them back to bytes.
// Its rounding is d + 0.5 truncated for the values met here, which are
// never negative.
inline int qcolorRound(double d)
{
    return truncToInt(d + 0.5);
}

inline int qcolorByte(int wide)
{
    return (wide + 128) / 257;
}

// What QColor's HSV arithmetic computes from bytes alone, worked out once.
struct KvHsvTables
{
    double unit[256]; // byte as QColor's 16-bit channel, 0.0 to 1.0
    uint8_t saturation[256][256]; // [max][min] of the RGB bytes; 0 unless max > min
    uint8_t valueByte[256]; // the value channel back as a byte
    uint8_t lowByte[256][256]; // [s][v]: v(1 - s) as a byte
    // Per hue, QColor's sector i = trunc(hue / 60) and f = hue / 60 - i:
    // the falling or rising channel is v(1 - s * ramp) with ramp f in the
    // odd sectors and 1 - f in the even ones; order says which of v, that
    // channel and v(1 - s) go to red, green and blue.
    double ramp[360];
    uint8_t order[360][3];

    // Out of line, so that hsvTables() stays small enough to inline into
    // every pixel loop.
    __attribute__((noinline)) KvHsvTables()
    {
        for (int i = 0; i < 256; ++i)
            unit[i] = double(i * 257) / 65535.0;
        for (int mx = 0; mx < 256; ++mx) {
            for (int mn = 0; mn < 256; ++mn) {
                const double delta = unit[mx] - unit[mn];
                saturation[mx][mn] = mx > mn
                    ? uint8_t(qcolorByte(qcolorRound((delta / unit[mx]) * 65535.0)))
                    : 0;
            }
        }
        for (int v = 0; v < 256; ++v) {
            valueByte[v] = uint8_t(qcolorByte(qcolorRound(unit[v] * 65535.0)));
            for (int s = 0; s < 256; ++s)
                lowByte[s][v] = uint8_t(
                    qcolorByte(qcolorRound(unit[v] * (1.0 - unit[s]) * 65535.0)));
        }
        // Indices into {v, the ramp channel, v(1 - s)} for sectors 0 to 5.
        static const uint8_t sectorOrder[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1},
                                                  {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
        for (int h = 0; h < 360; ++h) {
            const double hh = double(h * 100) / 6000.0;
            const int sector = truncToInt(hh);
            const double f = hh - sector;
            ramp[h] = (sector & 1) ? f : 1.0 - f;
            for (int c = 0; c < 3; ++c)
                order[h][c] = sectorOrder[sector][c];
        }
    }
};

inline const KvHsvTables& hsvTables()
{
    static const KvHsvTables tables;
    return tables;
}
