// Parsing of the kvedit command line. Values are held to the ranges the
// editor's controls offer, so that every run is one the dialog could show.
#include "tools/kveditoptions.h"

#include "tools/frameselection.h"

#include <QSet>

#include <cmath>

namespace {

struct Name
{
    const char* text;
    int id;
};

// Names and ids as the editor's menus and button groups store them.
const Name kFilterNames[] = {{"blur", 0},   {"soften", 1}, {"sharpen", 2}, {"edge-detect", 3},
                             {"emboss", 4}, {"gray", 5},   {"invert", 6}};
const int kGrayFilterPos = 5;
const int kInvertFilterPos = 6;
const Name kStrengthNames[] = {{"low", 0}, {"medium", 1}, {"high", 2}};
const Name kGrayModes[] = {{"gamma", 6}, {"average", 0},    {"low", 2},  {"high", 1},
                           {"hue", 3},   {"saturation", 4}, {"value", 5}};
const Name kLevelTypes[] = {{"value", 8},   {"red", 1},      {"green", 2}, {"blue", 3},
                            {"average", 0}, {"low", 4},      {"high", 5},  {"saturation", 7},
                            {"hue", 6},     {"luminance", 9}};
const Name kFlips[] = {{"none", 0}, {"horizontal", 1}, {"vertical", 2}};
const Name kRotations[] = {{"0", 0}, {"90", 1}, {"180", 2}, {"270", 3}};
const Name kColorTypes[] = {{"rgb", 0}, {"hsv", 1}};
const Name kBlendTypes[] = {{"none", 0}, {"horizontal", 1}, {"vertical", 2}, {"multiply", 3},
                            {"add", 4},  {"subtract", 5},   {"alpha", 6},    {"overlay", 7}};
const Name kAlignH[] = {{"left", 1}, {"center", 4}, {"right", 2}, {"fit", 31}};
const Name kAlignV[] = {{"top", 32}, {"center", 128}, {"bottom", 64}, {"fit", 224}};
const Name kLayers[] = {{"primary", 0}, {"secondary", 1}};

// Slider ranges of the editor's tabs and blend panel.
const float kFactorMax = 3.0f;
const float kUnitMax = 1.0f;

template <std::size_t N> bool lookUp(const Name (&names)[N], const QString& text, int& id)
{
    for (const Name& n : names) {
        if (text == QLatin1String(n.text)) {
            id = n.id;
            return true;
        }
    }
    return false;
}

template <std::size_t N> QString choices(const Name (&names)[N])
{
    QStringList list;
    for (const Name& n : names)
        list << QLatin1String(n.text);
    return list.join(QLatin1Char('|'));
}

bool parseNumber(const QString& text, float lo, float hi, float& value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < double(lo) || v > double(hi))
        return false;
    value = float(v);
    return true;
}

bool parseTriple(const QString& text, float lo, float hi, float out[3])
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!parseNumber(parts[i], lo, hi, out[i]))
            return false;
    }
    return true;
}

class Parser
{
public:
    Parser(KvEditOptions& options, QString& error) : m_opt(options), m_error(error) { }

    bool run(const QStringList& args);

private:
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }
    bool badValue(const QString& option, const QString& value, const QString& expected)
    {
        return fail(
            QStringLiteral("bad value '%1' for %2: expected %3").arg(value, option, expected));
    }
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
    bool parseFilter(const QString& option, const QString& value, KvFilterChoice& choice);
    bool parseLevels(const QString& option, const QString& value, KvLevelsChoice& choice);
    bool finish();

    KvEditOptions& m_opt;
    QString& m_error;
    bool m_hasPrimary = false;
    KvLayerOptions* m_layer = nullptr;
    QString m_layerName;
    QSet<QString> m_layerSeen;
    QSet<QString> m_globalSeen;
};

const QStringList kLayerOptions = {"--color",  "--contrast", "--brightness", "--gamma",
                                   "--filter", "--levels",   "--flip",       "--rotate"};
