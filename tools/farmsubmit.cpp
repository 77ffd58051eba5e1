// Writing a job folder for a shot and handing it to the scheduler.
#include "tools/farmsubmit.h"

#include "editing/lookcommand.h"
#include "fileio/libraryoutput.h"
#include "fileio/safefilewriter.h"
#include "tools/farmjob.h"
#include "tools/framepattern.h"
#include "tools/frameselection.h"
#include "tools/jobstatus.h"
#include "tools/jobwait.h"
#include "tools/kveditsequence.h"
#include "tools/slurmsubmit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

// Relative paths are resolved against the current folder, which a farm task need not share. An
// empty path stays empty, because that is how a shot says it has no secondary input.
QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

QString now()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

// An input the farm cannot find from here would fail every frame: its folder
// (and a single file itself) must be there.
bool checkInput(const QString& given, QString& error)
{
    // No input given, as for a shot without a secondary, is not an error.
    if (given.isEmpty())
        return true;
    const KvFramePattern pattern(absolute(given));
    const QFileInfo info(pattern.path());
    // For "/shots/a.####.png" only the folder "/shots" is tested, not the frames in it. A single
    // input must be a file; a folder of that name does not count.
    const bool there = pattern.isSequence() ? info.absoluteDir().exists() : info.isFile();
    if (!there)
        error = QStringLiteral("input '%1' is not there ('%2' does not exist); the farm's "
                               "machines need a path they can all see")
                    .arg(given, pattern.isSequence() ? info.absolutePath() : info.filePath());
    return there;
}

// Tests the folder and not the output itself, whose frames need not exist yet. A missing folder is
// reported, not created.
bool checkOutput(const QString& given, QString& error)
{
    const QString folder = QFileInfo(absolute(given)).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return true;
    // access() fails for a missing folder and for a read-only one alike, so isDir() chooses the
    // wording.
    error = QStringLiteral("output '%1' cannot be written: its folder '%2' %3")
                .arg(given, folder,
                     QFileInfo(folder).isDir() ? QStringLiteral("is not writable")
                                               : QStringLiteral("does not exist"));
    return false;
}

// Gathers what each chunk's command needs, with paths made absolute. For a command list, jobs and
// threads stay as given, and 0 leaves the choice to the kvedit that runs the chunk.
KvFarmShot shotFor(const KvEditOptions& options, const KvFarmOptions& farm)
{
    KvFarmShot shot;
    // The chunks run the very program file that is running now, so the farm's machines must find
    // it at the same path.
    shot.kvedit = QCoreApplication::applicationFilePath();
    shot.primary = absolute(options.primaryFile);
    shot.secondary = absolute(options.secondaryFile);
    shot.output = absolute(options.output);
    shot.keepAlpha = options.keepAlpha;
    shot.maxPixels = options.maxPixels;
    shot.jobs = options.jobs;
    shot.threads = options.threads;
    if (!options.ocioConfig.isEmpty())
        shot.ocioConfig = absolute(options.ocioConfig);
    if (farm.submit == KvFarmOptions::Slurm) {
        // Each task does as many frames at once as it has CPUs, one thread
        // each unless --threads says otherwise: no more than it was given.
        if (shot.jobs == 0)
            shot.jobs = farm.cpusPerTask > 0 ? farm.cpusPerTask : 1;
        // Shares the task's CPUs among its frames: 8 CPUs and 2 jobs give 4 threads each, while 4
        // CPUs and 8 jobs would give 0, raised to 1. jobs must have its default by now, or this
        // would divide by zero.
        if (shot.threads == 0)
            shot.threads = std::max(
                1, (farm.cpusPerTask > 0 ? farm.cpusPerTask : shot.jobs) / shot.jobs);
    }
    return shot;
}

