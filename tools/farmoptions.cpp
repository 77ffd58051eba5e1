// Parsing of the farm options and their part of the help.
#include "tools/farmoptions.h"

#include "tools/frameselection.h"

#include <QSet>

#include <optional>

namespace {

// Options that take a value, after "=" or as the next argument. A name added here also needs a
// branch in FarmParser::take, whose final fallback stores its value in statusFile.
const QStringList kValueOptions = {
    "--submit", "--chunk",    "--job-dir",    "--partition",  "--time",     "--cpus-per-task",
    "--mem",    "--job-name", "--sbatch-arg", "--job-status", "--resubmit", "--status-file"};
// Options that take no value. takeFarmArguments sets dryRun for any flag but --wait, so another
// flag would need its own case there.
const QStringList kFlags = {"--wait", "--dry-run"};
// sbatch's own options, which a job folder command passes on.
const QStringList kSchedulerOptions = {"--partition", "--time",     "--cpus-per-task",
                                       "--mem",       "--job-name", "--sbatch-arg"};
// Far more CPUs than any one machine of a farm has.
constexpr int kMaxCpusPerTask = 4096;

// Checks and stores options in the caller's KvFarmOptions, with messages going to the caller's
// error string. Both are held by reference and must outlive the parser. take() handles one value
// at a time; check() runs after the last one, because options that exclude each other may come in
// any order.
class FarmParser
{
public:
    FarmParser(KvFarmOptions& farm, QString& error) : m_farm(farm), m_error(error) { }

    bool take(const QString& option, const QString& value);
    bool check() const;

private:
    bool fail(const QString& message) const
    {
        m_error = message;
        return false;
    }
    bool badValue(const QString& option, const QString& value, const QString& expected) const
    {
        // This form of arg() fills all three markers in one pass, so a value that itself contains
        // "%2" is shown as typed.
        return fail(
            QStringLiteral("bad value '%1' for %2: expected %3").arg(value, option, expected));
    }
    bool number(const QString& option, const QString& value, int max, int& out) const;

    KvFarmOptions& m_farm;
    QString& m_error;
};

// Text, a number too large for int and anything outside 1 to max all fail: with max 4096, "8"
// gives 8, while "0", "4097" and "ten" are refused. out is overwritten even on failure, so callers
// must stop on false.
bool FarmParser::number(const QString& option, const QString& value, int max, int& out) const
{
    bool ok = false;
    out = value.toInt(&ok);
    if (!ok || out < 1 || out > max)
        return badValue(option, value, QStringLiteral("a whole number from 1 to %1").arg(max));
    return true;
}

bool FarmParser::take(const QString& option, const QString& value)
{
    // An empty --sbatch-arg is let through to its own test below, which refuses it with an example
    // of what is expected.
    if (value.isEmpty() && option != QLatin1String("--sbatch-arg"))
        return fail(QStringLiteral("%1 needs a value").arg(option));
    // The sbatch values become #SBATCH lines of a script, where a line break would end the
    // directive and begin a new script line.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return badValue(option, value, QStringLiteral("one line"));
    KvFarmOptions& f = m_farm;
    if (option == QLatin1String("--submit")) {
        if (value == QLatin1String("slurm"))
            f.submit = KvFarmOptions::Slurm;
        else if (value == QLatin1String("commands"))
            f.submit = KvFarmOptions::Commands;
        else
            return badValue(option, value, QStringLiteral("slurm|commands"));
    } else if (option == QLatin1String("--chunk")) {
        return number(option, value, kMaxSelectedFrames, f.chunk);
    } else if (option == QLatin1String("--cpus-per-task")) {
        return number(option, value, kMaxCpusPerTask, f.cpusPerTask);
    } else if (option == QLatin1String("--sbatch-arg")) {
        // sbatch takes a bare word on its command line for the script to run, so each extra
        // argument must be a complete option in one word.
        if (!value.startsWith(QLatin1Char('-')))
            return badValue(option, value, QStringLiteral("an sbatch option such as --qos=high"));
        f.sbatchArgs << value;
    } else {
        QString* field = option == QLatin1String("--job-dir") ? &f.jobDir
            : option == QLatin1String("--partition")          ? &f.partition
            : option == QLatin1String("--time")               ? &f.time
            : option == QLatin1String("--mem")                ? &f.mem
            : option == QLatin1String("--job-name")           ? &f.jobName
            : option == QLatin1String("--job-status")         ? &f.jobStatusDir
            : option == QLatin1String("--resubmit")           ? &f.resubmitDir
                                                              : &f.statusFile;
        *field = value;
    }
    return true;
}

bool FarmParser::check() const
{
    const KvFarmOptions& f = m_farm;
    if (!f.jobStatusDir.isEmpty() && !f.resubmitDir.isEmpty())
        return fail(QStringLiteral("--job-status and --resubmit do not go together"));
    // A resubmission also goes through sbatch, so it allows --wait and --dry-run although submit
    // is still NoSubmit.
    const bool slurm = f.submit == KvFarmOptions::Slurm || !f.resubmitDir.isEmpty();
    if (f.onJobFolder() && f.submit != KvFarmOptions::NoSubmit)
        return fail(QStringLiteral("--submit does not go with --job-status or --resubmit"));
    if ((f.wait || f.dryRun) && !slurm)
        return fail(QStringLiteral("%1 goes with --submit slurm or --resubmit DIR")
                        .arg(f.wait ? QStringLiteral("--wait") : QStringLiteral("--dry-run")));
    // A dry run submits nothing, so there would be no job to follow.
    if (f.wait && f.dryRun)
        return fail(QStringLiteral("--wait does not go with --dry-run"));
    return true;
}

} // namespace

