// What an album entry records about its image: when it was captured, its
// size, the file it came from and, for the host's own renders, the render time.
#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

struct KvAlbumEntryDetails
{
    QDateTime captured;
    QSize pixelSize;
    QString sourceFile; // empty when the image did not come from a file
    qint64 renderMilliseconds = -1; // -1: not a render the host timed

    bool operator==(const KvAlbumEntryDetails& other) const
    {
        return captured == other.captured && pixelSize == other.pixelSize
            && sourceFile == other.sourceFile && renderMilliseconds == other.renderMilliseconds;
    }
};

// The tool tip of an entry's thumbnail: its name, then one line per known detail.
QString kvAlbumEntryToolTip(const QString& name, const KvAlbumEntryDetails& details, bool kept);

// "3000 × 2000", the way sizes are written to the user.
QString kvPixelSizeText(const QSize& size);
