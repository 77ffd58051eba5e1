// kvedit --wait: follows a submitted job to its end with the progress
// display of a local run, from the chunks' status files and the
// scheduler's state, then prints the shot's summary.
#pragma once

#include "tools/farmjob.h"

// Returns the exit status a local run of the shot's frames would give.
int followJob(const KvFarmJob& job, const KvFarmSubmission& submission);
