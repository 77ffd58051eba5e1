// Parsing of the kvedit command line. Values are held to the ranges the
// editor's controls offer, so that every run is one the dialog could show.
#include "tools/kveditoptions.h"

#include "tools/frameselection.h"

#include "editing/editorstate.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"
#include "filters/standardfilters.h"

#include <QSet>

#include <cmath>

namespace {

// Stores the id only when the name is in the table, so a caller may pass a settings field directly
// and keep its old value on a miss. parseFilter() relies on this to try a preset name before a
// number.
bool lookUp(KvChoiceTable table, const QString& text, int& id)
{
    if (const KvChoice* c = table.byName(text.toUtf8().constData())) {
        id = c->id;
        return true;
    }
    return false;
}

// The error messages and editUsage() both take their lists from here, so a name added to a table
// shows up in both.
QString choices(KvChoiceTable table)
{
    QStringList list;
    for (const KvChoice& c : table)
        list << QLatin1String(c.cliName);
    return list.join(QLatin1Char('|'));
}

// The range as the help and the error messages write it.
QString rangeText(const KvFloatRange& range)
{
    return QStringLiteral("%1 to %2").arg(double(range.min)).arg(double(range.max));
}

bool parseNumber(const QString& text, const KvFloatRange& range, float& value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || !range.contains(v))
        return false;
    value = float(v);
    return true;
}

// split() keeps empty parts, so "1,2,3," makes four and "1,,3" has an empty second one that is no
// number; both fail. Values are stored as they are parsed: when the third is bad, the first two
// are already in out. The callers end the whole parse then.
bool parseTriple(const QString& text, const KvFloatRange& range, KvVec3& out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!parseNumber(parts[i], range, out[i]))
            return false;
    }
    return true;
}

// Works through one command line and is then done with. Order matters: --primary and --secondary
// choose the layer that the layer options after them write to. A method that fails puts its
// message in m_error and returns false, and the false is passed up unchanged until run() ends with
// it.
class Parser
{
public:
    Parser(KvEditOptions& options, QString& error) : m_opt(options), m_error(error) { }

    bool run(const QStringList& args);

private:
    // The false it returns lets a caller set the message and stop in one statement.
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }
    // All three texts go in with one arg() call, so a "%3" in the user's value is not taken for a
    // marker.
    bool badValue(const QString& option, const QString& value, const QString& expected)
    {
        return fail(
            QStringLiteral("bad value '%1' for %2: expected %3").arg(value, option, expected));
    }
    // Each caller passes the set that fits the option's reach. scope is text for the message: "
    // for the primary layer" gives "--gamma given twice for the primary layer", and an empty one
    // adds nothing.
    bool once(QSet<QString>& seen, const QString& option, const QString& scope)
    {
        if (seen.contains(option))
            return fail(QStringLiteral("%1 given twice%2").arg(option, scope));
        seen.insert(option);
        return true;
    }
    bool startLayer(const QString& option, const QString& file);
    bool layerOption(const QString& option, const QString& value);
    bool blendOption(const QString& option, const QString& value);
    bool parseFilter(const QString& option, const QString& value, KvLookLayer& layer);
    bool parseLevels(const QString& option, const QString& value, KvLevelSettings& levels);
    bool finish();

    // Both are references to the caller's objects, so they have to outlive the parser, and values
    // show up there while parsing is still going on.
    KvEditOptions& m_opt;
    QString& m_error;
    bool m_hasPrimary = false;
    bool m_hasSecondary = false;
    // The settings the layer options write: the Primary's or the Secondary's.
    std::optional<KvLookLayer>* m_layer = nullptr;
    // Used only in the message for an option given twice.
    QString m_layerName;
    // Cleared by startLayer(), which lets both layers take the same option once each.
    QSet<QString> m_layerSeen;
    // Lasts for the whole command line. It holds the flags as well as the options blendOption()
    // handles.
    QSet<QString> m_globalSeen;
};

// These lists decide where run() sends an option. A name added here also needs its own branch in
// layerOption(), whose last else takes whatever is left to be --rotate.
const QStringList kLayerOptions = {"--color",  "--contrast", "--brightness", "--gamma",
                                   "--filter", "--levels",   "--flip",       "--rotate"};
// In the same way, the last else in blendOption() takes a name without a branch of its own for
// --strength, --start or --end, and of those --end is the fallback.
const QStringList kGlobalOptions = {
    "--active", "--blend", "--strength",  "--start",      "--end",    "--align-h", "--align-v",
    "--output", "--look",  "--save-look", "--max-pixels", "--frames", "--jobs",    "--threads"};