const QStringList kGlobalOptions = {"--active",     "--blend",   "--strength", "--start",
                                    "--end",        "--align-h", "--align-v",  "--output",
                                    "--max-pixels", "--frames",  "--jobs"};
const QStringList kFlags = {"--keep-alpha", "--skip-existing"};
// More frames at once than this would only exhaust memory.
const int kMaxJobs = 256;

bool Parser::run(const QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        QString option = args[i];
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            m_opt.help = true;
            return true;
        }
        std::optional<QString> value;
        const int eq = option.indexOf(QLatin1Char('='));
        if (option.startsWith(QLatin1String("--")) && eq > 0) {
            value = option.mid(eq + 1);
            option.truncate(eq);
        }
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
        if (!isLayerStart && !kLayerOptions.contains(option) && !kGlobalOptions.contains(option))
            return fail(QStringLiteral("unknown option '%1' (see --help)").arg(args[i]));
        if (!value) {
            if (i + 1 >= args.size())
                return fail(QStringLiteral("%1 needs a value").arg(option));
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

bool Parser::startLayer(const QString& option, const QString& file)
{
    if (file.isEmpty())
        return fail(QStringLiteral("%1 needs a file name").arg(option));
    const bool primary = option == QLatin1String("--primary");
    if (primary ? m_hasPrimary : bool(m_opt.secondary))
        return fail(QStringLiteral("%1 given twice").arg(option));
    if (primary) {
        m_hasPrimary = true;
        m_layer = &m_opt.primary;
        m_layerName = QStringLiteral("primary");
    } else {
        m_opt.secondary.emplace();
        m_layer = &*m_opt.secondary;
        m_layerName = QStringLiteral("secondary");
    }
    m_layer->file = file;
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
    KvLayerOptions& layer = *m_layer;
    int id = 0;
    float number = 0.0f;
    if (option == QLatin1String("--color")) {
        const int colon = value.indexOf(QLatin1Char(':'));
        if (colon < 0 || !lookUp(kColorTypes, value.left(colon), id)
            || !parseTriple(value.mid(colon + 1), 0.0f, kFactorMax, layer.colorValues))
            return badValue(option, value,
                            QStringLiteral("rgb:C1,C2,C3 or hsv:C1,C2,C3, each from 0 to 3"));
        layer.colorType = id;
    } else if (option == QLatin1String("--contrast") || option == QLatin1String("--brightness")
               || option == QLatin1String("--gamma")) {
        if (!parseNumber(value, 0.0f, kFactorMax, number))
            return badValue(option, value, QStringLiteral("a number from 0 to 3"));
        if (option == QLatin1String("--contrast"))
            layer.contrast = number;
        else if (option == QLatin1String("--brightness"))
            layer.brightness = number;
        else
            layer.gamma = number;
    } else if (option == QLatin1String("--filter")) {
        KvFilterChoice choice;
        if (!parseFilter(option, value, choice))
            return false;
        layer.filter = choice;
    } else if (option == QLatin1String("--levels")) {
        KvLevelsChoice choice;
        if (!parseLevels(option, value, choice))
            return false;
        layer.levels = choice;
    } else if (option == QLatin1String("--flip")) {
        if (!lookUp(kFlips, value, id))
            return badValue(option, value, choices(kFlips));
        layer.flipDir = id;
    } else {
        if (!lookUp(kRotations, value, id))
            return badValue(option, value, choices(kRotations));
        layer.rotStep = id;
    }
    return true;
}

bool Parser::parseFilter(const QString& option, const QString& value, KvFilterChoice& choice)
{
    const int colon = value.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? value : value.left(colon);
    const std::optional<QString> arg = colon < 0 ? std::nullopt
                                                 : std::optional<QString>(value.mid(colon + 1));
    if (!lookUp(kFilterNames, name, choice.pos))
        return badValue(option, value, choices(kFilterNames));
    if (!arg)
        return true;
    if (choice.pos == kInvertFilterPos)
        return badValue(option, value, QStringLiteral("invert with no option"));
    if (choice.pos == kGrayFilterPos) {
        if (!lookUp(kGrayModes, *arg, choice.grayMode))
            return badValue(option, value, QStringLiteral("gray[:%1]").arg(choices(kGrayModes)));
        return true;
    }
    if (lookUp(kStrengthNames, *arg, choice.strengthPreset))
        return true;
    if (!parseNumber(*arg, 0.0f, kUnitMax, choice.customStrength))
        return badValue(option, value,
                        QStringLiteral("%1[:low|medium|high|S], S from 0 to 1").arg(name));
    choice.strengthPreset = 3;
    return true;
}

bool Parser::parseLevels(const QString& option, const QString& value, KvLevelsChoice& choice)
{
    const QString expected = QStringLiteral(
                                 "TYPE:MIN,MID,MAX with TYPE %1 or an id, values from 0 to 1")
                                 .arg(choices(kLevelTypes));
    const int colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return badValue(option, value, expected);
    const QString type = value.left(colon);
    bool isId = false;
    const int id = type.toInt(&isId);
    if (isId)
        choice.type = id;
    else if (!lookUp(kLevelTypes, type, choice.type))
        return badValue(option, value, expected);
    float v[3];
    if (!parseTriple(value.mid(colon + 1), 0.0f, kUnitMax, v))
        return badValue(option, value, expected);
    choice.min = v[0];
    choice.mid = v[1];
    choice.max = v[2];
    return true;
}

bool Parser::blendOption(const QString& option, const QString& value)
{
    if (!once(m_globalSeen, option, QString()))
        return false;
    int id = 0;
    if (option == QLatin1String("--output")) {
        if (value.isEmpty())
            return fail(QStringLiteral("--output needs a file name"));
        m_opt.output = value;
    } else if (option == QLatin1String("--max-pixels")) {
        bool ok = false;
        m_opt.maxPixels = value.toInt(&ok);
        if (!ok || m_opt.maxPixels < 1)
            return badValue(option, value, QStringLiteral("a whole number of pixels, 1 or more"));
    } else if (option == QLatin1String("--frames")) {
        QString error;
        if (!parseFrameSelection(value, m_opt.frames, error))
            return fail(error);
    } else if (option == QLatin1String("--jobs")) {
        bool ok = false;
        m_opt.jobs = value.toInt(&ok);
        if (!ok || m_opt.jobs < 1 || m_opt.jobs > kMaxJobs)
            return badValue(option, value,
                            QStringLiteral("a number of frames from 1 to %1").arg(kMaxJobs));
    } else if (option == QLatin1String("--active")) {
        if (!lookUp(kLayers, value, m_opt.activeLayer))
            return badValue(option, value, choices(kLayers));
    } else if (option == QLatin1String("--blend")) {
        if (!lookUp(kBlendTypes, value, m_opt.blendType))
            return badValue(option, value, choices(kBlendTypes));
    } else if (option == QLatin1String("--align-h")) {
        if (!lookUp(kAlignH, value, id))
            return badValue(option, value, choices(kAlignH));
        m_opt.blendAlignH = id;
    } else if (option == QLatin1String("--align-v")) {
        if (!lookUp(kAlignV, value, id))
            return badValue(option, value, choices(kAlignV));
        m_opt.blendAlignV = id;
    } else {
        float& field = option == QLatin1String("--strength") ? m_opt.blendStrength
            : option == QLatin1String("--start")             ? m_opt.blendMin
                                                             : m_opt.blendMax;
        if (!parseNumber(value, 0.0f, kUnitMax, field))
            return badValue(option, value, QStringLiteral("a number from 0 to 1"));
    }
    return true;
}

bool Parser::finish()
{
    if (!m_hasPrimary)
        return fail(QStringLiteral("--primary FILE is required"));
    if (m_opt.output.isEmpty())
        return fail(QStringLiteral("--output FILE is required"));
    if (m_opt.activeLayer == 1 && !m_opt.secondary)
        return fail(QStringLiteral("--active secondary needs --secondary FILE"));
    if (m_opt.blendType != 0 && !m_opt.secondary)
        return fail(QStringLiteral("a blend needs --secondary FILE"));
    // The Blend panel never lets Start pass End.
    if (m_opt.blendMin > m_opt.blendMax)
        return fail(QStringLiteral("--start must not be above --end"));
    return true;
}

} // namespace

