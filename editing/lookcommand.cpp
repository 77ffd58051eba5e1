// Settings to kvedit options, and POSIX shell quoting.
#include "editing/lookcommand.h"

#include "editing/editorstate.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"
#include "filters/standardfilters.h"

#include <QRegularExpression>

namespace {

// Turns a look into an argument list for kvedit and, as a separate step, quotes a list of words
// for a shell. Each layer is compared with default-constructed settings, and the parts that differ
// become options. Both layers use the same option names, so a layer's options have to follow its
// own file argument. The arguments stay unquoted until shellCommandLine joins them.
QString cliName(KvChoiceTable table, int id)
{
    const KvChoice* c = table.byId(id);
    return c ? QLatin1String(c->cliName) : QString::number(id);
}

QString triple(const KvVec3& v)
{
    return lookNumberText(v[0]) + QLatin1Char(',') + lookNumberText(v[1]) + QLatin1Char(',')
        + lookNumberText(v[2]);
}

QString filterValue(const KvLookLayer& layer)
{
    const int pos = layer.settings.filterPos;
    QString value = cliName(kFilterChoices, pos);
    if (pos == KvFilterConvertToGray)
        return value + QLatin1Char(':') + cliName(kGrayModeChoices, layer.filter.grayMode);
    if (pos == KvFilterInvertColors)
        return value;
    const int preset = layer.filter.strengthPreset;
    // Custom has no row in kStrengthChoices, so it is tested before the lookup. For Blur, a custom
    // 0.4 gives "blur:0.4", Low gives "blur:low" and -1 gives plain "blur".
    if (preset == KvImageFilterConvolveBase::Custom)
        return value + QLatin1Char(':') + lookNumberText(layer.filter.customStrength);
    if (const KvChoice* c = KvChoiceTable(kStrengthChoices).byId(preset))
        return value + QLatin1Char(':') + QLatin1String(c->cliName);
    return value; // the filter's own full strength
}

QStringList layerArguments(const KvLookLayer& layer)
{
    const KvLayerSettings& s = layer.settings;
    const KvLayerSettings defaults;
    QStringList args;
    // One option carries the type and all three values, so a change to any of them writes them
    // all: a first value of 1.5 alone gives "1.5,1,1" after the type.
    if (s.color.type != defaults.color.type || s.color.values != defaults.color.values)
        args << QStringLiteral("--color")
             << cliName(kColorTypeChoices, s.color.type) + QLatin1Char(':')
                + triple(s.color.values);
    // The names follow the order of bright.values: contrast, brightness, gamma.
    const char* const brightOptions[] = {"--contrast", "--brightness", "--gamma"};
    for (int i = 0; i < 3; ++i) {
        if (s.bright.values[i] != defaults.bright.values[i])
            args << QLatin1String(brightOptions[i]) << lookNumberText(s.bright.values[i]);
    }
    if (s.filterPos >= 0)
        args << QStringLiteral("--filter") << filterValue(layer);
    const KvLevelSettings& l = s.levels;
    if (l.type != defaults.levels.type || l.min != defaults.levels.min
        || l.mid != defaults.levels.mid || l.max != defaults.levels.max)
        args << QStringLiteral("--levels")
             << cliName(kLevelTypeChoices, l.type) + QLatin1Char(':') + lookNumberText(l.min)
                + QLatin1Char(',') + lookNumberText(l.mid) + QLatin1Char(',')
                + lookNumberText(l.max);
    // The isEmpty test counts only the options added above, so this has to stay below them.
    // Rotation comes after it, so a layer that is only rotated gets "--flip none" as well as
    // "--rotate".
    if (s.orientation.flipDir != defaults.orientation.flipDir || args.isEmpty())
        args << QStringLiteral("--flip") << cliName(kFlipChoices, s.orientation.flipDir);
    if (s.orientation.rotStep != defaults.orientation.rotStep)
        args << QStringLiteral("--rotate") << cliName(kRotationChoices, s.orientation.rotStep);
    return args;
}

} // namespace

QStringList lookCommandArguments(const KvLook& look, const QString& primaryFile,
                                 const QString& secondaryFile, const QString& outputFile)
{
    QStringList args{QStringLiteral("--primary"), primaryFile};
    // A layer that is not set adds no options at all, unlike one that is set to the defaults.
    if (look.primary)
        args << layerArguments(*look.primary);
    // Without a Secondary file the look's secondary layer is left out, even when it is set.
    if (!secondaryFile.isEmpty()) {
        args << QStringLiteral("--secondary") << secondaryFile;
        if (look.secondary)
            args << layerArguments(*look.secondary);
    }
    if (look.activeLayer == SecondaryLayer)
        args << QStringLiteral("--active") << cliName(kLayerChoices, look.activeLayer);
    const KvBlendSettings& b = look.blend;
    const KvBlendSettings defaults;
    if (b.type != defaults.type)
        args << QStringLiteral("--blend") << cliName(kBlendTypeChoices, b.type);
    if (b.strength != defaults.strength)
        args << QStringLiteral("--strength") << lookNumberText(b.strength);
    if (b.start != defaults.start)
        args << QStringLiteral("--start") << lookNumberText(b.start);
    if (b.end != defaults.end)
        args << QStringLiteral("--end") << lookNumberText(b.end);
    if (b.alignH != defaults.alignH)
        args << QStringLiteral("--align-h") << cliName(kBlendAlignHChoices, b.alignH);
    if (b.alignV != defaults.alignV)
        args << QStringLiteral("--align-v") << cliName(kBlendAlignVChoices, b.alignV);
    args << QStringLiteral("--output") << outputFile;
    return args;
}

QString shellQuoted(const QString& word)
{
    // The + asks for at least one character, so an empty word does not match and comes back as ''
    // instead of vanishing from the command line. Being static, the expression is built once.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:,+=@%-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    // Inside single quotes nothing is special but the quote itself, which
    // closes, is escaped and opens again.
    QString quoted = word;
    // The word it's becomes 'it'\''s' once the outer quotes are added.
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
