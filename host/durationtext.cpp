// kvDurationText: milliseconds below a second, tenths below a minute, then
// clock style.
#include "host/durationtext.h"

// Negative input counts as zero, and clock style drops whatever is left below a whole second.
QString kvDurationText(qint64 msec)
{
    msec = qMax<qint64>(0, msec);
    if (msec < 1000)
        return QStringLiteral("%1 ms").arg(msec);
    if (msec < 60000)
        return QStringLiteral("%1 s").arg(double(msec) / 1000.0, 0, 'f', 1);
    const qint64 seconds = msec / 1000;
    const QString mmss =
        QStringLiteral("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return mmss;
    // 3723000 ms makes mmss "2:03"; under an hour it is padded to "02:03", giving "1:02:03".
    return QStringLiteral("%1:%2")
        .arg(seconds / 3600)
        .arg(mmss.rightJustified(5, QLatin1Char('0')));
}