// Sets dir to an absolute path, then creates it with its status and logs folders. The default name
// carries the time to the second and lies in the output's folder.
bool makeFolder(const KvFarmOptions& farm, const QString& output, QString& dir, QString& error)
{
    dir = !farm.jobDir.isEmpty()
        ? absolute(farm.jobDir)
        : QFileInfo(absolute(output)).absolutePath() + QStringLiteral("/kvedit-job-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // An existing folder is refused so that another job's record and status files are not mixed
    // with this one's. exists() follows links and is false for a dangling one, hence the second
    // test.
    if (QFileInfo::exists(dir) || QFileInfo(dir).isSymLink()) {
        error = QStringLiteral("job folder '%1' exists; choose another with --job-dir, or "
                               "kvedit --resubmit it")
                    .arg(dir);
        return false;
    }
    // dir is absolute, so this object only serves to call mkpath, which also makes missing
    // parents.
    QDir root(QStringLiteral("/"));
    if (!root.mkpath(dir) || !root.mkpath(dir + QStringLiteral("/status"))
        || !root.mkpath(dir + QStringLiteral("/logs"))) {
        error = QStringLiteral("cannot make the job folder '%1'").arg(dir);
        return false;
    }
    return true;
}

// Needs job.dir from makeFolder. Stops at the first failure and leaves what is already written.
// The record saved here has no submission yet; submit() saves it again once there is a job id.
bool writeFolder(const KvFarmJob& job, const KvFarmShot& shot, const KvEditOptions& options,
                 const KvFarmOptions& farm, QString& error)
{
    if (!writeLookFile(job.file(QStringLiteral("look.json")), options.look, error)
        || !job.saveChunks(error) || !job.saveRecord(error))
        return false;
    if (farm.submit == KvFarmOptions::Commands)
        return KvSafeFileWriter::writeFile(job.file(QStringLiteral("commands.txt")),
                                           commandList(job, shot).toUtf8(), &error);
    QStringList sbatch = farm.sbatchOptions();
    // With --jobs 6 and no --cpus-per-task the script asks for 6 CPUs, one for each frame that
    // shotFor lets a task do at once.
    if (farm.cpusPerTask == 0)
        sbatch.prepend(QStringLiteral("--cpus-per-task=%1").arg(shot.jobs));
    // Without a name sbatch would call the job after the script file.
    if (farm.jobName.isEmpty())
        sbatch.prepend(QStringLiteral("--job-name=kvedit"));
    return KvSafeFileWriter::writeFile(job.scriptPath(), sbatchScript(job, shot, sbatch).toUtf8(),
                                       &error, 0755);
}

// Submits the chunks (all of the script's when empty) and records the job.
int submit(KvFarmJob& job, const std::vector<int>& chunks, const QStringList& options, bool wait)
{
    QStringList sbatch = options;
    // An --array on sbatch's command line overrides the one in the script, so the same script can
    // run just some chunks. Slurm writes a step with ":" where the selection text has "x": "1-9x2"
    // becomes "1-9:2".
    if (!chunks.empty())
        sbatch.prepend(QStringLiteral("--array=") + frameSelectionText(chunks).replace('x', ':'));
    QString id;
    QString error;
    // A refused job has no id and is not added to the record, so the folder can be submitted
    // again.
    if (!submitSlurmScript(job.scriptPath(), sbatch, id, error)) {
        failWith(kExitSubmitFailed, error);
        return failWith(kExitSubmitFailed,
                        QStringLiteral("the job folder '%1' is kept; submit it with kvedit "
                                       "--resubmit once the cause is put right")
                            .arg(job.dir));
    }
    KvFarmSubmission s{id, chunks, now()};
    // The record names its chunks even when the whole script was submitted: 3 chunks are stored as
    // 1, 2, 3, not as an empty list.
    if (s.chunks.empty()) {
        for (int c = 1; c <= int(job.chunks.size()); ++c)
            s.chunks.push_back(c);
    }
    job.submissions.push_back(s);
    if (!job.saveRecord(error))
        return failWith(ExitWriteFailed, error);
    int frames = 0;
    // Chunk numbers start at 1 and the vector at 0: chunk 3 is chunks[2].
    for (int c : s.chunks)
        frames += int(job.chunks[size_t(c - 1)].size());
    std::printf("kvedit: submitted job %s: %d chunk%s, %d frame%s\nkvedit: job folder: %s\n",
                qPrintable(id), int(s.chunks.size()), s.chunks.size() == 1 ? "" : "s", frames,
                frames == 1 ? "" : "s", qPrintable(job.dir));
    // Following a job can take long, so the job id must not sit in the buffer when stdout is a
    // pipe or a file.
    std::fflush(stdout);
    return wait ? followJob(job, job.submissions.back()) : ExitOk;
}

// Submits the folder's existing script again for the incomplete chunks only. The look, the frames
// and the script are not rewritten, so a resubmission can change only the sbatch options.
int resubmit(const KvFarmOptions& farm)
{
    KvFarmJob job;
    QString error;
    if (!job.load(farm.resubmitDir, error))
        return failWith(ExitUsage, error);
    if (job.scheduler != QLatin1String("slurm"))
        return failWith(ExitUsage,
                        QStringLiteral("'%1' holds a command list, not a Slurm job; "
                                       "run its commands.txt again")
                            .arg(job.dir));
    const KvChunkStates states = schedulerStates(job);
    // A chunk still pending or running may yet finish its frames, and submitting now could run
    // them twice. One such chunk holds back the whole resubmission, even if others have failed.
    if (states.count(true) > 0)
        return failWith(ExitUsage,
                        QStringLiteral("job %1 still has %2 chunks pending or "
                                       "running; wait for it or scancel it first")
                            .arg(job.submissions.back().job)
                            .arg(states.count(true)));
    // Uses the states fetched above, so the refusal and the choice of chunks rest on the same
    // answer.
    const KvJobReport report = reportJob(job, states);
    if (report.incompleteChunks.empty()) {
        std::printf("kvedit: every chunk of %s is done; nothing to submit\nkvedit: %s\n",
                    qPrintable(job.dir), qPrintable(report.text()));
        return ExitOk;
    }
    const QString list = frameSelectionText(report.incompleteChunks).replace('x', ':');
    if (farm.dryRun) {
        std::printf("kvedit: would submit chunks %s again: sbatch --array=%s %s\n",
                    qPrintable(frameSelectionText(report.incompleteChunks)), qPrintable(list),
                    qPrintable(job.scriptPath()));
        return ExitOk;
    }
    // The options go on sbatch's command line here, because the script keeps the #SBATCH lines of
    // the first submission.
    return submit(job, report.incompleteChunks, farm.sbatchOptions(), farm.wait);
}

} // namespace

