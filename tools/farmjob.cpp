// The files of a farm job folder.
#include "tools/farmjob.h"

#include "editing/lookcommand.h"
#include "fileio/safefilewriter.h"
#include "tools/frameselection.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QString kFormat = QStringLiteral("kvedit-job");
constexpr int kVersion = 1;
const QString kRecordName = QStringLiteral("job.json");
const QString kChunksName = QStringLiteral("chunks.txt");

// Chunk numbers use the same text form as frames, which lets load() read them back with
// parseFrameSelection().
QString numberList(const std::vector<int>& numbers)
{
    return frameSelectionText(numbers);
}

// An #SBATCH line splits its words at white space unless they are quoted.
QString directiveWord(const QString& word)
{
    // The quotes go round the whole word, option name included: --comment=two words becomes
    // "--comment=two words".
    return word.contains(QRegularExpression(QStringLiteral("\\s")))
        ? QLatin1Char('"') + word + QLatin1Char('"')
        : word;
}

} // namespace

// Cuts the frames, in their order, into runs of chunkSize; the last may be shorter. Seven frames
// with a size of 3 give chunks of 3, 3 and 1, and no frames give no chunks. chunkSize must be
// above 0: with 0 the loop would never move on.
std::vector<std::vector<int>> KvFarmJob::split(const std::vector<int>& frames, int chunkSize)
{
    std::vector<std::vector<int>> chunks;
    for (size_t i = 0; i < frames.size(); i += size_t(chunkSize)) {
        const size_t end = std::min(frames.size(), i + size_t(chunkSize));
        chunks.emplace_back(frames.begin() + qptrdiff(i), frames.begin() + qptrdiff(end));
    }
    return chunks;
}

// Chunks count from 1, like the array tasks. The script from sbatchScript() spells this path out
// itself with shell variables, so a change here must be made there too.
QString KvFarmJob::statusPath(int chunk) const
{
    return file(QStringLiteral("status/chunk-%1.json").arg(chunk));
}

int KvFarmJob::frameCount() const
{
    int n = 0;
    for (const std::vector<int>& c : chunks)
        n += int(c.size());
    return n;
}

// Line N holds the frames of chunk N, because the batch script picks its line by task number. The
// order of the lines must not change once jobs are submitted. load() passes over empty lines, so a
// chunk must have at least one frame, as those from split() do.
bool KvFarmJob::saveChunks(QString& error) const
{
    QByteArray text;
    for (const std::vector<int>& c : chunks)
        text += frameSelectionText(c).toUtf8() + '\n';
    return KvSafeFileWriter::writeFile(file(kChunksName), text, &error);
}

bool KvFarmJob::saveRecord(QString& error) const
{
    QJsonArray list;
    for (const KvFarmSubmission& s : submissions)
        list.append(
            QJsonObject{{"job", s.job}, {"chunks", numberList(s.chunks)}, {"time", s.time}});
    const QJsonObject root{
        {"format", kFormat}, {"version", kVersion},          {"scheduler", scheduler},
        {"output", output},  {"chunks", int(chunks.size())}, {"submissions", list}};
    return KvSafeFileWriter::writeFile(file(kRecordName),
                                       QJsonDocument(root).toJson(QJsonDocument::Indented), &error);
}

