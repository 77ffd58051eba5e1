// Slurm's command-line tools as the farm code uses them: sbatch to submit a
// job array, squeue (and sacct where accounting is kept) for the state of
// its tasks.
#pragma once

#include <QString>
#include <QStringList>

#include <map>

// Submits script with extra sbatch options in front of it. Returns false
// with a one-line message: no sbatch on the PATH, or sbatch's own refusal.
bool submitSlurmScript(const QString& script, const QStringList& options, QString& jobId,
                       QString& error);

// The state of each task of an array job by task id (PENDING, RUNNING,
// COMPLETED, CANCELLED, TIMEOUT, ...), from squeue while the controller
// remembers the job, else from sacct. False when neither can tell.
bool slurmTaskStates(const QString& jobId, std::map<int, QString>& states, QString& error);

// True while a task in this state may still run frames.
bool isActiveSlurmState(const QString& state);
