// kvdiff's inputs: the float files read through the float reader, shown
// through the view when they meet an 8-bit image.
#include "tools/kvdiffinputs.h"

#include "fileio/imagefileread.h"
#include "floatimage/floatimagereader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

bool isFloatInput(const QString& path)
{
    return KvFloatImageReader::isFloatImageFile(path);
}

// "(default), diffuse, specular": the layers a read could have asked for.
QString layerList(KvFloatImageReader& reader)
{
    // The empty string returned when the file's info cannot be read tells readFloatInput to leave
    // its message without a list of layers.
    KvFloatFileInfo info;
    if (!reader.readInfo(info))
        return QString();
    QStringList names;
    for (const KvFloatLayerInfo& layer : info.layers)
        names << (layer.name.isEmpty() ? QStringLiteral("(default)") : layer.name);
    return names.join(QStringLiteral(", "));
}

// Gives either kind of input as a QImage, so that a float file and a stored picture can meet at 8
// bits. A file that is not float goes straight to kvReadImageFile, and neither the view nor the
// layer touches it.
bool readShown(const QString& path, const KvDiffOptions& options, QImage& image, QString& error)
{
    if (!isFloatInput(path))
        return kvReadImageFile(path, image, error, options.read);
    KvFloatImage pixels;
    if (!readFloatInput(path, options, pixels, error))
        return false;
    image = KvViewTransform(options.view.clamped()).applied(pixels.pixels());
    // Without an alpha channel in the file, the picture is relabelled as opaque.
    // reinterpretAsFormat changes no pixel data and works only between formats of the same depth,
    // so this relies on the view giving 32-bit pixels.
    if (!image.isNull() && !floatInputHasAlpha(pixels))
        image.reinterpretAsFormat(QImage::Format_RGB32);
    if (image.isNull())
        error = QStringLiteral("not enough memory to show '%1'").arg(path);
    return !image.isNull();
}

} // namespace

// Channel names are in R, G, B, A order here, so the fourth tells whether the file supplied alpha;
// an empty name means it did not. The size check comes first to keep names[3] in range.
bool floatInputHasAlpha(const KvFloatImage& image)
{
    const QStringList names = image.channelNames();
    return names.size() > 3 && !names[3].isEmpty();
}

// An EXR against a PNG gives Shown, and so do two EXRs with --exposure. Two PNGs give Bytes even
// with --exposure, and readDiffImages then turns the option down.
KvDiffMode diffMode(const KvDiffOptions& options)
{
    const bool floatA = isFloatInput(options.imageA);
    const bool floatB = isFloatInput(options.imageB);
    if (floatA && floatB && !options.shown)
        return KvDiffMode::Float;
    return floatA || floatB ? KvDiffMode::Shown : KvDiffMode::Bytes;
}

bool readFloatInput(const QString& path, const KvDiffOptions& options, KvFloatImage& image,
                    QString& error)
{
    KvFloatImageReader reader(path);
    reader.setMaxSize(QSize(options.read.maxSide, options.read.maxSide));
    if (reader.read(image, options.layer))
        return true;
    error = reader.errorString();
    // Only a wrong layer name gets the list of layers added. The reader's message is already
    // copied into error before layerList uses the same reader again.
    if (reader.status() == KvFloatReadStatus::NoSuchLayer) {
        const QString layers = layerList(reader);
        if (!layers.isEmpty())
            error += QStringLiteral("; its layers: %1").arg(layers);
    }
    return false;
}

int readDiffImages(KvDiffOptions& options, KvDiffMode mode, QImage& a, QImage& b, QString& error)
{
    if (mode == KvDiffMode::Bytes) {
        // Options that would change nothing between two 8-bit images are refused as bad usage, not
        // silently ignored.
        if (options.shown || !options.layer.isEmpty()) {
            error = QStringLiteral("--layer, --exposure, --view and --display-gamma apply to "
                                   "float images (EXR, HDR), and neither input is one");
            return ExitUsage;
        }
        // Settled before the reads, so a bad limit such as --threshold 300 gives ExitUsage without
        // opening either file.
        if (!settleByteLimits(options, error))
            return ExitUsage;
        // B is not read once A has failed, so error holds the message for the first input that
        // could not be read.
        const bool ok = kvReadImageFile(options.imageA, a, error, options.read)
            && kvReadImageFile(options.imageB, b, error, options.read);
        return ok ? ExitSame : ExitUnreadable;
    }
    // Every mode other than Bytes ends up here, so a call with KvDiffMode::Float also yields both
    // images as shown through the view.
    if (!readShown(options.imageA, options, a, error)
        || !readShown(options.imageB, options, b, error))
        return ExitUnreadable;
    return settleByteLimits(options, error) ? ExitSame : ExitUsage;
}

// Clamps the settings just as readShown does, so the text names the values that were really
// applied, not the ones asked for. The display gamma is left out at 1, where it changes nothing.
QString shownViewText(const KvViewSettings& view)
{
    const KvViewSettings v = view.clamped();
    QString text = QStringLiteral("%1 at exposure %2")
                       .arg(QLatin1String(kViewChoices.byId(int(v.view))->menuText))
                       .arg(v.exposure);
    if (v.gamma != 1.0)
        text += QStringLiteral(", display gamma %1").arg(v.gamma);
    return text;
}

// Must be given the finished output of the comparison. For JSON that output is parsed, extended
// and written again, so it has to be one JSON object: anything else parses to an empty object, and
// the "shown" entry alone would be left.
QByteArray withShownNote(const QByteArray& out, const KvDiffOptions& options, KvDiffMode mode)
{
    if (mode != KvDiffMode::Shown)
        return out;
    const bool floatA = isFloatInput(options.imageA);
    const bool floatB = isFloatInput(options.imageB);
    if (!options.json) {
        const QString how = shownViewText(options.view);
        const auto side = [&](bool isFloat) {
            return isFloat ? QStringLiteral("float, through ") + how : QStringLiteral("as stored");
        };
        const QString line = QStringLiteral("Compared as shown, at 8 bits: A %1; B %2\n")
                                 .arg(side(floatA), side(floatB));
        return line.toUtf8() + out;
    }
    QJsonObject figures = QJsonDocument::fromJson(out).object();
    const KvViewSettings v = options.view.clamped();
    figures.insert(QStringLiteral("shown"),
                   QJsonObject{{QStringLiteral("view"),
                                QLatin1String(kViewChoices.byId(int(v.view))->cliName)},
                               {QStringLiteral("exposure"), v.exposure},
                               {QStringLiteral("display_gamma"), v.gamma},
                               {QStringLiteral("layer"), options.layer},
                               {QStringLiteral("a_float"), floatA},
                               {QStringLiteral("b_float"), floatB}});
    return QJsonDocument(figures).toJson(QJsonDocument::Indented);
}