// run() treats a flag that is not --keep-alpha as --skip-existing, so a third one needs more than
// an entry here.
const QStringList kFlags = {"--keep-alpha", "--skip-existing"};
// More frames at once than this would only exhaust memory.
const int kMaxJobs = 256;
// Threads for the pixel work of one image.
const int kMaxThreads = 256;

// Splits off a value given with "=", checks that the option is known, fetches the value from the
// next argument if needed, and passes both to the method in charge. Rules that involve several
// options wait for finish(), when the whole line has been read.
bool Parser::run(const QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        QString option = args[i];
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            // Returns without finish(), so --help needs no --primary or --output. A mistake ahead
            // of it on the line is still reported instead.
            m_opt.help = true;
            return true;
        }
        // Being optional, it tells "--output=", a value that is given but empty, from "--output"
        // with none. Only the second takes the next argument.
        std::optional<QString> value;
        const int eq = option.indexOf(QLatin1Char('='));
        if (option.startsWith(QLatin1String("--")) && eq > 0) {
            value = option.mid(eq + 1);
            option.truncate(eq);
        }
        // Flags are dealt with before a value is looked for, or "--keep-alpha --output x.png"
        // would lose "--output" as the flag's value.
        if (kFlags.contains(option)) {
            if (value)
                return fail(QStringLiteral("%1 takes no value").arg(option));
            if (!once(m_globalSeen, option, QString()))
                return false;
            (option == QLatin1String("--keep-alpha") ? m_opt.keepAlpha : m_opt.skipExisting) = true;
            continue;
        }
        const bool isLayerStart = option == QLatin1String("--primary")
            || option == QLatin1String("--secondary");
        // Comes before the value is fetched, so an unknown option at the end of the line is called
        // unknown and not said to lack a value. Stray file names stop here too, since kvedit takes
        // no bare paths. The message shows the argument as typed, with any "=value" part.
        if (!isLayerStart && !kLayerOptions.contains(option) && !kGlobalOptions.contains(option))
            return fail(QStringLiteral("unknown option '%1' (see --help)").arg(args[i]));
        if (!value) {
            if (i + 1 >= args.size())
                return fail(QStringLiteral("%1 needs a value").arg(option));
            // The next argument is taken even if it starts with a dash, so that negative numbers
            // reach the range check. Stepping i on keeps it from being read again as an option.
            value = args[++i];
        }
        bool ok = false;
        if (isLayerStart)
            ok = startLayer(option, *value);
        else if (kLayerOptions.contains(option))
            ok = layerOption(option, *value);
        else
            ok = blendOption(option, *value);
        if (!ok)
            return false;
    }
    return finish();
}

// Only names the file and points m_layer at the settings to fill; the image is read later, in
// kvedit. The layer's settings stay unset until a layer option follows, which is how a layer
// without options comes to be shown as loaded.
bool Parser::startLayer(const QString& option, const QString& file)
{
    if (file.isEmpty())
        return fail(QStringLiteral("%1 needs a file name").arg(option));
    const bool primary = option == QLatin1String("--primary");
    // A reference, so that setting given below marks the right layer as seen for this check and
    // for finish().
    bool& given = primary ? m_hasPrimary : m_hasSecondary;
    if (given)
        return fail(QStringLiteral("%1 given twice").arg(option));
    given = true;
    (primary ? m_opt.primaryFile : m_opt.secondaryFile) = file;
    // Points at the optional itself and not at its contents, so the pointer holds even while the
    // layer has no settings yet.
    m_layer = primary ? &m_opt.look.primary : &m_opt.look.secondary;
    m_layerName = primary ? QStringLiteral("primary") : QStringLiteral("secondary");
    // Nothing is lost by forgetting the previous layer's options: that layer cannot be started a
    // second time.
    m_layerSeen.clear();
    return true;
}

