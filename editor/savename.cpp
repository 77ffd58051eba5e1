// The Save dialog's proposed name and filters.
#include "editor/savename.h"

#include "editor/editorpreferences.h"
#include "kvcore/kvappsettings.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QMap>
#include <QStringList>

namespace {

// The settings key that remember() writes and propose() reads back.
const char* const kSaveFormatKey = "SaveFormat";

// Extensions that name the same format share one filter.
QString canonicalExtension(const QString& extension)
{
    // The comparison is case-sensitive, so callers pass the extension in lower case.
    if (extension == QLatin1String("jpeg"))
        return QStringLiteral("jpg");
    if (extension == QLatin1String("tiff"))
        return QStringLiteral("tif");
    return extension;
}

QString formatLabel(const QString& canonical)
{
    if (canonical == QLatin1String("jpg"))
        return QStringLiteral("JPEG");
    if (canonical == QLatin1String("tif"))
        return QStringLiteral("TIFF");
    return canonical.toUpper();
}

// Canonical extension -> its patterns ("*.jpg *.jpeg"), for every format
// an image can be written in.
QMap<QString, QStringList> writablePatterns()
{
    // The map is sorted by key, which fixes the order of the filters and makes firstKey() the
    // alphabetically first format.
    QMap<QString, QStringList> patterns;
    // The order in which Qt lists the formats does not matter for the pattern that comes first: if
    // "jpeg" arrives before "jpg", "*.jpeg" is added and "*.jpg" is then put in front of it.
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        const QString extension = QString::fromLatin1(format).toLower();
        const QString canonical = canonicalExtension(extension);
        // The dialog gives a name the first pattern's extension.
        QStringList& list = patterns[canonical];
        if (extension == canonical)
            list.prepend(QStringLiteral("*.") + extension);
        else
            list << QStringLiteral("*.") + extension;
    }
    return patterns;
}

bool isWritableExtension(const QString& extension)
{
    // Case is ignored, so "PNG" counts like "png".
    return !extension.isEmpty()
        && QImageWriter::supportedImageFormats().contains(extension.toLower().toLatin1());
}

} // namespace

KvSaveName KvSaveName::propose(const QString& baseName)
{
    KvSaveName proposal;
    proposal.name = baseName;
    // With the preference off only the name is set. The empty extension also turns complete() and
    // remember() into no-ops for this proposal.
    if (!KvEditorPreferences::isOn(KvEditorPreferences::Switch::SaveNamesWithExtension))
        return proposal;

    const QMap<QString, QStringList> patterns = writablePatterns();
    QString extension = KvAppSettings(KvEditorPreferences::settingsGroup())
                            .getValue(QLatin1String(kSaveFormatKey))
                            .toString();
    // Falls back in steps: the stored format, then PNG if the stored one is missing or cannot be
    // written here, then the first format there is.
    if (!patterns.contains(extension))
        extension = QStringLiteral("png");
    if (!patterns.contains(extension) && !patterns.isEmpty())
        extension = patterns.firstKey();
    // Without a single writable format the proposal stays the bare name, as with the preference
    // off.
    if (patterns.isEmpty())
        return proposal;

    // The proposed format first: the dialog starts on its filter.
    QStringList filters;
    // With "png" proposed and only JPEG and PNG writable, the list becomes "PNG image (*.png)",
    // "JPEG image (*.jpg *.jpeg)", "All files (*)".
    for (auto it = patterns.cbegin(); it != patterns.cend(); ++it) {
        const QString filter = QStringLiteral("%1 image (%2)")
                                   .arg(formatLabel(it.key()), it.value().join(QLatin1Char(' ')));
        if (it.key() == extension)
            filters.prepend(filter);
        else
            filters << filter;
    }
    filters << QStringLiteral("All files (*)");
    proposal.name = baseName + QLatin1Char('.') + extension;
    proposal.filters = filters.join(QStringLiteral(";;"));
    proposal.extension = extension;
    return proposal;
}

QString KvSaveName::complete(const QString& chosen) const
{
    // A suffix counts only if an image can be written with it: "shot.jpg" stays, while "shot.v2"
    // becomes "shot.v2.png" when PNG is proposed.
    if (extension.isEmpty() || isWritableExtension(QFileInfo(chosen).suffix()))
        return chosen;
    return chosen + QLatin1Char('.') + extension;
}

void KvSaveName::remember(const QString& savedFile) const
{
    // Stored in canonical form because propose() looks the value up among the canonical keys:
    // "a.JPEG" is kept as "jpg", and a stored "jpeg" would not be found there.
    const QString saved = canonicalExtension(QFileInfo(savedFile).suffix().toLower());
    if (!extension.isEmpty() && isWritableExtension(saved))
        KvAppSettings(KvEditorPreferences::settingsGroup())
            .setValue(QLatin1String(kSaveFormatKey), saved);
}
