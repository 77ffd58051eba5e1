// Radiance HDR files made by the tests: flat, run-length (per component)
// and old-style run-length scan lines of a known pattern.
#pragma once

#include <QByteArray>
#include <QList>

#include <cmath>

enum class HdrRows { Flat, RunLength, OldRunLength };

// The RGBE pixel at (i, j): j along the scan line. Runs of equal green,
// blue constant, exponents 126 to 129.
inline QByteArray hdrPixel(int i, int j)
{
    QByteArray p(4, 0);
    p[0] = char((j * 37 + i * 11) % 256);
    p[1] = char((j / 4) * 10 + i);
    p[2] = char(200);
    p[3] = char(126 + (i + j) % 4);
    return p;
}

inline float hdrValue(int mantissa, int exponent)
{
    return exponent == 0 ? 0.0f : std::ldexp(float(mantissa) + 0.5f, exponent - 136);
}

// One component of a scan line in runs (count + 128, value) of three or
// more and literals (count, bytes) between them.
inline QByteArray runLengthComponent(const QByteArray& bytes)
{
    QByteArray out;
    int x = 0;
    while (x < bytes.size()) {
        int run = 1;
        while (x + run < bytes.size() && run < 127 && bytes[x + run] == bytes[x])
            ++run;
        if (run >= 3) {
            out.append(char(128 + run)).append(bytes[x]);
            x += run;
            continue;
        }
        int literal = 0;
        while (x + literal < bytes.size() && literal < 128
               && !(x + literal + 2 < bytes.size() && bytes[x + literal] == bytes[x + literal + 1]
                    && bytes[x + literal] == bytes[x + literal + 2]))
            ++literal;
        out.append(char(literal)).append(bytes.mid(x, literal));
        x += literal;
    }
    return out;
}

inline QByteArray hdrScanLine(int i, int length, HdrRows rows)
{
    QByteArray flat;
    for (int j = 0; j < length; ++j)
        flat += hdrPixel(i, j);
    if (rows == HdrRows::Flat)
        return flat;
    if (rows == HdrRows::OldRunLength) {
        // Every pixel but the first of the line repeated by a marker.
        QByteArray out;
        for (int j = 0; j < length; j += 2) {
            out += hdrPixel(i, j);
            if (j + 1 < length && j > 0)
                out += QByteArray("\x01\x01\x01\x01", 4);
            else if (j + 1 < length)
                out += hdrPixel(i, j + 1);
        }
        return out;
    }
    QByteArray out("\x02\x02", 2);
    out.append(char(length >> 8)).append(char(length & 0xFF));
    for (int c = 0; c < 4; ++c) {
        QByteArray component;
        for (int j = 0; j < length; ++j)
            component.append(flat[j * 4 + c]);
        out += runLengthComponent(component);
    }
    return out;
}

inline QByteArray hdrFile(int scanLines, int length, HdrRows rows,
                          const QByteArray& resolution = QByteArray())
{
    QByteArray out("#?RADIANCE\n# made by a test\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=1.0\n\n");
    out += resolution.isEmpty()
        ? "-Y " + QByteArray::number(scanLines) + " +X " + QByteArray::number(length)
        : resolution;
    out += '\n';
    for (int i = 0; i < scanLines; ++i)
        out += hdrScanLine(i, length, rows);
    return out;
}
