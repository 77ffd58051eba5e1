// The sequence road of kvedit: which frames, which files, how many at once.
#include "tools/kveditsequence.h"

#include "engine/parallelrows.h"
#include "fileio/codecbuffers.h"
#include "fileio/libraryoutput.h"
#include "tools/framepattern.h"
#include "tools/frameprogress.h"
#include "tools/framerunner.h"
#include "tools/outputcheck.h"

#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

// Runs the edit once for plain file names, or once per frame when one of the names holds a frame
// field. The names become patterns first, and usage and output folders are checked before any
// image is read. A sequence then hands its frames to the frame runner, which calls the given edit
// function for several at once, and the outcomes are summed up into one exit status. Each frame
// may leave its last step to be run apart from its pixel work. A plain run does everything in one
// call and reports a failure itself.
int failWith(int status, const QString& message)
{
    std::fprintf(kvToolErrorStream(), "kvedit: %s\n", qPrintable(message));
    return status;
}

namespace {

// The options of one frame: every file name with its frame field filled in.
KvEditOptions optionsForFrame(const KvEditOptions& options, const KvFramePattern& primary,
                              const KvFramePattern& secondary, const KvFramePattern& output,
                              int frame)
{
    // A copy for each frame, because several jobs read the shared options at the same time.
    KvEditOptions o = options;
    o.primaryFile = primary.fileFor(frame);
    // A Secondary without a frame field keeps its name, so one still image can be blended with
    // every frame. No Secondary at all stays empty.
    if (secondary.isSequence())
        o.secondaryFile = secondary.fileFor(frame);
    o.output = output.fileFor(frame);
    return o;
}

// The frames to run: those chosen, or else the input sequence's on disk.
bool chooseFrames(const KvEditOptions& options, const KvFramePattern& primary,
                  const KvFramePattern& secondary, std::vector<int>& frames, QString& error)
{
    // Chosen frames are taken as given, without a look at the disk; a missing input shows up later
    // as that frame's failure.
    if (!options.frames.empty()) {
        frames = options.frames;
        return true;
    }
    // When both inputs are sequences the Primary's files decide, and the Secondary's numbers are
    // not consulted.
    const KvFramePattern& input = primary.isSequence() ? primary : secondary;
    if (!input.isSequence()) {
        error = QStringLiteral("--frames is needed when only the output is a sequence");
        return false;
    }
    frames = input.framesOnDisk();
    if (frames.empty()) {
        error = QStringLiteral("no frames of '%1' found (choose them with --frames)")
                    .arg(input.path());
        return false;
    }
    return true;
}

// Turns a status into the outcome shown for a frame. It serves both a frame that ended in its job
// and one whose last step ran later, so both are worded alike.
KvFrameOutcome frameOutcome(int status, const QString& error, const QString& output)
{
    KvFrameOutcome outcome;
    outcome.status = status;
    if (status == ExitOk) {
        outcome.message = QStringLiteral("wrote '%1'").arg(output);
    } else {
        outcome.kind = KvFrameOutcome::Failed;
        outcome.message = QStringLiteral("failed: ") + error;
    }
    return outcome;
}

// Row threads for each frame when several frames run at once and neither
// --threads nor KV_THREADS chose them: jobs times threads within the cores,
// since frames side by side are the better split and a full pool on top of
// every job only adds switches. The result is the same for any count.
void shareCoresBetweenJobs(const KvEditOptions& options, int jobsAtOnce)
{
    bool fromEnvironment = false;
    // An unset or unreadable KV_THREADS counts as not chosen, and so does 0.
    const bool chosen = options.threads > 0
        || (qEnvironmentVariableIntValue("KV_THREADS", &fromEnvironment) > 0 && fromEnvironment);
    if (chosen || jobsAtOnce <= 1)
        return;
    // 16 cores and 4 jobs give 4 threads each. With 8 cores and 12 jobs the division gives 0,
    // which is raised to 1.
    setThreadCount(std::max(1, QThread::idealThreadCount() / jobsAtOnce));
}

int runSequence(const KvEditOptions& options, const KvFramePattern& primary,
                const KvFramePattern& secondary, const KvFramePattern& output,
                const KvEditImages& editImages, const KvFrameDone& frameDone)
{
    if (!output.isSequence())
        return failWith(ExitUsage,
                        QStringLiteral("--output must hold a frame number field (#### or "
                                       "%04d) when an input does, or every frame would write '")
                            + output.path() + QLatin1Char('\''));
    std::vector<int> frames;
    QString error;
    if (!chooseFrames(options, primary, secondary, frames, error))
        return failWith(ExitUsage, error);

    // Every frame's folder is checked before any frame is read.
    QSet<QString> folders;
    // Frames usually share a folder, so the set limits the check to once per folder. The folder is
    // still worked out for each frame, from that frame's own file name.
    for (int frame : frames) {
        const QString file = output.fileFor(frame);
        const QString folder = QFileInfo(file).absolutePath();
        if (folders.contains(folder))
            continue;
        folders.insert(folder);
        const QString problem = kvOutputFolderProblem(file);
        if (!problem.isEmpty())
            return failWith(ExitWriteFailed, problem);
    }

    const int jobs = options.jobs > 0 ? options.jobs : QThread::idealThreadCount();
    // No more jobs can be busy than there are frames: 3 frames on 16 cores count as 3 jobs, so
    // each gets 5 threads and not 1.
    shareCoresBetweenJobs(options, std::min(jobs, int(frames.size())));
    std::FILE* const errors = kvToolErrorStream();
    KvFrameProgress progress(errors, isatty(fileno(errors)) == 1, int(frames.size()));
    // Runs on several threads at once, so what it captures by reference is only read; everything
    // it changes is local to the call or to the thread.
    const auto work = [&](int frame) {
        // Each job codes its frames into the same buffers, frame after
        // frame, freed when its thread ends.
        static thread_local KvKeptCodecBuffers keptBuffers;
        const KvEditOptions o = optionsForFrame(options, primary, secondary, output, frame);
        KvFrameOutcome outcome;
        if (options.skipExisting && kvOutputIsDone(o)) {
            outcome.kind = KvFrameOutcome::Skipped;
            outcome.message = QStringLiteral("skipped, '%1' exists").arg(o.output);
            return outcome;
        }
        QString frameError;
        KvEditFinish finish;
        outcome.status = editImages(o, frameError, &finish);
        // A finish left empty means the edit already did its last step; the frame is then reported
        // below as complete.
        if (outcome.status == ExitOk && finish) {
            // Holds copies of finish and the output name, since the job's own variables are gone
            // when this runs. Whether the frame was written or failed is known only then.
            outcome.finish = [finish, output = o.output] {
                QString error;
                return frameOutcome(finish(error), error, output);
            };
            return outcome;
        }
        return frameOutcome(outcome.status, frameError, o.output);
    };
    const std::vector<KvFrameOutcome> outcomes = runFrames(
        frames, jobs, work, [&](int frame, const KvFrameOutcome& outcome) {
            progress.frameDone(frame, outcome);
            // The callback is optional, and calling an empty std::function would throw.
            if (frameDone)
                frameDone(frame, outcome);
        });
    const KvSequenceSummary summary = summarizeFrames(frames, outcomes);
    progress.finish(summary);
    return summary.status;
}

} // namespace

