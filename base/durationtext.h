// How a span of time is written for people, with the precision that fits
// it: "35 ms", "1.2 s", "3 min 4 s", "1 h 2 min".
#pragma once

#include <QString>
#include <QtGlobal>

inline QString kvDurationText(qint64 msec)
{
    msec = qMax<qint64>(0, msec);
    if (msec < 1000)
        return QStringLiteral("%1 ms").arg(msec);
    // Rounded first, so 59.96 s does not read "60.0 s".
    const qint64 tenths = (msec + 50) / 100;
    if (tenths < 600)
        return QStringLiteral("%1 s").arg(double(tenths) / 10.0, 0, 'f', 1);
    const qint64 seconds = (msec + 500) / 1000;
    const auto pair = [](qint64 big, const char* bigUnit, qint64 small, const char* smallUnit) {
        QString text = QStringLiteral("%1 %2").arg(big).arg(QLatin1String(bigUnit));
        if (small > 0)
            text += QStringLiteral(" %1 %2").arg(small).arg(QLatin1String(smallUnit));
        return text;
    };
    if (seconds < 3600)
        return pair(seconds / 60, "min", seconds % 60, "s");
    const qint64 minutes = (seconds + 30) / 60;
    return pair(minutes / 60, "h", minutes % 60, "min");
}