// Writes straight into the settings of the current layer. When a value is bad, part of it may
// already be stored, which does no harm because the parse ends there.
bool Parser::layerOption(const QString& option, const QString& value)
{
    // m_layer is null until the first --primary or --secondary, so this test has to come before
    // the settings are touched.
    if (!m_layer)
        return fail(
            QStringLiteral("%1 must follow --primary FILE or --secondary FILE").arg(option));
    if (!once(m_layerSeen, option, QStringLiteral(" for the %1 layer").arg(m_layerName)))
        return false;
    // The first setting of a layer starts from the defaults (or the look's).
    KvLookLayer& layer = *m_layer ? **m_layer : m_layer->emplace();
    KvLayerSettings& settings = layer.settings;
    if (option == QLatin1String("--color")) {
        // "TYPE:1,0.5,0.25" has its colon at 4: left(4) is "TYPE" and mid(5) is "1,0.5,0.25".
        // Without a colon the index is -1, which is refused before either call uses it.
        const int colon = value.indexOf(QLatin1Char(':'));
        if (colon < 0 || !lookUp(kColorTypeChoices, value.left(colon), settings.color.type)
            || !parseTriple(value.mid(colon + 1), KvColorSettings::valueRange,
                            settings.color.values))
            return badValue(
                option, value,
                QStringLiteral("%1:C1,C2,C3, each from %2")
                    .arg(choices(kColorTypeChoices), rangeText(KvColorSettings::valueRange)));
    } else if (option == QLatin1String("--contrast") || option == QLatin1String("--brightness")
               || option == QLatin1String("--gamma")) {
        // The position in bright.values is fixed: contrast 0, brightness 1, gamma 2. Another order
        // here would set the wrong control without any error.
        const int index = option == QLatin1String("--contrast") ? 0
            : option == QLatin1String("--brightness")           ? 1
                                                                : 2;
        if (!parseNumber(value, KvBrightSettings::valueRange, settings.bright.values[index]))
            return badValue(
                option, value,
                QStringLiteral("a number from %1").arg(rangeText(KvBrightSettings::valueRange)));
    } else if (option == QLatin1String("--filter")) {
        // Gets the whole layer and not just settings, because the choice of filter and the
        // filter's own options are kept in separate members.
        if (!parseFilter(option, value, layer))
            return false;
    } else if (option == QLatin1String("--levels")) {
        if (!parseLevels(option, value, settings.levels))
            return false;
    } else if (option == QLatin1String("--flip")) {
        if (!lookUp(kFlipChoices, value, settings.orientation.flipDir))
            return badValue(option, value, choices(kFlipChoices));
    } else {
        // What is left is --rotate, as run() sends only names from kLayerOptions.
        if (!lookUp(kRotationChoices, value, settings.orientation.rotStep))
            return badValue(option, value, choices(kRotationChoices));
    }
    return true;
}

// Accepts NAME or NAME:ARG. What ARG may be depends on the filter: nothing for invert, a mode for
// gray, and a preset name or a number for the others.
bool Parser::parseFilter(const QString& option, const QString& value, KvLookLayer& layer)
{
    const int colon = value.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? value : value.left(colon);
    // "NAME" gives no argument and "NAME:" an empty one. The empty one is still checked below, so
    // the trailing colon is not quietly ignored.
    const std::optional<QString> arg = colon < 0 ? std::nullopt
                                                 : std::optional<QString>(value.mid(colon + 1));
    // A reference into the settings: lookUp() below stores the filter's id through it, and the
    // branches after that read it back.
    int& pos = layer.settings.filterPos;
    // A filter chosen here starts from its own defaults, whatever a look set.
    KvFilterSettings& filter = layer.filter;
    filter = KvFilterSettings();
    if (!lookUp(kFilterChoices, name, pos))
        return badValue(option, value, choices(kFilterChoices));
    // Without an argument the filter keeps the defaults that were set just above.
    if (!arg)
        return true;
    if (pos == KvFilterInvertColors)
        return badValue(option, value, QStringLiteral("invert with no option"));
    // Gray returns from its own branch, so a strength is never accepted for it.
    if (pos == KvFilterConvertToGray) {
        if (!lookUp(kGrayModeChoices, *arg, filter.grayMode))
            return badValue(option, value,
                            QStringLiteral("gray[:%1]").arg(choices(kGrayModeChoices)));
        return true;
    }
    // Preset names are tried first. A miss leaves strengthPreset alone and falls through to
    // reading the text as a number.
    if (lookUp(kStrengthChoices, *arg, filter.strengthPreset))
        return true;
    if (!parseNumber(*arg, KvFilterSettings::customStrengthRange, filter.customStrength))
        return badValue(option, value,
                        QStringLiteral("%1[:%2|S], S from %3")
                            .arg(name, choices(kStrengthChoices),
                                 rangeText(KvFilterSettings::customStrengthRange)));
    // Set only after the number has passed. The preset has to say Custom, since customStrength
    // alone does not show that a number was chosen.
    filter.strengthPreset = KvImageFilterConvolveBase::Custom;
    return true;
}

