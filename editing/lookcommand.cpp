// Settings to kvedit options, and POSIX shell quoting.
#include "editing/lookcommand.h"

#include "editing/adjustmentoptions.h"
#include "editing/editorstate.h"

#include <QRegularExpression>

// Turns a look into kvedit arguments and, separately, quotes words for a POSIX shell.
// lookCommandArguments() returns raw, unquoted words; shellCommandLine() passes each through
// shellQuoted() before joining them, so a word must not be quoted beforehand.
QStringList lookCommandArguments(const KvLook& look, const QString& primaryFile,
                                 const QString& secondaryFile, const QString& outputFile)
{
    QStringList args{QStringLiteral("--primary"), primaryFile};
    if (look.primary)
        args << adjustmentArguments(*look.primary);
    // Without a secondary file the look's secondary settings are left out too, as there is no
    // image for them to act on.
    if (!secondaryFile.isEmpty()) {
        args << QStringLiteral("--secondary") << secondaryFile;
        if (look.secondary)
            args << adjustmentArguments(*look.secondary);
    }
    if (look.activeLayer == SecondaryLayer)
        args << QStringLiteral("--active") << choiceName(kLayerChoices, look.activeLayer);
    const KvBlendSettings& b = look.blend;
    const KvBlendSettings defaults;
    if (b.type != defaults.type)
        args << QStringLiteral("--blend") << choiceName(kBlendTypeChoices, b.type);
    // A plain comparison: -0 counts as equal to a default of 0, while NaN differs from any default
    // and is written out.
    if (b.strength != defaults.strength)
        args << QStringLiteral("--strength") << lookNumberText(b.strength);
    if (b.start != defaults.start)
        args << QStringLiteral("--start") << lookNumberText(b.start);
    if (b.end != defaults.end)
        args << QStringLiteral("--end") << lookNumberText(b.end);
    if (b.alignH != defaults.alignH)
        args << QStringLiteral("--align-h") << choiceName(kBlendAlignHChoices, b.alignH);
    if (b.alignV != defaults.alignV)
        args << QStringLiteral("--align-v") << choiceName(kBlendAlignVChoices, b.alignV);
    args << QStringLiteral("--output") << outputFile;
    return args;
}

QString shellQuoted(const QString& word)
{
    // The + asks for at least one character, so an empty word fails the match and becomes '',
    // which the shell still passes on as an argument.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:,+=@%-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    // Inside single quotes nothing is special but the quote itself, which
    // closes, is escaped and opens again.
    QString quoted = word;
    // For example, it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString shellCommandLine(const QStringList& words)
{
    QStringList quoted;
    for (const QString& w : words)
        quoted << shellQuoted(w);
    return quoted.join(QLatin1Char(' '));
}
