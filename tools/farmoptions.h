// The render farm options of kvedit: hand a shot to a scheduler as chunks of
// frames, follow it, report on it and submit it again. They are taken out
// of the command line before the rest goes to kvedit's own parser.
#pragma once

#include <QString>
#include <QStringList>

struct KvFarmOptions
{
    enum Submit { NoSubmit, Slurm, Commands };
    Submit submit = NoSubmit;
    int chunk = 10; // frames per chunk
    QString jobDir; // empty: kvedit-job-<time> beside the outputs
    bool wait = false;
    bool dryRun = false;
    // Passed to sbatch, in the script's #SBATCH lines (or, for a resubmission,
    // on sbatch's command line).
    QString partition;
    QString time;
    int cpusPerTask = 0; // 0: the --jobs value, else 1
    QString mem;
    QString jobName;
    QStringList sbatchArgs;
    // Commands on a job folder, with no shot on the command line.
    QString jobStatusDir;
    QString resubmitDir;
    // Inside a chunk: where the chunk's outcome goes.
    QString statusFile;

    bool onJobFolder() const { return !jobStatusDir.isEmpty() || !resubmitDir.isEmpty(); }
    // The options sbatch takes, as "--name=value" words.
    QStringList sbatchOptions() const;
};

// Moves the farm options of args into farm and the others, in order, into
// rest. Returns false with a one-line message for a bad value or a farm
// option that does not go with the others.
bool takeFarmArguments(const QStringList& args, KvFarmOptions& farm, QStringList& rest,
                       QString& error);

// The farm part of kvedit --help.
QString farmUsage();