// Takes "TYPE:MIN,MID,MAX". Three different checks can fail with the same message, so its text is
// put together once at the top.
bool Parser::parseLevels(const QString& option, const QString& value, KvLevelSettings& levels)
{
    const QString expected = QStringLiteral(
                                 "TYPE:MIN,MID,MAX with TYPE %1 or its id, values from %2")
                                 .arg(choices(kLevelTypeChoices),
                                      rangeText(KvLevelSettings::minRange));
    const int colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return badValue(option, value, expected);
    const QString type = value.left(colon);
    bool isId = false;
    // Text that is a whole number is always taken as an id, never as a name. For "7:0,0.5,1" the
    // type text is "7", so isId is true and 7 is looked up among the ids.
    const int id = type.toInt(&isId);
    // Only the types the Levels menu offers, by name or by id.
    if (isId ? !KvChoiceTable(kLevelTypeChoices).byId(id)
             : !lookUp(kLevelTypeChoices, type, levels.type))
        return badValue(option, value, expected);
    // lookUp() has already stored the type when a name was given. An id is only checked above, so
    // it is stored here.
    if (isId)
        levels.type = id;
    const QStringList parts = value.mid(colon + 1).split(QLatin1Char(','));
    // The count is tested first: with fewer than three parts, parts[1] or parts[2] would be out of
    // range.
    if (parts.size() != 3 || !parseNumber(parts[0], KvLevelSettings::minRange, levels.min)
        || !parseNumber(parts[1], KvLevelSettings::midRange, levels.mid)
        || !parseNumber(parts[2], KvLevelSettings::maxRange, levels.max))
        return badValue(option, value, expected);
    return true;
}

// Handles every option that belongs to no layer, including the files, frames and threads, so it
// may stand anywhere on the line. Each may be given once.
bool Parser::blendOption(const QString& option, const QString& value)
{
    if (!once(m_globalSeen, option, QString()))
        return false;
    KvBlendSettings& blend = m_opt.look.blend;
    if (option == QLatin1String("--output")) {
        // finish() and kvedit take an empty output to mean that none was asked for, so an empty
        // name has to be an error here.
        if (value.isEmpty())
            return fail(QStringLiteral("--output needs a file name"));
        m_opt.output = value;
    } else if (option == QLatin1String("--look")) {
        // Every setting at once; the options after it change it further.
        QString error;
        // Fills m_opt.look in place. m_layer points into that object, so a layer started before
        // --look still receives the layer options that come after it.
        if (!readLookFile(value, m_opt.look, error))
            return fail(error);
    } else if (option == QLatin1String("--save-look")) {
        // An empty name would later look the same as no --save-look at all, and nothing would be
        // saved.
        if (value.isEmpty())
            return fail(QStringLiteral("--save-look needs a file name"));
        m_opt.saveLookFile = value;
    } else if (option == QLatin1String("--max-pixels")) {
        bool ok = false;
        m_opt.maxPixels = value.toInt(&ok);
        // Text that is no number, or one too large for an int, clears ok. There is no upper limit
        // other than that of an int.
        if (!ok || m_opt.maxPixels < 1)
            return badValue(option, value, QStringLiteral("a whole number of pixels, 1 or more"));
    } else if (option == QLatin1String("--frames")) {
        QString error;
        // The message in error is already a complete line, so it is passed on without the wording
        // of badValue().
        if (!parseFrameSelection(value, m_opt.frames, error))
            return fail(error);
    } else if (option == QLatin1String("--jobs")) {
        bool ok = false;
        m_opt.jobs = value.toInt(&ok);
        // toInt() yields 0 on failure, but ok is tested as well so that the rule does not depend
        // on it. Both 1 and kMaxJobs are allowed.
        if (!ok || m_opt.jobs < 1 || m_opt.jobs > kMaxJobs)
            return badValue(option, value,
                            QStringLiteral("a number of frames from 1 to %1").arg(kMaxJobs));
    } else if (option == QLatin1String("--threads")) {
        bool ok = false;
        m_opt.threads = value.toInt(&ok);
        if (!ok || m_opt.threads < 1 || m_opt.threads > kMaxThreads)
            return badValue(option, value,
                            QStringLiteral("a number of threads from 1 to %1").arg(kMaxThreads));
    } else if (option == QLatin1String("--active")) {
        // Whether the chosen layer has an image is left to finish(), since --secondary may come
        // later on the line.
        if (!lookUp(kLayerChoices, value, m_opt.look.activeLayer))
            return badValue(option, value, choices(kLayerChoices));
    } else if (option == QLatin1String("--blend")) {
        if (!lookUp(kBlendTypeChoices, value, blend.type))
            return badValue(option, value, choices(kBlendTypeChoices));
    } else if (option == QLatin1String("--align-h")) {
        if (!lookUp(kBlendAlignHChoices, value, blend.alignH))
            return badValue(option, value, choices(kBlendAlignHChoices));
    } else if (option == QLatin1String("--align-v")) {
        if (!lookUp(kBlendAlignVChoices, value, blend.alignV))
            return badValue(option, value, choices(kBlendAlignVChoices));
    } else {
        const bool strength = option == QLatin1String("--strength");
        const bool start = option == QLatin1String("--start");
        // Binds to the member itself, so parseNumber() writes the setting directly. range below
        // has to pick in the same order, or a value would be held to another setting's limits.
        float& field = strength ? blend.strength : start ? blend.start : blend.end;
        const KvFloatRange& range = strength ? KvBlendSettings::strengthRange
            : start                          ? KvBlendSettings::startRange
                                             : KvBlendSettings::endRange;
        // Holds each value to its own range only. Start and end are compared in finish(), because
        // the other of the two may still follow.
        if (!parseNumber(value, range, field))
            return badValue(option, value,
                            QStringLiteral("a number from %1").arg(rangeText(range)));
    }
    return true;
}

