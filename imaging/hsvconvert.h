// The QColor HSV/RGB conversions, word for word as QColor computes them,
// without constructing colours per pixel.
#pragma once

#include "imaging/hsvtables.h"

#include <QRgb>
#include <QtGlobal>

// QColor::setRgb(word) then getHsv, with QColor's own arithmetic (hue -1
// for greys) but without constructing colours per pixel. The test walks
// every word and compares with QColor.
inline void rgbToHsv(QRgb pixel, int& h, int& s, int& v)
{
    const KvHsvTables& t = hsvTables();
    const int ri = qRed(pixel);
    const int gi = qGreen(pixel);
    const int bi = qBlue(pixel);
    const int maxi = qMax(qMax(ri, gi), bi);
    const int mini = qMin(qMin(ri, gi), bi);
    v = maxi;
    if (maxi == mini) {
        h = -1;
        s = 0;
        return;
    }
    s = t.saturation[maxi][mini];
    const double r = t.unit[ri];
    const double g = t.unit[gi];
    const double b = t.unit[bi];
    const double delta = t.unit[maxi] - t.unit[mini];
    // QColor's three cases, (g - b) / delta, 2 + (b - r) / delta and
    // 4 + (r - g) / delta, chosen without branches: on a photograph the
    // largest channel changes from pixel to pixel. Adding 0.0 changes no
    // value here (g - b is never -0.0).
    const bool redMax = ri == maxi;
    const bool greenMax = !redMax && gi == maxi;
    const double x = redMax ? g : greenMax ? b : r;
    const double y = redMax ? b : greenMax ? r : g;
    const double base = redMax ? 0.0 : greenMax ? 2.0 : 4.0;
    double hue = base + (x - y) / delta;
    hue *= 60.0;
    hue += hue < 0.0 ? 360.0 : 0.0;
    h = qcolorRound(hue * 100.0) / 100;
}

// The value and the saturation that rgbToHsv gives, for callers that need
// no hue.
inline int hsvValue(QRgb pixel)
{
    return qMax(qMax(qRed(pixel), qGreen(pixel)), qBlue(pixel));
}

inline int hsvSaturation(QRgb pixel)
{
    const int maxi = qMax(qMax(qRed(pixel), qGreen(pixel)), qBlue(pixel));
    const int mini = qMin(qMin(qRed(pixel), qGreen(pixel)), qBlue(pixel));
    return hsvTables().saturation[maxi][mini];
}

// QColor's 16-bit falling or rising channel, from its doubles, for a hue of
// 0 to 359 and s and v of 0 to 255.
inline int rampChannel(int hue, int s, int v)
{
    const KvHsvTables& t = hsvTables();
    return qcolorRound(t.unit[v] * (1.0 - (t.unit[s] * t.ramp[hue])) * 65535.0);
}

// The channels of a colour (hue 0 to 359, s 1 to 255) whose falling or
// rising channel is wide: v, that channel and v(1 - s) as the hue's sector
// arranges them.
inline void arrangeHsvParts(int hue, int s, int v, int wide, int& r, int& g, int& b)
{
    const KvHsvTables& t = hsvTables();
    const int parts[3] = {t.valueByte[v], qcolorByte(wide), t.lowByte[s][v]};
    r = parts[t.order[hue][0]];
    g = parts[t.order[hue][1]];
    b = parts[t.order[hue][2]];
}

// QColor::setHsv(h, s, v, 255) then getRgb, likewise checked against QColor
// on every input. Out of range, Qt warns and holds an invalid colour, which
// reads black: this gives black without the warning. A hue above 359 is
// reduced modulo 360, as Qt does.
inline void hsvToRgb(int h, int s, int v, int& r, int& g, int& b)
{
    if (h < -1 || s < 0 || s > 255 || v < 0 || v > 255) {
        r = g = b = 0;
        return;
    }
    if (s == 0 || h == -1) {
        r = g = b = hsvTables().valueByte[v];
        return;
    }
    const int hue = h % 360;
    arrangeHsvParts(hue, s, v, rampChannel(hue, s, v), r, g, b);
}
