// kvdiff's options: "--name VALUE" or "--name=VALUE", two image paths.
#include "tools/kvdiffoptions.h"

#include <cmath>

namespace {

// Leaves value untouched on failure. Text such as "3.5", or a number too large for int, fails in
// toInt before the range is looked at.
bool parseInt(const QString& name, const QString& text, int min, int max, int& value,
              QString& error)
{
    bool ok = false;
    const int parsed = text.toInt(&ok);
    if (!ok || parsed < min || parsed > max) {
        // The user's text goes in last, so a "%1" inside it is printed as typed and not taken for
        // a place marker.
        error = QStringLiteral("%1 takes a whole number from %2 to %3, not '%4'")
                    .arg(name)
                    .arg(min)
                    .arg(max)
                    .arg(text);
        return false;
    }
    value = parsed;
    return true;
}

// A number from min to max; `expected` says what the option takes.
bool parseBetween(const QString& name, const QString& text, double min, double max,
                  const QString& expected, double& value, QString& error)
{
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (!ok || !(parsed >= min && parsed <= max)) {
        error = QStringLiteral("%1 takes %2, not '%3'").arg(name, expected, text);
        return false;
    }
    value = parsed;
    return true;
}

bool parsePercent(const QString& name, const QString& text, double& value, QString& error)
{
    return parseBetween(name, text, 0.0, 100.0, QStringLiteral("a percentage from 0 to 100"), value,
                        error);
}

bool parseRange(const QString& name, const QString& text, double min, double max, double& value,
                QString& error)
{
    // The message is built from the same bounds that are checked, so the two cannot drift apart.
    return parseBetween(name, text, min, max,
                        QStringLiteral("a number from %1 to %2").arg(min).arg(max), value, error);
}

// An option that was not given counts as success and leaves level as it was, so "not given" stays
// distinct from 0. "12" gives 12, while "256" and "0.01" are refused.
bool parseLevel(const char* name, const std::optional<QString>& text, std::optional<int>& level,
                QString& error)
{
    int number = 0;
    if (!text)
        return true;
    if (!parseInt(QLatin1String(name), *text, 0, 255, number, error))
        return false;
    level = number;
    return true;
}

// The counterpart of parseLevel for linear units, with the same treatment of an option that was
// not given. "0.01" and "0" pass, "-1" does not.
bool parseLinear(const char* name, const std::optional<QString>& text, std::optional<double>& value,
                 QString& error)
{
    if (!text)
        return true;
    bool ok = false;
    const double parsed = text->toDouble(&ok);
    // The negated comparison refuses NaN along with negative numbers. Infinity needs its own test,
    // because there is no upper bound here to catch it.
    if (!ok || !(parsed >= 0.0) || std::isinf(parsed)) {
        error = QStringLiteral("%1 takes a number of 0 or more, not '%2'")
                    .arg(QLatin1String(name), *text);
        return false;
    }
    value = parsed;
    return true;
}

// The view options; false when `name` is none of them.
bool parseViewOption(const QString& name, const QString& value, KvDiffOptions& options, bool& ok,
                     QString& error)
{
    // Two answers come back: the return value says whether the name belongs here, ok whether its
    // value was good. The caller has to look at ok whenever the result is true, or a bad value
    // would pass unnoticed.
    ok = true;
    KvViewSettings& view = options.view;
    if (name == QLatin1String("--exposure")) {
        ok = parseRange(name, value, kExposureRange.min, kExposureRange.max, view.exposure, error);
    } else if (name == QLatin1String("--display-gamma")) {
        ok = parseRange(name, value, kDisplayGammaRange.min, kDisplayGammaRange.max, view.gamma,
                        error);
    } else if (name == QLatin1String("--view")) {
        // The temporary from toUtf8 lives until the end of this statement, long enough for the
        // lookup by name.
        const KvChoice* choice = kViewChoices.byName(value.toUtf8().constData());
        ok = choice != nullptr;
        if (choice)
            view.view = KvView(choice->id);
        else
            error = QStringLiteral("--view takes srgb, gamma2.2 or linear, not '%1'").arg(value);
    } else {
        return false;
    }
    // Set by the presence of the option, not by its value: --exposure 0 equals the default, yet it
    // still makes diffMode compare two float images as shown.
    options.shown = true;
    return true;
}

} // namespace

// Works through the limits in order and stops at the first bad one, so error names that one;
// limits before it are already stored by then. An option that was not given leaves its level
// empty.
bool settleByteLimits(KvDiffOptions& options, QString& error)
{
    return parseLevel("--threshold", options.limits.threshold, options.threshold, error)
        && parseLevel("--fail-max", options.limits.failMax, options.failMax, error)
        && parseLevel("--warn-max", options.limits.warnMax, options.warnMax, error);
}