// Checks what depends on more than one option, and on settings that a look file brought in. Start
// against end comes first so that it also covers a look that is only saved.
bool Parser::finish()
{
    // The Blend panel never lets Start pass End.
    if (m_opt.look.blend.start > m_opt.look.blend.end)
        return fail(QStringLiteral("--start must not be above --end"));
    // Only saving a look needs no image.
    if (m_opt.output.isEmpty() && !m_opt.saveLookFile.isEmpty())
        return true;
    // Reached only when an image is to be made. A look that uses a blend or the Secondary can
    // therefore be saved without naming either file.
    if (!m_hasPrimary)
        return fail(QStringLiteral("--primary FILE is required"));
    if (m_opt.output.isEmpty())
        return fail(QStringLiteral("--output FILE is required"));
    // activeLayer and the blend type below may come from --look as well as from the command line.
    // A look made with two images is refused here when only a Primary is given.
    if (m_opt.look.activeLayer == SecondaryLayer && !m_hasSecondary)
        return fail(QStringLiteral("--active secondary needs --secondary FILE"));
    if (m_opt.look.blend.type != BlendNone && !m_hasSecondary)
        return fail(QStringLiteral("a blend needs --secondary FILE"));
    return true;
}

} // namespace

// Starts from fresh defaults, so nothing from an earlier use of options remains. After a failure
// options may be half filled, and only error is meant to be read.
bool parseEditArguments(const QStringList& args, KvEditOptions& options, QString& error)
{
    options = KvEditOptions();
    error.clear();
    return Parser(options, error).run(args);
}

