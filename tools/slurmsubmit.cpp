// Running sbatch, squeue and sacct.
#include "tools/slurmsubmit.h"

#include "tools/frameselection.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Slurm's tools answer in well under this unless the controller is down.
constexpr int kToolTimeoutMs = 60000;

// The outcome of one tool call. Look at ran first: status and out count only when it is true. When
// it is false, err usually says why, but can be empty after a crash.
struct ToolRun
{
    bool ran = false;
    int status = -1;
    QString out;
    QString err;
};

// Blocks the caller until the tool ends or the time limit passes.
ToolRun runTool(const QString& name, const QStringList& args)
{
    ToolRun run;
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        run.err = QStringLiteral("%1 not found on the PATH").arg(name);
        return run;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // With no input to read, a tool that asks a question gets end of file instead of waiting on
    // the terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    // False also when the program could not be started, not only on a timeout. The second wait
    // lets the killed process end before its QProcess is destroyed.
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("%1 did not answer").arg(name);
        return run;
    }
    run.ran = process.exitStatus() == QProcess::NormalExit;
    run.status = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return run;
}

// "sbatch: error: Batch job submission failed: Invalid partition name
// specified" on one line.
QString oneLine(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : lines)
        l = l.trimmed();
    return lines.join(QStringLiteral("; "));
}

// Lines of "TASK|STATE"; array ids that are not one task are left out.
void parseStates(const QString& text, std::map<int, QString>& states)
{
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.trimmed().split(QLatin1Char('|'));
        if (fields.size() < 2)
            continue;
        QString task = fields[0];
        // "1234_7" leaves "7", and "1234_[3-10%2]" leaves "[3-10%2]", which the next step cuts to
        // "3-10".
        const int underscore = task.lastIndexOf(QLatin1Char('_'));
        if (underscore >= 0)
            task = task.mid(underscore + 1);
        // Tasks not yet split from their array read "[3-10]" or "[3-10%2]".
        if (task.startsWith(QLatin1Char('[')))
            task = task.mid(1).section(QLatin1Char('%'), 0, 0).remove(QLatin1Char(']'));
        std::vector<int> ids;
        QString error;
        // Slurm writes a step as "1-9:2" where the frame syntax has "1-9x2", so the colon is
        // swapped before parsing.
        if (!parseFrameSelection(task.replace(QLatin1Char(':'), QLatin1Char('x')), ids, error))
            continue;
        // A range gives its state to each of its tasks; a later line for the same id replaces the
        // earlier one.
        for (int id : ids)
            states[id] = fields[1].section(QLatin1Char(' '), 0, 0); // "CANCELLED by 0"
    }
}

} // namespace

bool submitSlurmScript(const QString& script, const QStringList& options, QString& jobId,
                       QString& error)
{
    const ToolRun run = runTool(QStringLiteral("sbatch"),
                                QStringList{QStringLiteral("--parsable")} + options
                                    + QStringList{script});
    if (!run.ran) {
        error = run.err.isEmpty() ? QStringLiteral("sbatch did not run") : run.err;
        return false;
    }
    // --parsable prints "id" or "id;cluster".
    jobId = run.out.trimmed().section(QLatin1Char(';'), 0, 0);
    // Only the flag of toLongLong() is wanted. jobId is already overwritten by now, so it is valid
    // only when the function returns true.
    bool numeric = false;
    jobId.toLongLong(&numeric);
    if (run.status != 0 || !numeric) {
        error = QStringLiteral("sbatch refused the job: %1")
                    .arg(run.err.isEmpty() ? oneLine(run.out) : oneLine(run.err));
        return false;
    }
    return true;
}

bool slurmTaskStates(const QString& jobId, std::map<int, QString>& states, QString& error)
{
    states.clear();
    const ToolRun queue = runTool(
        QStringLiteral("squeue"),
        {"--noheader", "--array", "--states=all", "--jobs", jobId, "--format=%i|%T"});
    // An empty answer counts as no answer even with status 0, so a job that squeue lists nothing
    // for is looked up in sacct.
    if (queue.ran && queue.status == 0 && !queue.out.trimmed().isEmpty()) {
        parseStates(queue.out, states);
        return true;
    }
    const ToolRun account = runTool(
        QStringLiteral("sacct"),
        {"--noheader", "--parsable2", "--allocations", "--jobs", jobId, "--format=JobID,State"});
    if (account.ran && account.status == 0 && !account.out.trimmed().isEmpty()) {
        parseStates(account.out, states);
        return true;
    }
    // squeue's message goes first; sacct's is used only when squeue gave none.
    error = oneLine(queue.err.isEmpty() ? account.err : queue.err);
    return false;
}

bool isActiveSlurmState(const QString& state)
{
    static const QStringList active = {"PENDING",   "RUNNING",   "CONFIGURING",  "COMPLETING",
                                       "SUSPENDED", "REQUEUED",  "REQUEUE_HOLD", "REQUEUE_FED",
                                       "RESIZING",  "SIGNALING", "STAGE_OUT"};
    // The whole word must match, which fits the states stored by parseStates(), already cut at the
    // first space. A state not in the list counts as finished.
    return active.contains(state);
}
