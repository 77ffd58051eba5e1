// The words a pixel probe shows for one pixel, shared by every image view's
// probe line.
#pragma once

#include <QPoint>
#include <QRgb>
#include <QString>

// "R 255 G 128 B 0 (1.000 0.502 0.000) H 30 S 255 V 255": the channels as
// bytes and as 0.0 to 1.0, then hue, saturation and value as QColor gives
// them (hue -1 for a grey).
QString pixelValueText(QRgb pixel);
// "R 255 G 128 B 0": the bytes alone.
QString pixelBytesText(QRgb pixel);
// "12, 34": an image position.
QString pixelPositionText(const QPoint& pixel);