// One pass sorts the words, then the rules that depend on several options are tested. The three
// results are reset first, so nothing carries over from an earlier call; after a failure farm and
// rest are only partly filled.
bool takeFarmArguments(const QStringList& args, KvFarmOptions& farm, QStringList& rest,
                       QString& error)
{
    farm = KvFarmOptions();
    rest.clear();
    error.clear();
    FarmParser parser(farm, error);
    QSet<QString> seen;
    bool schedulerOption = false;
    for (int i = 0; i < args.size(); ++i) {
        QString option = args[i];
        std::optional<QString> value;
        const int eq = option.indexOf(QLatin1Char('='));
        // Splits at the first "=" only: "--sbatch-arg=--qos=high" gives the option "--sbatch-arg"
        // and the value "--qos=high".
        if (option.startsWith(QLatin1String("--")) && eq > 0) {
            value = option.mid(eq + 1);
            option.truncate(eq);
        }
        const bool flag = kFlags.contains(option);
        if (!flag && !kValueOptions.contains(option)) {
            // The whole argument is passed on, since option may have lost its "=value" part above.
            rest << args[i];
            continue;
        }
        // A repeated option would silently replace the earlier value; --sbatch-arg adds to a list
        // instead. "--time=5" and "--time 5" count as the same option, because the value is
        // already cut off.
        if (seen.contains(option) && option != QLatin1String("--sbatch-arg")) {
            error = QStringLiteral("%1 given twice").arg(option);
            return false;
        }
        seen.insert(option);
        schedulerOption = schedulerOption || kSchedulerOptions.contains(option);
        if (flag) {
            // Tests whether there was an "=", not whether text follows it, so "--wait=" is refused
            // too.
            if (value) {
                error = QStringLiteral("%1 takes no value").arg(option);
                return false;
            }
            (option == QLatin1String("--wait") ? farm.wait : farm.dryRun) = true;
            continue;
        }
        // "--chunk=" has a value, an empty one, which take() refuses; only an option without "="
        // uses up the next argument.
        if (!value) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(option);
                return false;
            }
            // The next word is taken even if it starts with a dash, which lets "--sbatch-arg
            // --qos=high" work.
            value = args[++i];
        }
        if (!parser.take(option, *value))
            return false;
    }
    // Goes by the names seen, because chunk has a default: "--chunk 10" leaves the same value as
    // no --chunk at all.
    if ((seen.contains(QStringLiteral("--chunk")) || seen.contains(QStringLiteral("--job-dir")))
        && farm.submit == KvFarmOptions::NoSubmit) {
        error = QStringLiteral("--chunk and --job-dir go with --submit");
        return false;
    }
    // Tested after the loop, since --submit or --resubmit may follow the sbatch options. A command
    // list has no sbatch script to put them in.
    if (schedulerOption && farm.submit != KvFarmOptions::Slurm && farm.resubmitDir.isEmpty()) {
        error = QStringLiteral("the sbatch options (--partition, --time, --cpus-per-task, --mem, "
                               "--job-name, --sbatch-arg) go with --submit slurm or --resubmit");
        return false;
    }
    // Commands on a job folder take no shot, so a leftover word such as an input file is an error;
    // the first one is named.
    if (farm.onJobFolder() && !rest.isEmpty()) {
        error = QStringLiteral("'%1' does not go with %2")
                    .arg(rest.first(),
                         farm.resubmitDir.isEmpty() ? QStringLiteral("--job-status")
                                                    : QStringLiteral("--resubmit"));
        return false;
    }
    return parser.check();
}

