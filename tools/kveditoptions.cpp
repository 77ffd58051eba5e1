// Parsing of the kvedit command line. Values are held to the ranges the
// editor's controls offer, so that every run is one the dialog could show.
#include "tools/kveditoptions.h"

#include "editing/adjustmentoptions.h"
#include "editing/editorstate.h"
#include "tools/frameselection.h"

#include <QSet>

namespace {

// Turns the argument list into a KvEditOptions in one pass from left to right. Each argument is
// split into an option and its value, then goes to the code for a file, a layer setting or a
// setting of the whole run, which writes straight into the caller's options. Order matters: a
// layer setting belongs to the file named last before it, and a look is read at the point where
// its option stands. Rules that span several options wait until the last argument is done. The
// first problem ends the pass with its message in error, leaving the options partly filled.
class Parser
{
public:
    Parser(KvEditOptions& options, QString& error) : m_opt(options), m_error(error) { }

    bool run(const QStringList& args);

private:
    // Returns false in every case, so that a caller can report a problem and give up in one return
    // statement.
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }
    // The three texts go in with a single arg() call, so a "%2" typed inside a value is printed as
    // it is and not filled in. For "--jobs 0" the message reads: bad value '0' for --jobs:
    // expected a number of frames from 1 to 256.
    bool badValue(const QString& option, const QString& value, const QString& expected)
    {
        return fail(
            QStringLiteral("bad value '%1' for %2: expected %3").arg(value, option, expected));
    }
    // The set passed in decides how far "twice" reaches: one layer or the whole command line. The
    // scope is only the tail of the message and is empty for global options.
    bool once(QSet<QString>& seen, const QString& option, const QString& scope)
    {
        if (seen.contains(option))
            return fail(QStringLiteral("%1 given twice%2").arg(option, scope));
        seen.insert(option);
        return true;
    }
    // The option a flag sets.
    bool& flag(const QString& option);
    bool startLayer(const QString& option, const QString& file);
    bool layerOption(const QString& option, const QString& value);
    bool blendOption(const QString& option, const QString& value);
    bool finish();

    KvEditOptions& m_opt;
    QString& m_error;
    bool m_hasPrimary = false;
    bool m_hasSecondary = false;
    // The settings the layer options write: the Primary's or the Secondary's.
    std::optional<KvLookLayer>* m_layer = nullptr;
    QString m_layerName;
    // Emptied by startLayer, so the Primary and the Secondary may each be given the same option
    // once.
    QSet<QString> m_layerSeen;
    QSet<QString> m_globalSeen;
};

// The adjustments' options, read from the registry once it is in place.
const QStringList& layerOptions()
{
    static const QStringList names = adjustmentOptionNames();
    return names;
}
// Options with a value that blendOption handles. A name added here needs its own branch there,
// since its last branch takes whatever is left as one of the blend numbers.
const QStringList kGlobalOptions = {
    "--active",  "--blend",   "--strength", "--start",       "--end",        "--align-h",
    "--align-v", "--output",  "--look",     "--save-look",   "--max-pixels", "--frames",
    "--jobs",    "--threads", "--quality",  "--compression", "--ocio-config"};
// Options without a value. A name added here needs its own test in flag(), which otherwise falls
// through to noAutoOrient.
const QStringList kFlags = {"--keep-alpha", "--skip-existing", "--allow-incomplete",
                            "--no-auto-orient"};
// More frames at once than this would only exhaust memory.
const int kMaxJobs = 256;
// Threads for the pixel work of one image.
const int kMaxThreads = 256;

// Expects a name from kFlags; run() checks that before calling.
bool& Parser::flag(const QString& option)
{
    if (option == QLatin1String("--keep-alpha"))
        return m_opt.keepAlpha;
    if (option == QLatin1String("--skip-existing"))
        return m_opt.skipExisting;
    if (option == QLatin1String("--allow-incomplete"))
        return m_opt.allowIncomplete;
    return m_opt.noAutoOrient;
}