bool KvLayerOptions::hasSettings() const
{
    return colorType || contrast || brightness || gamma || filter || levels || flipDir || rotStep;
}

bool parseEditArguments(const QStringList& args, KvEditOptions& options, QString& error)
{
    options = KvEditOptions();
    error.clear();
    return Parser(options, error).run(args);
}

QString editUsage()
{
    return QStringLiteral(
        "Usage: kvedit --primary FILE [LAYER OPTIONS] [--secondary FILE [LAYER OPTIONS]]\n"
        "              [--active primary|secondary] [BLEND OPTIONS] [--keep-alpha] --output FILE\n"
        "              [--frames LIST] [--jobs N] [--skip-existing]\n"
        "\n"
        "Loads one or two images into the editor's layers, applies the settings given,\n"
        "composes the result as the Render Editor shows it and writes it to FILE\n"
        "(the format follows the file extension).\n"
        "\n"
        "LAYER OPTIONS (they apply to the layer named before them):\n"
        "  --color rgb:C1,C2,C3 | hsv:C1,C2,C3     colour factors, 0 to 3\n"
        "  --contrast C   --brightness B   --gamma G   0 to 3\n"
        "  --filter blur|soften|sharpen|edge-detect|emboss[:low|medium|high|S]\n"
        "                                        (S from 0 to 1 is a Custom strength)\n"
        "  --filter gray[:gamma|average|low|high|hue|saturation|value] | invert\n"
        "  --levels TYPE:MIN,MID,MAX              values 0 to 1; TYPE: value red green blue\n"
        "                                        average low high saturation hue luminance, or an "
        "id\n"
        "  --flip none|horizontal|vertical   --rotate 0|90|180|270\n"
        "A layer given no option is shown as loaded; any option runs its whole chain.\n"
        "\n"
        "BLEND OPTIONS:\n"
        "  --blend none|horizontal|vertical|multiply|add|subtract|alpha|overlay   (none)\n"
        "  --strength S (1.0)   --start S (0.25)   --end E (0.75)\n"
        "  --align-h left|center|right|fit (left)   --align-v top|center|bottom|fit (top)\n"
        "\n"
        "  --active primary|secondary   the layer shown with blend none (primary)\n"
        "  --keep-alpha   write the result before its alpha is switched off\n"
        "  --max-pixels N refuse an input wider or higher than N pixels (16384)\n"
        "  --help         show this text\n"
        "\n"
        "SEQUENCES: a run of # in a file name (render.####.png) or a printf field\n"
        "(render.%04d.png) is the frame number, padded with zeros to that many digits.\n"
        "The Primary, the Secondary and the output may each be a sequence or one file\n"
        "(a still Secondary over a sequence); when an input is a sequence, so is the output.\n"
        "  --frames LIST    the frames: 1-240, 1-240x2 (every second frame) or 1,5,9-12\n"
        "                   (default: the frames of the input sequence found on disk)\n"
        "  --jobs N         frames done at once (default: one per core); each frame's\n"
        "                   result is the same as a run of its own\n"
        "  --skip-existing  leave frames whose output file exists, so a stopped run can go on\n"
        "Progress goes to stderr: a bar on a terminal, else one line per frame; a summary\n"
        "ends the run. A frame that fails (a missing input frame) leaves no output and the\n"
        "other frames go on.\n"
        "\n"
        "Exit status: 0 success, 2 bad usage or value, 3 unreadable input, 4 failed write;\n"
        "for a sequence, 0 only when every frame succeeded, else the first failed frame's.\n");
}