// Unset fields are left out, so the caller can add its own defaults. A partition "gpu" with 4 CPUs
// gives "--partition=gpu" and "--cpus-per-task=4", followed by the --sbatch-arg words unchanged
// and in their given order.
QStringList KvFarmOptions::sbatchOptions() const
{
    QStringList words;
    const auto add = [&words](const char* name, const QString& value) {
        if (!value.isEmpty())
            words << QStringLiteral("--%1=%2").arg(QLatin1String(name), value);
    };
    add("job-name", jobName);
    add("partition", partition);
    add("time", time);
    add("mem", mem);
    if (cpusPerTask > 0)
        add("cpus-per-task", QString::number(cpusPerTask));
    return words + sbatchArgs;
}

// Repeats values set elsewhere, which must change together with it: the chunk size in
// KvFarmOptions, the default folder name in makeFolder and exit status 5 in kExitSubmitFailed.
QString farmUsage()
{
    return QStringLiteral(
        "\n"
        "RENDER FARM (a sequence handed to a scheduler in chunks of frames):\n"
        "  --submit slurm     write a job folder (the look, the chunks' frames, one sbatch\n"
        "                     script for a job array of one task per chunk) and submit it;\n"
        "                     prints the job id and the folder\n"
        "  --submit commands  write the job folder and print one shell command a line, one\n"
        "                     per chunk, for other farm managers\n"
        "  --chunk N          frames per chunk (10)\n"
        "  --job-dir DIR      the job folder (default: kvedit-job-<time> beside the outputs)\n"
        "  --dry-run          write the folder and the script, submit nothing\n"
        "  --wait             follow the job to its end with the progress and summary of a\n"
        "                     local run, and exit as that run would\n"
        "  --partition P   --time T   --mem M   --job-name NAME\n"
        "  --cpus-per-task N  (default: the --jobs value, which each task then uses; else 1)\n"
        "  --sbatch-arg ARG   any other sbatch option (repeatable): --sbatch-arg=--qos=high\n"
        "  --job-status DIR   print the summary of a job folder, at any time\n"
        "  --resubmit DIR     submit again only the chunks with frames missing or failed\n"
        "                     (with --wait, --dry-run and the sbatch options above)\n"
        "  --status-file FILE write how each frame went to FILE (JSON), as a chunk does\n"
        "Inputs and outputs are made absolute; the farm's machines must see the same paths.\n"
        "Exit status 5: sbatch is missing or refused the job (its message is shown).\n");
}
