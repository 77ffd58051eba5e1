// Harmless library lines and the folded reason of a failed read.
#include "fileio/librarymessage.h"

#include <QByteArrayList>
#include <QRegularExpression>

namespace {

constexpr int kMaxReasonLength = 200;

QString libraryFor(const QByteArray& format)
{
    static const struct
    {
        const char* format;
        const char* library;
    } names[] = {{"png", "libpng"},   {"tif", "libtiff"},  {"tiff", "libtiff"},
                 {"jxl", "libjxl"},   {"webp", "libwebp"}, {"heif", "libheif"},
                 {"heic", "libheif"}, {"jp2", "JasPer"},   {"avif", "the AV1 decoder"}};
    for (const auto& name : names) {
        if (format == name.format)
            return QLatin1String(name.library);
    }
    return QString::fromLatin1(format.toUpper()) + QLatin1String(" decoder");
}

// "libpng error: IDAT: CRC error" and "./lib/jxl/decode.cc:2143: missing
// input" say who and where; the reason keeps what went wrong.
QString withoutPrefix(QString line)
{
    static const QRegularExpression errorPrefix(QStringLiteral("^lib\\w+ error: "));
    static const QRegularExpression location(QStringLiteral("^\\S+\\.(c|cc|cpp|cxx|h|hpp):\\d+: "));
    line.remove(errorPrefix);
    line.remove(location);
    return line.trimmed();
}

} // namespace

bool kvIsHarmlessLibraryLine(const QString& line)
{
    return line.contains(QLatin1String("warning"), Qt::CaseInsensitive)
        || line.contains(QLatin1String("known incorrect sRGB profile"), Qt::CaseInsensitive)
        || line.trimmed().isEmpty();
}

QString kvLibraryReason(const QStringList& lines, const QByteArray& format)
{
    for (const QString& line : lines) {
        if (kvIsHarmlessLibraryLine(line))
            continue;
        const QString said = withoutPrefix(line);
        if (said.isEmpty())
            continue;
        QString reason = libraryFor(format) + QLatin1String(": ") + said;
        if (reason.size() > kMaxReasonLength)
            reason = reason.left(kMaxReasonLength - 3) + QLatin1String("...");
        return reason;
    }
    return QString();
}

bool kvDecoderMayPrint(const QByteArray& format)
{
    // Qt's own readers, libjpeg through Qt, and the plug-ins written in Qt
    // alone (OpenEXR's errors are exceptions its plug-in turns into warnings).
    static const QByteArrayList quiet = {"bmp", "pbm", "pgm",  "ppm", "xbm",  "xpm", "gif",  "ico",
                                         "cur", "jpg", "jpeg", "tga", "wbmp", "svg", "svgz", "icns",
                                         "exr", "hdr", "pic",  "psd", "ras",  "rgb", "pcx",  "xcf"};
    return !quiet.contains(format);
}
