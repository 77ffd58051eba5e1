// kvedit's farm commands: a shot handed to Slurm or written as a command
// list, and the commands on a job folder (its status, its resubmission).
#pragma once

#include "tools/farmoptions.h"
#include "tools/kveditoptions.h"

// sbatch missing, or refusing the job.
constexpr int kExitSubmitFailed = 5;

// kvedit … --submit slurm|commands: writes the job folder and submits it.
int submitShot(const KvEditOptions& options, const KvFarmOptions& farm);

// kvedit --job-status DIR or --resubmit DIR.
int runOnJobFolder(const KvFarmOptions& farm);
