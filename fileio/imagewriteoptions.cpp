// The text forms of KvImageWriteOptions' settings.
#include "fileio/imagewriteoptions.h"

#include <iterator>

namespace {

// Writes `value` only when the whole text is a number from low to high, so a bad setting leaves
// the earlier one standing.
bool parseInt(const QString& text, int low, int high, int& value)
{
    // toInt gives 0 on failure, which is itself a valid level, so only `ok` tells "abc" from "0".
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
    for (int i = 0; i < int(std::size(kTiffCompressionNames)); ++i)
        if (name == QLatin1String(kTiffCompressionNames[i])) {
            // The index is the enum value: "lzw" is entry 1 and Tiff(1) is Lzw, so both lists must
            // keep the same order.
            options.tiffCompression = KvImageWriteOptions::Tiff(i);
            return true;
        }
    if (!parseInt(text, 0, kPngCompressionMax, options.pngCompression)) {
        error = QStringLiteral("--compression must be 0 to 9 (PNG) or none, lzw or deflate "
                               "(TIFF), not '%1'")
                    .arg(text);
        return false;
    }
    return true;
}

bool kvParseImageQuality(const QString& text, KvImageWriteOptions& options, QString& error)
{
    if (parseInt(text, 0, kImageQualityMax, options.quality))
        return true;
    error = QStringLiteral("--quality must be 0 to 100, not '%1'").arg(text);
    return false;
}