// Makes the same choice as a run would, from the two input names and the chosen frames alone; the
// output name plays no part.
bool chooseSequenceFrames(const KvEditOptions& options, std::vector<int>& frames, QString& error)
{
    return chooseFrames(options, KvFramePattern(options.primaryFile),
                        KvFramePattern(options.secondaryFile), frames, error);
}

int runEdit(const KvEditOptions& options, const KvEditImages& editImages,
            const KvFrameDone& frameDone)
{
    const KvFramePattern primary(options.primaryFile);
    const KvFramePattern secondary(options.secondaryFile);
    const KvFramePattern output(options.output);
    for (const KvFramePattern* p : {&primary, &secondary, &output}) {
        if (!p->error().isEmpty())
            return failWith(ExitUsage, p->error());
    }
    // One frame field in any of the three names is enough to make this a sequence; runSequence
    // then insists that the output has one too.
    if (primary.isSequence() || secondary.isSequence() || output.isSequence())
        return runSequence(options, primary, secondary, output, editImages, frameDone);

    if (!options.frames.empty())
        return failWith(ExitUsage,
                        QStringLiteral("--frames needs a file name with a frame number "
                                       "field (#### or %04d)"));
    const QString problem = kvOutputFolderProblem(options.output);
    if (!problem.isEmpty())
        return failWith(ExitWriteFailed, problem);
    if (options.skipExisting && kvOutputIsDone(options))
        return ExitOk;
    QString error;
    // With no place to leave the last step, the edit syncs and renames the output before it
    // returns, so the status covers the whole run.
    const int status = editImages(options, error, nullptr);
    return status == ExitOk ? status : failWith(status, error);
}