// Names, ranges and blend defaults come from the same tables and constants the parser uses, so
// they cannot drift apart. The default pixel limit, the file syntax and the exit statuses are
// plain text and have to be kept in step by hand.
QString editUsage()
{
    // Default-constructed, only to read the defaults shown in brackets.
    const KvBlendSettings blend;
    const auto name = [](KvChoiceTable table, int id) {
        // The result of byId() is used without a test, so the id has to be one that the table
        // holds.
        return QLatin1String(table.byId(id)->cliName);
    };
    QStringList convolution;
    for (const KvChoice& c : KvChoiceTable(kFilterChoices)) {
        // Follows the split in parseFilter(): filters other than gray and invert take a strength
        // and are listed on one line. A new filter without a strength has to be excluded in both
        // places.
        if (c.id != KvFilterConvertToGray && c.id != KvFilterInvertColors)
            convolution << QLatin1String(c.cliName);
    }
    // Each literal has its own arg() calls and numbers its markers from 1 again. "%10" is read as
    // marker ten, not as "%1" and a 0. In the second literal one call fills %1 to %6, then each
    // further arg() takes the lowest marker left: strength 7, start 8, end 9. Swapping those calls
    // would swap the defaults shown.
    return QStringLiteral(
               "Usage: kvedit --primary FILE [LAYER OPTIONS] [--secondary FILE [LAYER OPTIONS]]\n"
               "              [--active %1] [BLEND OPTIONS] [--keep-alpha] --output FILE\n"
               "              [--look FILE] [--save-look FILE]\n"
               "              [--frames LIST] [--jobs N] [--skip-existing]\n"
               "\n"
               "Loads one or two images into the editor's layers, applies the settings given,\n"
               "composes the result as the Render Editor shows it and writes it to FILE\n"
               "(the format follows the file extension).\n"
               "\n"
               "LAYER OPTIONS (they apply to the layer named before them):\n"
               "  --color TYPE:C1,C2,C3   TYPE %2, colour factors %3\n"
               "  --contrast C   --brightness B   --gamma G   %4\n"
               "  --filter %5[:%6|S]\n"
               "                                        (S from %7 is a Custom strength)\n"
               "  --filter %8[:%9] | %10\n")
               .arg(choices(kLayerChoices), choices(kColorTypeChoices),
                    rangeText(KvColorSettings::valueRange), rangeText(KvBrightSettings::valueRange),
                    convolution.join(QLatin1Char('|')), choices(kStrengthChoices),
                    rangeText(KvFilterSettings::customStrengthRange),
                    name(kFilterChoices, KvFilterConvertToGray), choices(kGrayModeChoices),
                    name(kFilterChoices, KvFilterInvertColors))
        + QStringLiteral(
              "  --levels TYPE:MIN,MID,MAX   values %1\n"
              "           TYPE %2 or its id\n"
              "  --flip %3   --rotate %4\n"
              "A layer given no option is shown as loaded; any option runs its whole chain.\n"
              "\n"
              "BLEND OPTIONS:\n"
              "  --blend %5   (%6)\n"
              "  --strength S (%7)   --start S (%8)   --end E (%9)\n")
              .arg(rangeText(KvLevelSettings::minRange), choices(kLevelTypeChoices),
                   choices(kFlipChoices), choices(kRotationChoices), choices(kBlendTypeChoices),
                   name(kBlendTypeChoices, blend.type))
              .arg(double(blend.strength))
              .arg(double(blend.start))
              .arg(double(blend.end))
        + QStringLiteral(
              "  --align-h %1 (%2)   --align-v %3 (%4)\n"
              "\n"
              "  --active %5   the layer shown with blend none (%6)\n"
              "  --keep-alpha   write the result before its alpha is switched off\n"
              "  --max-pixels N refuse an input wider or higher than N pixels (16384)\n"
              "  --threads N    threads for the pixel work of each image (default:\n"
              "                 KV_THREADS, else one per core); the same result for any\n"
              "  --help         show this text\n")
              .arg(choices(kBlendAlignHChoices), name(kBlendAlignHChoices, blend.alignH),
                   choices(kBlendAlignVChoices), name(kBlendAlignVChoices, blend.alignV),
                   choices(kLayerChoices), name(kLayerChoices, PrimaryLayer))
        // No arg() below: "%04d" is text here.
        + QStringLiteral(
               "\n"
               "LOOKS (the Render Editor's \"Save Look\" writes them; JSON, no image names):\n"
               "  --look FILE        every setting of both layers and the blend from FILE;\n"
               "                     options after it change it further, layer by layer\n"
               "                     (--look grade.json --primary a.png --gamma 1.2)\n"
               "  --save-look FILE   write the settings this command line gives as a look;\n"
               "                     without --output nothing is read or processed\n"
               "\n"
               "SEQUENCES: a run of # in a file name (render.####.png) or a printf field\n"
               "(render.%04d.png) is the frame number, padded with zeros to that many digits.\n"
               "The Primary, the Secondary and the output may each be a sequence or one file\n"
               "(a still Secondary over a sequence); when an input is a sequence, so is the\n"
               "output.\n"
               "  --frames LIST    the frames: 1-240, 1-240x2 (every second frame) or 1,5,9-12\n"
               "                   (default: the frames of the input sequence found on disk)\n"
               "  --jobs N         frames done at once (default: one per core); each frame's\n"
               "                   result is the same as a run of its own\n"
               "  --skip-existing  leave frames whose output file exists, so a stopped run can\n"
               "                   go on\n"
               "Progress goes to stderr: a bar on a terminal, else one line per frame; a summary\n"
               "ends the run. A frame that fails (a missing input frame) leaves no output and the\n"
               "other frames go on.\n"
               "\n"
               "Exit status: 0 success, 2 bad usage or value (a look that cannot be read\n"
               "included), 3 unreadable input, 4 failed write; for a sequence, 0 only when every\n"
               "frame succeeded, else the first failed frame's.\n");
}
