// Runs the frames of a sequence, several at once, and sums up how they
// went. Each frame is independent: the work for one frame sees nothing of
// the others, so the result of a frame does not depend on the job count.
#pragma once

#include <QString>

#include <functional>
#include <vector>

struct KvFrameOutcome
{
    enum Kind { Written, Skipped, Failed };
    Kind kind = Written;
    int status = 0; // the exit status a single run would give for this frame
    QString message; // what was written, skipped or went wrong
    // When set, the frame's last step, one that mostly waits for the device
    // (its file's sync and rename): it runs beside the job's next frame and
    // gives the frame's final outcome. The frame counts as done only then.
    std::function<KvFrameOutcome()> finish;
};

// Does one frame. Runs on a worker thread when jobs is above 1; must not
// touch anything another frame touches.
using KvFrameWork = std::function<KvFrameOutcome(int frame)>;
// Told of each frame as it ends, one call at a time, in the order they end.
using KvFrameDone = std::function<void(int frame, const KvFrameOutcome& outcome)>;

// Runs work for every frame on min(jobs, frames) threads (the calling
// thread alone for one job) and returns the outcomes in the order of
// frames. A frame whose work throws has failed; the others go on. Each job
// has at most one frame's finish running while it works on the next.
std::vector<KvFrameOutcome> runFrames(const std::vector<int>& frames, int jobs,
                                      const KvFrameWork& work, const KvFrameDone& done);

struct KvSequenceSummary
{
    int written = 0;
    int skipped = 0;
    int failed = 0;
    std::vector<int> failedFrames; // in the order of the selection
    int status = 0; // 0 only when no frame failed, else the first failure's

    // "6 frames: 5 written, 0 skipped, 1 failed (frame 4)".
    QString text() const;
};

KvSequenceSummary summarizeFrames(const std::vector<int>& frames,
                                  const std::vector<KvFrameOutcome>& outcomes);