bool Parser::run(const QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        QString option = args[i];
        // Help ends the parsing at once: later arguments are not looked at and finish() is not
        // run, so "--help" works without any file. A mistake before it is still reported.
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            m_opt.help = true;
            return true;
        }
        std::optional<QString> value;
        const int eq = option.indexOf(QLatin1Char('='));
        // Only the first '=' splits: "--output=a=b.png" has it at 8, giving "--output" and
        // "a=b.png". With "--output=" the value is present but empty, so the next argument is not
        // taken in its place.
        if (option.startsWith(QLatin1String("--")) && eq > 0) {
            value = option.mid(eq + 1);
            option.truncate(eq);
        }
        // Like help, this returns without finish(), so neither --primary nor --output is required
        // beside it.
        if (option == QLatin1String("--list-layers")) {
            if (!value && i + 1 < args.size())
                value = args[++i];
            if (!value || value->isEmpty())
                return fail(QStringLiteral("--list-layers needs a file name"));
            m_opt.listLayersFile = *value;
            return true;
        }
        if (kFlags.contains(option)) {
            if (value)
                return fail(QStringLiteral("%1 takes no value").arg(option));
            if (!once(m_globalSeen, option, QString()))
                return false;
            flag(option) = true;
            continue;
        }
        const bool isLayerStart = option == QLatin1String("--primary")
            || option == QLatin1String("--secondary");
        // Tested before a value is taken, while i still points at the option itself, so the
        // message can show the argument as typed, with any "=value" part.
        if (!isLayerStart && !layerOptions().contains(option) && !kGlobalOptions.contains(option))
            return fail(QStringLiteral("unknown option '%1' (see --help)").arg(args[i]));
        if (!value) {
            if (i + 1 >= args.size())
                return fail(QStringLiteral("%1 needs a value").arg(option));
            // The next argument is taken whatever it looks like, so a negative number can follow
            // its option. Advancing i keeps the loop from reading it as an option.
            value = args[++i];
        }
        bool ok = false;
        if (isLayerStart)
            ok = startLayer(option, *value);
        else if (layerOptions().contains(option))
            ok = layerOption(option, *value);
        else
            ok = blendOption(option, *value);
        if (!ok)
            return false;
    }
    return finish();
}

// Makes this layer the target of the layer options that follow. Its settings are not created here:
// a file named without any setting leaves the optional as it was, empty unless a look filled it.
bool Parser::startLayer(const QString& option, const QString& file)
{
    if (file.isEmpty())
        return fail(QStringLiteral("%1 needs a file name").arg(option));
    const bool primary = option == QLatin1String("--primary");
    // A reference, so that setting it below records the file for the checks in finish() as well as
    // for the repeat test.
    bool& given = primary ? m_hasPrimary : m_hasSecondary;
    if (given)
        return fail(QStringLiteral("%1 given twice").arg(option));
    given = true;
    (primary ? m_opt.primaryFile : m_opt.secondaryFile) = file;
    m_layer = primary ? &m_opt.look.primary : &m_opt.look.secondary;
    m_layerName = primary ? QStringLiteral("primary") : QStringLiteral("secondary");
    // Cannot let a repeat through for the same layer, because each layer can be started only once.
    m_layerSeen.clear();
    return true;
}

bool Parser::layerOption(const QString& option, const QString& value)
{
    if (!m_layer)
        return fail(
            QStringLiteral("%1 must follow --primary FILE or --secondary FILE").arg(option));
    if (!once(m_layerSeen, option, QStringLiteral(" for the %1 layer").arg(m_layerName)))
        return false;
    // The first setting of a layer starts from the defaults (or the look's).
    KvLookLayer& layer = *m_layer ? **m_layer : m_layer->emplace();
    QString expected;
    // The right side runs only when the value was refused. It then uses the text left in expected,
    // and its false becomes the result.
    return parseAdjustmentOption(option, value, layer, expected)
        || badValue(option, value, expected);
}