// The checks on the shot come before makeFolder, so a shot they refuse leaves no folder behind.
// The folder is complete before submit(), since tasks may start, and read it, at once.
int submitShot(const KvEditOptions& options, const KvFarmOptions& farm)
{
    const KvFramePattern output(options.output);
    // Many frames written to a single file name would overwrite each other.
    if (!output.isSequence())
        return failWith(ExitUsage,
                        QStringLiteral("--submit needs an output sequence (a file "
                                       "name with #### or %04d)"));
    std::vector<int> frames;
    QString error;
    if (!chooseSequenceFrames(options, frames, error))
        return failWith(ExitUsage, error);
    if (!checkInput(options.primaryFile, error) || !checkInput(options.secondaryFile, error))
        return failWith(ExitUsage, error);
    if (!checkOutput(options.output, error))
        return failWith(ExitWriteFailed, error);
    KvFarmJob job;
    job.scheduler = farm.submit == KvFarmOptions::Slurm ? QStringLiteral("slurm")
                                                        : QStringLiteral("commands");
    job.output = absolute(options.output);
    // 25 frames with a chunk size of 10 make chunks of 10, 10 and 5.
    job.chunks = KvFarmJob::split(frames, farm.chunk);
    if (!makeFolder(farm, options.output, job.dir, error))
        return failWith(ExitUsage, error);
    const KvFarmShot shot = shotFor(options, farm);
    if (!writeFolder(job, shot, options, farm, error))
        return failWith(ExitWriteFailed, error);
    if (farm.submit == KvFarmOptions::Commands) {
        std::fputs(commandList(job, shot).toUtf8().constData(), stdout);
        // Only the commands go to stdout, so they can be piped on; the note about the folder goes
        // to the tool's error stream.
        std::fprintf(kvToolErrorStream(), "kvedit: job folder: %s (%d chunks)\n",
                     qPrintable(job.dir), int(job.chunks.size()));
        return ExitOk;
    }
    if (farm.dryRun) {
        std::printf("kvedit: job folder: %s (%d chunks), not submitted; submit it with\n"
                    "  sbatch %s\n",
                    qPrintable(job.dir), int(job.chunks.size()),
                    qPrintable(shellQuoted(job.scriptPath())));
        return ExitOk;
    }
    // No chunks means the script's own array, and no options are passed because writeFolder has
    // already put them in the script.
    return submit(job, {}, {}, farm.wait);
}

// Call it only when onJobFolder() is true: with neither folder set it would try to resubmit an
// empty path. takeFarmArguments refuses both at once.
int runOnJobFolder(const KvFarmOptions& farm)
{
    return farm.jobStatusDir.isEmpty() ? resubmit(farm) : printJobStatus(farm.jobStatusDir);
}
