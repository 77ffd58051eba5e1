// Reading a job folder's status files into the shot's summary.
#include "tools/jobstatus.h"

#include "tools/chunkstatus.h"
#include "tools/framepattern.h"
#include "tools/frameselection.h"
#include "tools/kveditoptions.h"
#include "tools/kveditsequence.h"
#include "tools/slurmsubmit.h"

#include <QFileInfo>

#include <cstdio>
#include <set>

namespace {

// Failed frames listed one by one before the summary.
constexpr int kListedFailures = 10;

// The message must start with "not done": printJobStatus() looks for those words to keep these
// frames out of its list of failures.
KvFrameOutcome notDone(int status, const QString& why)
{
    KvFrameOutcome outcome;
    outcome.kind = KvFrameOutcome::Failed;
    outcome.status = status;
    outcome.message = QStringLiteral("not done: ") + why;
    return outcome;
}

// Why the frames of an ended chunk that have no outcome were not done.
QString endedReason(int chunk, const KvChunkStatus* status, const KvChunkStates& states)
{
    const auto it = states.states.find(chunk);
    const QString state = it == states.states.end() ? QString() : it->second;
    // The most telling reason wins: the chunk's own error first, then the scheduler's state, then
    // what the status file or its absence implies.
    if (status && !status->error.isEmpty())
        return status->error;
    // COMPLETED does not explain a frame without an outcome, so it falls through to the reasons
    // below, as does a chunk the scheduler gave no state for.
    if (!state.isEmpty() && state != QLatin1String("COMPLETED"))
        return QStringLiteral("chunk %1 ended %2").arg(chunk).arg(state);
    if (!status)
        return QStringLiteral("chunk %1 has no status: it never ran, or stopped at once")
            .arg(chunk);
    return QStringLiteral("chunk %1 stopped before its end").arg(chunk);
}

} // namespace

// A chunk without a state counts as not active, so reportJob() takes its frames without an outcome
// as not done rather than still to do.
bool KvChunkStates::isActive(int chunk) const
{
    const auto it = states.find(chunk);
    return it != states.end() && isActiveSlurmState(it->second);
}

// Counts only chunks that have a state; one the scheduler said nothing of is in neither
// count(true) nor count(false).
int KvChunkStates::count(bool active) const
{
    int n = 0;
    for (const auto& s : states)
        n += isActiveSlurmState(s.second) == active ? 1 : 0;
    return n;
}

// Asks about each job that is the latest for some chunk and merges the answers by chunk. One query
// that fails clears known, but the states the other jobs gave are kept, so a caller must check
// known before it takes a missing state as an ended task.
KvChunkStates schedulerStates(const KvFarmJob& job)
{
    KvChunkStates result;
    result.known = true;
    // Chunks can share a job; the set makes that one query for each job instead of one for each
    // chunk.
    std::set<QString> ids;
    for (int chunk = 1; chunk <= int(job.chunks.size()); ++chunk) {
        const QString id = job.latestJobFor(chunk);
        if (!id.isEmpty())
            ids.insert(id);
    }
    for (const QString& id : ids) {
        std::map<int, QString> tasks;
        QString error;
        if (!slurmTaskStates(id, tasks, error)) {
            result.known = false;
            continue;
        }
        for (const auto& t : tasks) {
            // A chunk submitted again can appear in two jobs. If chunk 3 ran in job 10 and later
            // in job 12, what job 10 says of it is dropped, while job 10 still speaks for the
            // chunks it ran last.
            if (job.latestJobFor(t.first) == id)
                result.states[t.first] = t.second;
        }
    }
    return result;
}

