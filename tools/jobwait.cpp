// Polling a job's status files and the scheduler until the job ends.
#include "tools/jobwait.h"

#include "fileio/libraryoutput.h"
#include "tools/chunkstatus.h"
#include "tools/frameprogress.h"
#include "tools/jobstatus.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <set>
#include <unistd.h>

namespace {

// The status files are read often, for a live display; the scheduler, whose
// word only matters for tasks that end without finishing, less so.
constexpr int kPollMs = 200;
constexpr int kPollsPerSchedulerQuery = 10;
// How long the scheduler may fail to answer before kvedit stops waiting.
constexpr qint64 kSchedulerSilenceMs = 120000;

class JobFollower
{
public:
    JobFollower(const KvFarmJob& job, const KvFarmSubmission& submission)
        : m_job(job), m_chunks(submission.chunks),
          m_progress(kvToolErrorStream(), isatty(fileno(kvToolErrorStream())) == 1, frameCount())
    {
    }

    // Reports the frames that ended since the last call; true when every
    // chunk followed has finished.
    bool poll();
    KvFrameProgress& progress() { return m_progress; }

private:
    int frameCount() const
    {
        int n = 0;
        for (int chunk : m_chunks)
            n += int(m_job.chunks[size_t(chunk - 1)].size());
        return n;
    }

    const KvFarmJob& m_job;
    std::vector<int> m_chunks;
    KvFrameProgress m_progress;
    std::set<int> m_reported;
};

bool JobFollower::poll()
{
    bool allFinished = true;
    for (int chunk : m_chunks) {
        KvChunkStatus status;
        if (!readChunkStatus(m_job.statusPath(chunk), status) || m_job.isStale(chunk, status.job)) {
            allFinished = false;
            continue;
        }
        allFinished = allFinished && status.finished;
        for (int frame : m_job.chunks[size_t(chunk - 1)]) {
            const auto it = status.outcomes.find(frame);
            if (it != status.outcomes.end() && m_reported.insert(frame).second)
                m_progress.frameDone(frame, it->second);
        }
    }
    return allFinished;
}

} // namespace

int followJob(const KvFarmJob& job, const KvFarmSubmission& submission)
{
    JobFollower follower(job, submission);
    QElapsedTimer silence;
    silence.start();
    for (int round = 0;; ++round) {
        if (follower.poll())
            break;
        if (round % kPollsPerSchedulerQuery != kPollsPerSchedulerQuery - 1) {
            QThread::msleep(kPollMs);
            continue;
        }
        const KvChunkStates states = schedulerStates(job);
        if (states.known) {
            silence.restart();
            if (states.count(true) == 0)
                break;
        } else if (silence.elapsed() > kSchedulerSilenceMs) {
            std::fprintf(kvToolErrorStream(),
                         "\nkvedit: Slurm has not answered about job %s for %lld s; "
                         "stopped waiting (kvedit --job-status %s tells how it goes)\n",
                         qPrintable(submission.job), kSchedulerSilenceMs / 1000,
                         qPrintable(job.dir));
            break;
        }
        QThread::msleep(kPollMs);
    }
    // The last frames written before the tasks ended.
    follower.poll();
    const KvJobReport report = reportJob(job, schedulerStates(job));
    for (const QString& note : report.notes)
        std::fprintf(kvToolErrorStream(), "kvedit: %s\n", qPrintable(note));
    follower.progress().finish(report.summary());
    return report.summary().status;
}
