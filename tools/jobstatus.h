// What a farm job folder says of its shot: each frame's outcome from the
// chunks' status files, with the scheduler's word on the chunks that have
// not told theirs (still to run, or ended before they did).
#pragma once

#include "tools/farmjob.h"
#include "tools/framerunner.h"

#include <map>

// The scheduler's state of each chunk's latest task, by chunk number.
struct KvChunkStates
{
    std::map<int, QString> states;
    bool known = false; // the scheduler answered for every submitted chunk

    bool isActive(int chunk) const;
    int count(bool active) const;
};

KvChunkStates schedulerStates(const KvFarmJob& job);

struct KvJobReport
{
    // The frames that have an outcome, in the order of the shot; frames not
    // done by a chunk that has ended count as failed.
    std::vector<int> frames;
    std::vector<KvFrameOutcome> outcomes;
    int toDo = 0; // frames of chunks still pending or running
    QStringList notes; // a line per chunk that ended with frames not done
    std::vector<int> incompleteChunks; // chunks with a frame not done, failed or missing

    KvSequenceSummary summary() const { return summarizeFrames(frames, outcomes); }
    // The local run's summary, with the frames still to do after it.
    QString text() const;
};

// The report over the chunks given (all of them when empty).
KvJobReport reportJob(const KvFarmJob& job, const KvChunkStates& states,
                      const std::vector<int>& chunks = {});

// kvedit --job-status DIR: prints the report on stdout and returns the
// exit status a local run of the frames done so far would give.
int printJobStatus(const QString& dir);
