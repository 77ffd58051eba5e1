// The directory of an ICO or CUR file checked before any decoding: each
// entry must lie inside the file, and the image it holds (a bitmap or a PNG)
// must claim sides the reader accepts. Qt's plug-in trusts the entries and
// would try to allocate what a damaged one claims.
#pragma once

#include <QSize>
#include <QString>

class QIODevice;

struct KvIcoCheck
{
    QString problem; // empty when every entry is sound
    QSize largest; // the largest sides an entry claims
};

KvIcoCheck kvCheckIcoDirectory(QIODevice& device);
