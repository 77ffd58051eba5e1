// A farm job folder: the look, the frames of each chunk, the script or the
// command list that runs them, a status file per chunk and the record of
// what was submitted. Everything a chunk needs is in the folder or named by
// an absolute path, so any machine that sees the same paths can run it.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What each chunk runs: kvedit on the shot's files, all absolute.
struct KvFarmShot
{
    QString kvedit;
    QString primary;
    QString secondary; // empty: none
    QString output;
    bool keepAlpha = false;
    int maxPixels = 16384;
    int jobs = 0; // 0: kvedit's default
    int threads = 0;
    QString ocioConfig; // empty: the task's $OCIO
};

struct KvFarmSubmission
{
    QString job; // the scheduler's id; empty for a command list
    std::vector<int> chunks; // chunk numbers, from 1
    QString time;
};

class KvFarmJob
{
public:
    QString dir; // absolute
    QString scheduler; // "slurm" or "commands"
    QString output; // the output sequence, for the summary
    std::vector<std::vector<int>> chunks; // chunk n is chunks[n - 1]
    std::vector<KvFarmSubmission> submissions;

    // Chunks of up to chunkSize frames, in the order of the selection.
    static std::vector<std::vector<int>> split(const std::vector<int>& frames, int chunkSize);

    QString file(const QString& name) const { return dir + QLatin1Char('/') + name; }
    QString scriptPath() const { return file(QStringLiteral("kvedit.sbatch")); }
    QString statusPath(int chunk) const;
    int frameCount() const;

    // job.json and chunks.txt.
    bool load(const QString& folder, QString& error);
    bool saveRecord(QString& error) const;
    bool saveChunks(QString& error) const;

    // The id of the latest submission of the chunk; empty when there is none
    // or it had no id.
    QString latestJobFor(int chunk) const;
    // True when the status was written by an earlier submission than the
    // chunk's latest, so it says nothing about the run now under way.
    bool isStale(int chunk, const QString& statusJob) const;
};

// The words of one chunk's command line, frames and status file given.
QStringList chunkCommand(const KvFarmShot& shot, const QString& look, const QString& frames,
                         const QString& statusFile);
// The sbatch script of a job array, one task per chunk; sbatchOptions go in
// its #SBATCH lines.
QString sbatchScript(const KvFarmJob& job, const KvFarmShot& shot,
                     const QStringList& sbatchOptions);
// One shell command a line, one per chunk.
QString commandList(const KvFarmJob& job, const KvFarmShot& shot);