// Starts from an empty job and fills it as it reads, so after a false return the object may be
// partly filled. The record is read before the chunks, whose number is then checked against it.
bool KvFarmJob::load(const QString& folder, QString& error)
{
    *this = KvFarmJob();
    dir = QDir(folder).absolutePath();
    // `why` may be `error` itself, as in the calls below: the full message is built before it is
    // assigned.
    const auto fail = [&](const QString& why) {
        error = QStringLiteral("'%1' is not a kvedit job folder: %2").arg(folder, why);
        return false;
    };
    QFile record(file(kRecordName));
    if (!record.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(kRecordName, record.errorString()));
    // Broken JSON gives an empty object here, which the format check below then turns down, so a
    // parse error needs no check of its own.
    const QJsonObject root = QJsonDocument::fromJson(record.readAll()).object();
    if (root.value("format").toString() != kFormat || root.value("version").toInt() != kVersion)
        return fail(QStringLiteral("%1 is not a job record").arg(kRecordName));
    scheduler = root.value("scheduler").toString();
    output = root.value("output").toString();
    QFile chunkFile(file(kChunksName));
    if (!chunkFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(kChunksName, chunkFile.errorString()));
    // The file ends in a line break, so split() gives an empty last piece, which is passed over.
    for (const QByteArray& line : chunkFile.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        std::vector<int> frames;
        if (!parseFrameSelection(QString::fromUtf8(line), frames, error))
            return fail(error);
        chunks.push_back(frames);
    }
    if (int(chunks.size()) != root.value("chunks").toInt())
        return fail(QStringLiteral("%1 does not hold the %2 chunks of %3")
                        .arg(kChunksName)
                        .arg(root.value("chunks").toInt())
                        .arg(kRecordName));
    // The list keeps the order in which it was saved; latestJobFor() takes the last entry as the
    // newest.
    for (const QJsonValue& v : root.value("submissions").toArray()) {
        const QJsonObject o = v.toObject();
        KvFarmSubmission s;
        s.job = o.value("job").toString();
        s.time = o.value("time").toString();
        if (!parseFrameSelection(o.value("chunks").toString(), s.chunks, error))
            return fail(error);
        submissions.push_back(s);
    }
    return true;
}

// Searches from the newest submission back. If job A was given chunks 1-4 and a later job B chunk
// 3 alone, chunk 3 gives B and chunk 2 gives A. A chunk that was never submitted gives an empty
// string.
QString KvFarmJob::latestJobFor(int chunk) const
{
    for (auto it = submissions.rbegin(); it != submissions.rend(); ++it) {
        if (std::find(it->chunks.begin(), it->chunks.end(), chunk) != it->chunks.end())
            return it->job;
    }
    return QString();
}

// Tells whether a status was left by an earlier submission of a chunk that has since been
// submitted again. With job A for chunks 1-4 and then job B for chunk 3, a status of chunk 3 from
// A is stale and one from B is not.
bool KvFarmJob::isStale(int chunk, const QString& statusJob) const
{
    const QString latest = latestJobFor(chunk);
    // With no submission on record there is nothing newer that the status could be behind.
    if (latest.isEmpty() || statusJob == latest)
        return false;
    // A job id this folder never submitted was submitted by hand: it counts.
    for (const KvFarmSubmission& s : submissions) {
        if (s.job == statusJob)
            return true;
    }
    return false;
}

// Builds the kvedit call of one chunk as separate, unquoted words; quoting is left to the callers.
// Both the batch script and the plain command list come from here, so an option added here reaches
// both.
QStringList chunkCommand(const KvFarmShot& shot, const QString& look, const QString& frames,
                         const QString& statusFile)
{
    QStringList words{shot.kvedit, "--look", look, "--primary", shot.primary};
    if (!shot.secondary.isEmpty())
        words << "--secondary" << shot.secondary;
    words << "--output" << shot.output;
    if (shot.keepAlpha)
        words << "--keep-alpha";
    // Passed only when it differs from a fresh KvFarmShot's value, which keeps the usual command
    // short. That default therefore has to match kvedit's own, or leaving the option out would
    // change the limit.
    if (shot.maxPixels != KvFarmShot().maxPixels)
        words << "--max-pixels" << QString::number(shot.maxPixels);
    if (shot.jobs > 0)
        words << "--jobs" << QString::number(shot.jobs);
    if (shot.threads > 0)
        words << "--threads" << QString::number(shot.threads);
    if (!shot.ocioConfig.isEmpty())
        words << "--ocio-config" << shot.ocioConfig;
    // --skip-existing lets a chunk be run again after a failure: outputs that are already whole
    // stay, and the remaining frames are done.
    return words << "--frames" << frames << "--skip-existing"
                 << "--status-file" << statusFile;
}

