// Probe words: fixed decimals, so the line keeps its width as the cursor moves.
#include "kvcore/kvpixelprobe.h"

#include <QColor>

namespace {

QString unit(int byte)
{
    return QString::number(double(byte) / 255.0, 'f', 3);
}

} // namespace

QString pixelBytesText(QRgb pixel)
{
    return QStringLiteral("R %1 G %2 B %3").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

QString pixelValueText(QRgb pixel)
{
    int h = 0;
    int s = 0;
    int v = 0;
    QColor(pixel).getHsv(&h, &s, &v);
    // A grey has no hue: QColor's -1 shows as a dash.
    const QString hue = h < 0 ? QStringLiteral("\u2014") : QString::number(h);
    return QStringLiteral("%1 (%2 %3 %4) H %5 S %6 V %7")
        .arg(pixelBytesText(pixel), unit(qRed(pixel)), unit(qGreen(pixel)), unit(qBlue(pixel)), hue)
        .arg(s)
        .arg(v);
}

QString pixelPositionText(const QPoint& pixel)
{
    return QStringLiteral("%1, %2").arg(pixel.x()).arg(pixel.y());
}
