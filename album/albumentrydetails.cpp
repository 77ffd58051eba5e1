// Entry details as the user reads them.
#include "album/albumentrydetails.h"

#include "base/durationtext.h"
#include "floatimage/floatfileinfo.h"

#include <QDir>
#include <QStringList>

// Turns an entry's recorded details into text for the user. The tool tip is built line by line,
// reusing the pixel size text, and a detail that is unset adds no line; the float format text is
// one such detail, made from a float file's info.
QString kvPixelSizeText(const QSize& size)
{
    return QStringLiteral("%1 \u00d7 %2").arg(size.width()).arg(size.height());
}

QString kvAlbumEntryToolTip(const QString& name, const KvAlbumEntryDetails& details, bool kept)
{
    QStringList lines{kept ? QStringLiteral("%1 (kept)").arg(name) : name};
    if (details.captured.isValid())
        lines << QStringLiteral("Captured %1")
                     .arg(details.captured.toLocalTime().toString(
                         QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // A default QSize is -1 by -1 and so invalid, which leaves an unknown size out.
    if (details.pixelSize.isValid())
        lines << QStringLiteral("%1 pixels").arg(kvPixelSizeText(details.pixelSize));
    if (!details.floatFormat.isEmpty())
        lines << details.floatFormat;
    if (!details.sourceFile.isEmpty())
        lines << QStringLiteral("From %1").arg(QDir::toNativeSeparators(details.sourceFile));
    // Zero is a real time and gets its line; only negative values mean untimed.
    if (details.renderMilliseconds >= 0)
        lines << QStringLiteral("Rendered in %1").arg(kvDurationText(details.renderMilliseconds));
    return lines.join(QLatin1Char('\n'));
}

QString kvFloatFormatText(const KvFloatFileInfo& info)
{
    const int layers = int(info.layers.size());
    const KvFloatPixelType type = info.pixelType();
    const QString typeText = type == KvFloatPixelType::Half ? QStringLiteral("half float")
                                                            : kvFloatPixelTypeName(type);
    // The two-string arg fills %1 and %2 in one pass; the calls after it take the lowest marker
    // left, first %3, then %4.
    return QStringLiteral("%1, %2, %3 %4")
        .arg(info.format, typeText)
        .arg(layers)
        .arg(layers == 1 ? QStringLiteral("layer") : QStringLiteral("layers"));
}
