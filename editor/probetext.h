// The probe lines under the Results and Compare views: the pixel under the
// cursor in words. Pure: images and positions in, text out.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

class KvFloatImage;

// "12, 34   R 255 G 128 B 0 (1.000 0.502 0.000) H 30 S 255 V 255   Source: R 10
// G 20 B 30": the result's pixel, then the active layer's source pixel at the
// same position before any adjustment ("—" outside it or without a source).
// A float source adds its linear values there: "Linear: R 0.180 G 0.126
// B 0.054 A 1.000".
QString resultsProbeText(const QImage& result, const QImage* source, const QPoint& pixel,
                         const KvFloatImage* floatSource = nullptr);

// "12, 34   Primary: R 1 G 2 B 3   Secondary: R 1 G 5 B 3   Difference: R 0 G 3
// B 0": both compared images at a canvas position, placed as the Compare view
// centres them ("—" for an image that does not cover it), and their absolute
// difference per channel where both do.
QString compareProbeText(const QImage* image0, const QString& name0, const QImage* image1,
                         const QString& name1, const QPoint& canvasPixel);