QString sbatchScript(const KvFarmJob& job, const KvFarmShot& shot, const QStringList& sbatchOptions)
{
    QString text = QStringLiteral("#!/bin/sh\n"
                                  "# kvedit: %1 frames of %2 in %3 chunks, one array task each.\n"
                                  "# To run some chunks again by hand (here 3 and 7):\n"
                                  "#   sbatch --array=3,7 %4\n")
                       .arg(job.frameCount())
                       .arg(shellQuoted(shot.output))
                       .arg(job.chunks.size())
                       .arg(shellQuoted(job.scriptPath()));
    // Task numbers start at 1 because they are used as line numbers in chunks.txt, and sed counts
    // lines from 1.
    text += QStringLiteral("#SBATCH --array=1-%1\n").arg(job.chunks.size());
    // Slurm puts the task number in place of %a and the array's job id in place of %A, so a chunk
    // that is submitted again gets a new log beside the old one.
    text += QStringLiteral("#SBATCH %1\n")
                .arg(directiveWord(QStringLiteral("--output=")
                                   + job.file(QStringLiteral("logs/chunk-%a.%A.log"))));
    // These must stay above the first command of the script, since sbatch stops looking for
    // #SBATCH lines there.
    for (const QString& option : sbatchOptions)
        text += QStringLiteral("#SBATCH %1\n").arg(directiveWord(option));
    // The frames of the task's chunk are line N of chunks.txt.
    QStringList words = chunkCommand(shot, QStringLiteral("@LOOK@"), QStringLiteral("@FRAMES@"),
                                     QStringLiteral("@STATUS@"));
    // One option a line, for a reader.
    QStringList quoted;
    // A word that starts with "--" opens a new line behind a backslash, and its value follows on
    // that line. The backslash is added outside the quoting, or the shell would not see it as a
    // line continuation.
    for (const QString& w : words)
        quoted << (w.startsWith(QLatin1String("--")) ? QStringLiteral("\\\n    ") : QString())
                + shellQuoted(w);
    QString command = quoted.join(QLatin1Char(' '));
    // The placeholders are swapped after the quoting, as shell variables quoted beforehand would
    // not be expanded. The double quotes keep a path with spaces in one piece.
    command.replace(QLatin1String("@LOOK@"), QLatin1String("\"$job/look.json\""));
    command.replace(QLatin1String("@FRAMES@"), QLatin1String("\"$frames\""));
    command.replace(QLatin1String("@STATUS@"), QLatin1String("\"$job/status/chunk-$chunk.json\""));
    // With -u the script stops if it is run outside an array, where the task number is not set.
    // exec puts kvedit in the shell's place, so the task ends with kvedit's status. Folder and
    // command go in through one arg() call, so a percent sign in the folder's name is not taken
    // for the command's place.
    text += QStringLiteral("\nset -eu\n"
                           "job=%1\n"
                           "chunk=$SLURM_ARRAY_TASK_ID\n"
                           "frames=$(sed -n \"${chunk}p\" \"$job/chunks.txt\")\n"
                           "exec %2\n")
                .arg(shellQuoted(job.dir), command);
    return text;
}

// Gives one complete command line per chunk, for running without sbatch. The look, frames and
// status path are written out here instead of being found at run time, so a line needs none of the
// script's variables.
QString commandList(const KvFarmJob& job, const KvFarmShot& shot)
{
    QString text;
    for (size_t i = 0; i < job.chunks.size(); ++i) {
        // The vector counts from 0 and chunks from 1. The same numbering as in the script makes
        // both ways of running write the same status files.
        const int chunk = int(i) + 1;
        text += shellCommandLine(chunkCommand(shot, job.file(QStringLiteral("look.json")),
                                              frameSelectionText(job.chunks[i]),
                                              job.statusPath(chunk)))
            + QLatin1Char('\n');
    }
    return text;
}