// Handles the options that belong to the run as a whole, wherever they stand among the layers.
// Each may be given once, and that is tested before its value is read.
bool Parser::blendOption(const QString& option, const QString& value)
{
    if (!once(m_globalSeen, option, QString()))
        return false;
    KvBlendSettings& blend = m_opt.look.blend;
    if (option == QLatin1String("--output")) {
        if (value.isEmpty())
            return fail(QStringLiteral("--output needs a file name"));
        m_opt.output = value;
    } else if (option == QLatin1String("--look")) {
        // Every setting at once; the options after it change it further.
        QString error;
        if (!readLookFile(value, m_opt.look, error))
            return fail(error);
    } else if (option == QLatin1String("--save-look")) {
        if (value.isEmpty())
            return fail(QStringLiteral("--save-look needs a file name"));
        m_opt.saveLookFile = value;
    } else if (option == QLatin1String("--max-pixels")) {
        bool ok = false;
        m_opt.maxPixels = value.toInt(&ok);
        if (!ok || m_opt.maxPixels < 1)
            return badValue(option, value, QStringLiteral("a whole number of pixels, 1 or more"));
    } else if (option == QLatin1String("--ocio-config")) {
        if (value.isEmpty())
            return fail(QStringLiteral("--ocio-config needs a file name"));
        m_opt.ocioConfig = value;
    } else if (option == QLatin1String("--frames")) {
        QString error;
        // The frame parser words its own message, so it is passed on as it stands and not wrapped
        // by badValue.
        if (!parseFrameSelection(value, m_opt.frames, error))
            return fail(error);
    } else if (option == QLatin1String("--jobs")) {
        bool ok = false;
        m_opt.jobs = value.toInt(&ok);
        // 0 is refused although it is the field's default for one job per core; that choice is
        // made by leaving the option out. The same holds for --threads below.
        if (!ok || m_opt.jobs < 1 || m_opt.jobs > kMaxJobs)
            return badValue(option, value,
                            QStringLiteral("a number of frames from 1 to %1").arg(kMaxJobs));
    } else if (option == QLatin1String("--threads")) {
        bool ok = false;
        m_opt.threads = value.toInt(&ok);
        if (!ok || m_opt.threads < 1 || m_opt.threads > kMaxThreads)
            return badValue(option, value,
                            QStringLiteral("a number of threads from 1 to %1").arg(kMaxThreads));
    } else if (option == QLatin1String("--quality")) {
        QString problem;
        if (!kvParseImageQuality(value, m_opt.writeOptions, problem))
            return fail(problem);
    } else if (option == QLatin1String("--compression")) {
        QString problem;
        if (!kvParseImageCompression(value, m_opt.writeOptions, problem))
            return fail(problem);
    } else if (option == QLatin1String("--active")) {
        if (!lookUpChoice(kLayerChoices, value, m_opt.look.activeLayer))
            return badValue(option, value, choiceNames(kLayerChoices));
    } else if (option == QLatin1String("--blend")) {
        if (!lookUpChoice(kBlendTypeChoices, value, blend.type))
            return badValue(option, value, choiceNames(kBlendTypeChoices));
    } else if (option == QLatin1String("--align-h")) {
        if (!lookUpChoice(kBlendAlignHChoices, value, blend.alignH))
            return badValue(option, value, choiceNames(kBlendAlignHChoices));
    } else if (option == QLatin1String("--align-v")) {
        if (!lookUpChoice(kBlendAlignVChoices, value, blend.alignV))
            return badValue(option, value, choiceNames(kBlendAlignVChoices));
    } else {
        // Only --strength, --start and --end get here: run() lets no unknown name through and the
        // branches above take the others.
        const bool strength = option == QLatin1String("--strength");
        const bool start = option == QLatin1String("--start");
        float& field = strength ? blend.strength : start ? blend.start : blend.end;
        const KvFloatRange& range = strength ? KvBlendSettings::strengthRange
            : start                          ? KvBlendSettings::startRange
                                             : KvBlendSettings::endRange;
        // Start and End are each held to their own range only. Their order is compared in
        // finish(), since either may come first on the command line.
        if (!parseOptionNumber(value, range, field))
            return badValue(option, value,
                            QStringLiteral("a number from %1").arg(rangeText(range)));
    }
    return true;
}

// Judges the finished settings, so a value from a look counts like one given as an option. The
// order of the tests matters: Start and End are compared even when only a look is saved, while the
// file checks apply only to a run that composes an image.
bool Parser::finish()
{
    // The Blend panel never lets Start pass End.
    if (m_opt.look.blend.start > m_opt.look.blend.end)
        return fail(QStringLiteral("--start must not be above --end"));
    // Only saving a look needs no image.
    if (m_opt.output.isEmpty() && !m_opt.saveLookFile.isEmpty())
        return true;
    if (!m_hasPrimary)
        return fail(QStringLiteral("--primary FILE is required"));
    if (m_opt.output.isEmpty())
        return fail(QStringLiteral("--output FILE is required"));
    // Without a second file there would be no image in the layer chosen as active.
    if (m_opt.look.activeLayer == SecondaryLayer && !m_hasSecondary)
        return fail(QStringLiteral("--active secondary needs --secondary FILE"));
    if (m_opt.look.blend.type != BlendNone && !m_hasSecondary)
        return fail(QStringLiteral("a blend needs --secondary FILE"));
    return true;
}

} // namespace

// Starts from fresh defaults, so nothing from an earlier call survives. True does not promise file
// names: after --help, --list-layers or a lone --save-look they may be empty, so the caller must
// handle those cases first.
bool parseEditArguments(const QStringList& args, KvEditOptions& options, QString& error)
{
    options = KvEditOptions();
    error.clear();
    return Parser(options, error).run(args);
}

KvImageReadOptions readOptions(const KvEditOptions& options)
{
    KvImageReadOptions read;
    read.maxSide = options.maxPixels;
    read.allowIncomplete = options.allowIncomplete;
    // The option switches orientation off while the reader's field switches it on, hence the
    // negation.
    read.autoOrient = !options.noAutoOrient;
    return read;
}
