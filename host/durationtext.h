// How the host writes a span of time for people: "40 ms", "12.5 s", "3:07",
// "1:02:03".
#pragma once

#include <QString>
#include <QtGlobal>

QString kvDurationText(qint64 msec);