// Sorts each frame of the chosen chunks into one of three: it has an outcome, it is still to do,
// or it was not done by a chunk that has ended. frames and outcomes grow together, so the same
// index in both means the same frame.
KvJobReport reportJob(const KvFarmJob& job, const KvChunkStates& states,
                      const std::vector<int>& chunks)
{
    KvJobReport report;
    const KvFramePattern output(job.output);
    for (int chunk = 1; chunk <= int(job.chunks.size()); ++chunk) {
        if (!chunks.empty() && std::find(chunks.begin(), chunks.end(), chunk) == chunks.end())
            continue;
        KvChunkStatus status;
        // The read must come first, as it fills the job that isStale() checks. A stale status is
        // treated as no status at all.
        const bool hasStatus = readChunkStatus(job.statusPath(chunk), status)
            && !job.isStale(chunk, status.job);
        const bool active = states.isActive(chunk);
        int missing = 0;
        bool complete = true;
        for (int frame : job.chunks[size_t(chunk - 1)]) {
            // Without a usable status the search is replaced by end(), so that leftovers in status
            // cannot pass for outcomes.
            const auto it = hasStatus ? status.outcomes.find(frame) : status.outcomes.end();
            if (it != status.outcomes.end()) {
                report.frames.push_back(frame);
                report.outcomes.push_back(it->second);
                // A frame recorded as written or skipped also needs its file on disk. If the file
                // is gone, the outcome is still reported as it was, but the chunk counts as
                // incomplete.
                complete = complete && it->second.kind != KvFrameOutcome::Failed
                    && QFileInfo::exists(output.fileFor(frame));
                continue;
            }
            complete = false;
            // Frames of an active chunk are only counted, not added to frames, so they do not show
            // as failures in the summary.
            if (active) {
                ++report.toDo;
                continue;
            }
            ++missing;
            // The chunk's own exit status is used only when it finished with an error; a chunk
            // that was cut off, or ended with 0 yet left frames out, gives 1.
            const int exitStatus = hasStatus && status.finished && status.exitStatus != 0
                ? status.exitStatus
                : 1;
            report.frames.push_back(frame);
            report.outcomes.push_back(
                notDone(exitStatus, endedReason(chunk, hasStatus ? &status : nullptr, states)));
        }
        if (!complete)
            report.incompleteChunks.push_back(chunk);
        // One note covers the whole chunk, so a chunk that lost 50 frames does not print 50 lines.
        if (missing > 0)
            report.notes << QStringLiteral("frames %1: %2 not done, as %3")
                                .arg(frameSelectionText(job.chunks[size_t(chunk - 1)]))
                                .arg(missing)
                                .arg(endedReason(chunk, hasStatus ? &status : nullptr, states));
    }
    return report;
}

QString KvJobReport::text() const
{
    QString line = summary().text();
    if (toDo > 0)
        line += QStringLiteral("; %1 frame%2 still to do").arg(toDo).arg(toDo == 1 ? "" : "s");
    return line;
}

int printJobStatus(const QString& dir)
{
    KvFarmJob job;
    QString error;
    if (!job.load(dir, error))
        return failWith(ExitUsage, error);
    // Without Slurm there is nobody to ask: the states stay empty, no chunk is active, and frames
    // without an outcome are reported as not done.
    const KvChunkStates states = job.scheduler == QLatin1String("slurm") ? schedulerStates(job)
                                                                         : KvChunkStates();
    const KvJobReport report = reportJob(job, states);
    QString head = QStringLiteral("kvedit: job folder %1: %2 frames in %3 chunks")
                       .arg(job.dir)
                       .arg(job.frameCount())
                       .arg(job.chunks.size());
    if (!job.submissions.empty() && !job.submissions.back().job.isEmpty())
        head += QStringLiteral("; job %1: %2 chunks pending or running")
                    .arg(job.submissions.back().job)
                    .arg(states.count(true));
    std::printf("%s\n", qPrintable(head));
    int listed = 0;
    // Lists only failures a chunk recorded itself, up to kListedFailures; frames that were not
    // done are covered by the notes below.
    for (size_t i = 0; i < report.frames.size() && listed < kListedFailures; ++i) {
        const KvFrameOutcome& o = report.outcomes[i];
        if (o.kind == KvFrameOutcome::Failed && !o.message.startsWith(QLatin1String("not done"))) {
            std::printf("kvedit: frame %d: %s\n", report.frames[i], qPrintable(o.message));
            ++listed;
        }
    }
    for (const QString& note : report.notes)
        std::printf("kvedit: %s\n", qPrintable(note));
    std::printf("kvedit: %s\n", qPrintable(report.text()));
    // Frames still to do have no part in the status, so it can be 0 while the job is running.
    return report.summary().status;
}
