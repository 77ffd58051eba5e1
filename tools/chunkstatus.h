// How one chunk of a farm job went: the frames written, skipped and failed
// (with the reason), and whether the chunk's run came to its end. A chunk
// rewrites its status file, whole, as each frame ends, so that the file is
// always one the reader can use, and a chunk cut short shows how far it got.
#pragma once

#include "tools/framerunner.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

struct KvChunkStatus
{
    QString job; // the scheduler's job id, empty outside one
    std::vector<int> frames; // the chunk's frames, in order
    std::map<int, KvFrameOutcome> outcomes; // by frame, those that ended
    bool finished = false; // the run came to its end
    int exitStatus = 0; // once finished
    QString error; // a run that failed before any frame: why

    QByteArray toJson() const;
    // False for text that is not a status this tool writes.
    static bool fromJson(const QByteArray& json, KvChunkStatus& status);
};

// Keeps a chunk's status file up to date through a run. Without a file name
// it does nothing.
class KvChunkStatusFile
{
public:
    KvChunkStatusFile(const QString& path, const std::vector<int>& frames);

    // One call at a time; rewrites the file.
    void frameDone(int frame, const KvFrameOutcome& outcome);
    // Marks the run finished with its exit status and returns that status,
    // or 4 when the status could not be written.
    int finish(int exitStatus);

private:
    bool write();

    QString m_path;
    KvChunkStatus m_status;
};

// The file's status; false when it is missing or unreadable.
bool readChunkStatus(const QString& path, KvChunkStatus& status);
