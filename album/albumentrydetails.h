// What an album entry records about its image: when it was captured, its
// size, the file it came from, for a float file its format, and for the
// host's own renders the render time.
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
    QString floatFormat; // "EXR, half float, 5 layers"; empty for 8-bit images

    bool operator==(const KvAlbumEntryDetails& other) const
    {
        return captured == other.captured && pixelSize == other.pixelSize
            && sourceFile == other.sourceFile && renderMilliseconds == other.renderMilliseconds
            && floatFormat == other.floatFormat;
    }
};

// The tool tip of an entry's thumbnail: its name, then one line per known detail.
QString kvAlbumEntryToolTip(const QString& name, const KvAlbumEntryDetails& details, bool kept);

// "3000 × 2000", the way sizes are written to the user.
QString kvPixelSizeText(const QSize& size);

struct KvFloatFileInfo;
// "EXR, half float, 5 layers", "HDR, float, 1 layer": a float file in brief.
QString kvFloatFormatText(const KvFloatFileInfo& info);
