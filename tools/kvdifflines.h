// Lines the 8-bit and the float comparison of kvdiff print alike.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

inline QString kvDiffSizeText(const QSize& size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// "Changed region: (x0, y0) to (x1, y1), W x H", or "none".
inline QString kvChangedRegionLine(const QRect& box)
{
    if (box.isEmpty())
        return QStringLiteral("Changed region: none");
    return QStringLiteral("Changed region: (%1, %2) to (%3, %4), %5")
        .arg(box.left())
        .arg(box.top())
        .arg(box.right())
        .arg(box.bottom())
        .arg(kvDiffSizeText(box.size()));
}
