// Worker threads over a shared frame index, and the summary of a run.
#include "tools/framerunner.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Frames listed by number in the summary before it says "and N more".
constexpr int kListedFailures = 10;

// Rethrowing is the way to reach the exception behind the pointer. Status 1 keeps the failure from
// looking like success.
KvFrameOutcome failedByException(const std::exception_ptr& error)
{
    KvFrameOutcome outcome;
    outcome.kind = KvFrameOutcome::Failed;
    outcome.status = 1;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        outcome.message = QStringLiteral("internal error: %1")
                              .arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        outcome.message = QStringLiteral("internal error");
    }
    return outcome;
}

// An exception that left a thread's function would end the whole program; here it becomes the
// failure of one frame.
template <typename Work> KvFrameOutcome guarded(const Work& work)
{
    try {
        return work();
    } catch (...) {
        return failedByException(std::current_exception());
    }
}

} // namespace

// outcomes[i] belongs to frames[i], whatever order the frames end in. A worker can run one frame's
// work while a second thread finishes its previous frame, so each job may use two threads. No two
// threads use the same slot at once.
std::vector<KvFrameOutcome> runFrames(const std::vector<int>& frames, int jobs,
                                      const KvFrameWork& work, const KvFrameDone& done)
{
    std::vector<KvFrameOutcome> outcomes(frames.size());
    std::atomic<size_t> next{0};
    std::mutex doneMutex;
    const auto report = [&](size_t i) {
        if (done) {
            // Calls to done come one at a time, in the order frames end.
            std::lock_guard<std::mutex> lock(doneMutex);
            done(frames[i], outcomes[i]);
        }
    };
    const auto worker = [&] {
        std::thread finishing; // the job's previous frame, finishing
        // The atomic increment gives each index to a single worker, so a slow frame does not hold
        // up the others.
        for (size_t i = next++; i < frames.size(); i = next++) {
            outcomes[i] = guarded([&] { return work(frames[i]); });
            // Moved out because finishFrame overwrites outcomes[i], which would destroy the
            // function while it runs.
            std::function<KvFrameOutcome()> finish = std::move(outcomes[i].finish);
            outcomes[i].finish = nullptr;
            if (!finish) {
                report(i);
                continue;
            }
            // Keeps each worker to one finishing frame. Assigning to a thread that is still
            // joinable would also end the program.
            if (finishing.joinable())
                finishing.join();
            // i and finish are copied, as the loop moves on while the thread runs.
            const auto finishFrame = [&, i, finish] {
                outcomes[i] = guarded(finish);
                outcomes[i].finish = nullptr;
                report(i);
            };
            try {
                finishing = std::thread(finishFrame);
            } catch (const std::system_error&) {
                finishFrame(); // no thread to spare: it waits here instead
            }
        }
        if (finishing.joinable())
            finishing.join();
    };
    // 8 jobs for 3 frames start 3 threads; a jobs value of 0 or less counts as 1.
    const size_t threads = std::min(size_t(std::max(jobs, 1)), frames.size());
    if (threads <= 1) {
        worker();
        return outcomes;
    }
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (size_t t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    return outcomes;
}

QString KvSequenceSummary::text() const
{
    const int total = written + skipped + failed;
    QString line = QStringLiteral("%1 frame%2: %3 written, %4 skipped, %5 failed")
                       .arg(total)
                       .arg(total == 1 ? "" : "s")
                       .arg(written)
                       .arg(skipped)
                       .arg(failed);
    if (failedFrames.empty())
        return line;
    QStringList listed;
    const int shown = std::min(int(failedFrames.size()), kListedFailures);
    for (int i = 0; i < shown; ++i)
        listed << QString::number(failedFrames[size_t(i)]);
    QString list = listed.join(QStringLiteral(", "));
    // With 12 failures the first 10 are listed, followed by "and 2 more".
    if (int(failedFrames.size()) > shown)
        list += QStringLiteral(" and %1 more").arg(int(failedFrames.size()) - shown);
    return line + QStringLiteral(" (frame%1 %2)").arg(failedFrames.size() == 1 ? "" : "s", list);
}

KvSequenceSummary summarizeFrames(const std::vector<int>& frames,
                                  const std::vector<KvFrameOutcome>& outcomes)
{
    KvSequenceSummary summary;
    for (size_t i = 0; i < outcomes.size() && i < frames.size(); ++i) {
        switch (outcomes[i].kind) {
        case KvFrameOutcome::Written:
            ++summary.written;
            break;
        case KvFrameOutcome::Skipped:
            ++summary.skipped;
            break;
        case KvFrameOutcome::Failed:
            ++summary.failed;
            summary.failedFrames.push_back(frames[i]);
            // Keeps the status of the first failure in the order of frames, not in time, so the
            // exit status does not depend on thread timing.
            if (summary.status == 0)
                summary.status = outcomes[i].status != 0 ? outcomes[i].status : 1;
            break;
        }
    }
    return summary;
}
