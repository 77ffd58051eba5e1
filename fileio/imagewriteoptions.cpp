// The text forms of KvImageWriteOptions' settings.
#include "fileio/imagewriteoptions.h"

namespace {

bool parseInt(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    value = v;
    return true;
}

} // namespace

bool kvParseImageCompression(const QString& text, KvImageWriteOptions& options, QString& error)
{
    const QString name = text.toLower();
    if (name == QLatin1String("none"))
        options.tiffCompression = KvImageWriteOptions::Tiff::None;
    else if (name == QLatin1String("lzw"))
        options.tiffCompression = KvImageWriteOptions::Tiff::Lzw;
    else if (name == QLatin1String("deflate"))
        options.tiffCompression = KvImageWriteOptions::Tiff::Deflate;
    else if (!parseInt(text, 0, 9, options.pngCompression)) {
        error = QStringLiteral("--compression must be 0 to 9 (PNG) or none, lzw or deflate "
                               "(TIFF), not '%1'")
                    .arg(text);
        return false;
    }
    return true;
}

bool kvParseImageQuality(const QString& text, KvImageWriteOptions& options, QString& error)
{
    if (parseInt(text, 0, 100, options.quality))
        return true;
    error = QStringLiteral("--quality must be 0 to 100, not '%1'").arg(text);
    return false;
}