// Reads the same stored texts as settleByteLimits but under the linear rules: "0.01" is valid here
// and refused there, while "300" is valid here and above the top level there. The options stay
// unchanged; the numbers go to limits.
bool linearLimits(const KvDiffOptions& options, KvDiffLinearLimits& limits, QString& error)
{
    return parseLinear("--threshold", options.limits.threshold, limits.threshold, error)
        && parseLinear("--fail-max", options.limits.failMax, limits.failMax, error)
        && parseLinear("--warn-max", options.limits.warnMax, limits.warnMax, error);
}

// Goes through the arguments once, trying the flags without a value first, then the paths, then
// the options that take a value. A repeated option overwrites the earlier one. The three limits
// that depend on the kind of comparison are stored as text without a check, so a true result does
// not mean that they are valid.
bool parseDiffArguments(const QStringList& args, KvDiffOptions& options, QString& error)
{
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        QString name = args[i];
        // Returns at once, without the check for two paths, so the image paths may be empty: the
        // caller has to look at options.help before using them. An error in an argument before
        // --help is still reported first.
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            options.help = true;
            return true;
        }
        // The flags are matched as whole arguments. "--json=1" therefore falls through to the
        // options with a value and ends as an unknown option.
        if (name == QLatin1String("--json")) {
            options.json = true;
            continue;
        }
        if (name == QLatin1String("--premultiplied")) {
            options.premultiplied = true;
            continue;
        }
        if (name == QLatin1String("--allow-incomplete")) {
            options.read.allowIncomplete = true;
            continue;
        }
        if (name == QLatin1String("--no-auto-orient")) {
            options.read.autoOrient = false;
            continue;
        }
        // Anything that does not start with two dashes is a path, so a file name may begin with a
        // single dash. A lone "--" is counted as a path as well; it does not end the options.
        if (!name.startsWith(QLatin1String("--")) || name == QLatin1String("--")) {
            paths << name;
            continue;
        }
        QString value;
        // Splits at the first equals sign only, so "--output=a=b.png" gives the name "--output"
        // and the value "a=b.png".
        const int equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like, which is what allows "--exposure
            // -2". It also means that "--output --json" writes to a file named "--json". Advancing
            // i keeps the value from being read again as an argument of its own.
            value = args[++i];
        } else {
            // Reached before the name is looked up, so an unknown option at the very end of the
            // line is reported as needing a value.
            error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        bool viewOk = true;
        // The view options are tried first, and a false result passes the name on to the chain
        // below. When it is true, error is already filled in if viewOk is false.
        if (parseViewOption(name, value, options, viewOk, error)) {
            if (!viewOk)
                return false;
        } else if (name == QLatin1String("--output")) {
            // An empty value can come from "--output=" or from an empty argument. It is refused
            // here because an empty options.output is also what it holds when the option was not
            // given.
            if (value.isEmpty()) {
                error = QStringLiteral("--output needs a file name");
                return false;
            }
            options.output = value;
        } else if (name == QLatin1String("--gain")) {
            if (!parseInt(name, value, 1, 255, options.gain, error))
                return false;
        } else if (name == QLatin1String("--threshold")) {
            // Kept as text, like the two limits below, because its unit is not known until the
            // kinds of both inputs are. settleByteLimits or linearLimits turns it into a number
            // later.
            options.limits.threshold = value;
        } else if (name == QLatin1String("--fail-max")) {
            options.limits.failMax = value;
        } else if (name == QLatin1String("--warn-max")) {
            options.limits.warnMax = value;
        } else if (name == QLatin1String("--layer")) {
            options.layer = value;
        } else if (name == QLatin1String("--align")) {
            if (value != QLatin1String("center") && value != QLatin1String("top-left")) {
                error = QStringLiteral("--align takes center or top-left, not '%1'").arg(value);
                return false;
            }
            // Assigned for both values, so a later "--align center" undoes an earlier "--align
            // top-left".
            options.alignTopLeft = value == QLatin1String("top-left");
        } else if (name == QLatin1String("--fail-percent")) {
            // Parsed into a local first, so failPercent stays empty unless a valid number was
            // given; 0 is a real limit and differs from none. A percentage means the same in every
            // mode, so it can be checked right here.
            double percent = 0.0;
            if (!parsePercent(name, value, percent, error))
                return false;
            options.failPercent = percent;
        } else {
            error = QStringLiteral("unknown option '%1'").arg(name);
            return false;
        }
    }
    // Comes after the loop, so a bad option is reported before a wrong number of paths.
    if (paths.size() != 2) {
        error = QStringLiteral("give two images to compare (see --help)");
        return false;
    }
    // The order on the command line decides the roles: the first path is A, the reference in the
    // relative figures.
    options.imageA = paths[0];
    options.imageB = paths[1];
    return true;
}

// The ranges in this text are written out by hand, while the parser takes its own from the calls
// above and from kExposureRange and kDisplayGammaRange. A change to a range, a default or an
// option name has to be repeated here, and one to the exit statuses as well.
QString diffUsage()
{
    return QStringLiteral(
        "Usage: kvdiff A B [--output DIFF] [--gain G] [--threshold T]\n"
        "              [--fail-max M] [--fail-percent P] [--warn-max W] [--json]\n"
        "              [--premultiplied] [--align center|top-left]\n"
        "              [--allow-incomplete] [--no-auto-orient]\n"
        "              [--layer NAME] [--exposure STOPS] [--view V] [--display-gamma G]\n"
        "\n"
        "Compares image B with image A and prints how they differ: the largest\n"
        "channel difference and where it is, the mean absolute difference, the RMSE,\n"
        "the PSNR, how many pixels differ and the bounding box of the change.\n"
        "Channel differences run from 0 to 255, on straight (not premultiplied) RGBA:\n"
        "a colour change under alpha 0 is a difference. Images of different sizes are\n"
        "centred on each other, as the Render Editor's Compare view shows them, and\n"
        "compared over their overlap. 16-bit inputs are compared at 8 bits, each\n"
        "channel v / 257 rounded.\n"
        "\n"
        "Two float images (EXR, Radiance HDR) are compared as float, in linear units,\n"
        "for R, G, B (A when either has alpha) and over all: max abs, the largest\n"
        "|A - B|; mean abs, the mean |A - B|; RMSE, sqrt(mean (A - B)^2); rel MSE,\n"
        "mean (A - B)^2 / (A^2 + 0.01), A the reference; PSNR, 10 log10(1 / MSE) for a\n"
        "peak of 1.0; changed, the pixels whose |A - B| is above the threshold in a\n"
        "channel (in any channel for all). A value NaN or infinite on one side and not\n"
        "the same on the other changes its pixel and is left out of the other figures;\n"
        "NaN against NaN is equal. --threshold, --fail-max and --warn-max then take\n"
        "linear values (0.01), and a pixel that is not finite fails --fail-max.\n"
        "With --exposure, --view or --display-gamma, or a float image against another\n"
        "image, what is shown is compared instead: each float image goes through the\n"
        "view (sRGB at exposure 0 unless given) and is compared at 8 bits as above,\n"
        "and the output says so.\n"
        "\n"
        "  --output DIFF      write the Difference picture, |A - B| times the gain\n"
        "                     (the format follows the file extension; of two float\n"
        "                     images, the pictures are of them as shown)\n"
        "  --gain G           1 to 255 (1)\n"
        "  --threshold T      0 to 255: only a pixel whose largest channel difference\n"
        "                     is above T counts as differing, and --output writes the\n"
        "                     Highlight picture (A dimmed in grey, such pixels magenta);\n"
        "                     alone it passes nothing but identical images: give a\n"
        "                     --fail- limit too (--fail-percent 0: fail when any pixel\n"
        "                     is above T)\n"
        "  --fail-max M       pass while the largest difference is at most M\n"
        "  --fail-percent P   pass while at most P% of the pixels differ\n"
        "  --warn-max W       within the limits above, warn when the largest\n"
        "                     difference is above W (exit status 0, result \"warning\")\n"
        "  --premultiplied    compare colour premultiplied by alpha, as tools that\n"
        "                     compare premultiplied images do\n"
        "  --align A          center (the default) or top-left, where images of\n"
        "                     different sizes meet\n"
        "  --allow-incomplete read a cut-short image as far as it goes (by default a\n"
        "                     file that ends early cannot be read)\n"
        "  --no-auto-orient   compare the pixels as stored (by default a JPEG is\n"
        "                     turned as its EXIF orientation says)\n"
        "  --layer NAME       the layer of the float images to compare (the default\n"
        "                     one, plain R, G, B, A, unless given)\n"
        "  --exposure STOPS   -10 to 10: compare float images as shown, times 2^STOPS\n"
        "  --view V           srgb (the default), gamma2.2 or linear: compare float\n"
        "                     images as shown through that view\n"
        "  --display-gamma G  0.2 to 5: the view's output raised to 1 / G (1)\n"
        "  --json             print the figures as one JSON object\n"
        "  --help             show this text\n"
        "\n"
        "Exit status: 0 identical, or within --fail-max and --fail-percent (with or\n"
        "without a warning); 1 they differ beyond that (always when the sizes\n"
        "differ); 2 bad usage; 3 an input cannot be read; 4 the --output file cannot\n"
        "be written.\n");
}
