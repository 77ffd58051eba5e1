// kvedit over an image sequence: when a file name of the command line holds
// a frame field (render.####.png, render.%04d.png), the one-image run is
// repeated for every chosen frame, several frames at once.
#pragma once

#include "tools/framerunner.h"
#include "tools/kveditoptions.h"

#include <functional>

// The last step of a run, left for later: the output's sync and rename.
// Gives the exit status, with a one-line message in error when it is not 0.
using KvEditFinish = std::function<int(QString& error)>;
// One run on the files the options name: the exit status, with a one-line
// message in error when it is not 0. Called from several threads at once.
// When finish is given, the run may leave its last step there and return 0.
using KvEditImages =
    std::function<int(const KvEditOptions& options, QString& error, KvEditFinish* finish)>;

// Runs editImages once, or once per frame with progress on stderr and a
// summary at the end. Returns the exit status: 0 only when every frame
// succeeded (or was skipped), otherwise the status of the first frame that
// failed, in the order of the selection.
// frameDone, when given, is told of each frame of a sequence as it ends.
int runEdit(const KvEditOptions& options, const KvEditImages& editImages,
            const KvFrameDone& frameDone = {});

// The frames a sequence run would do: those chosen, or else the input
// sequence's on disk. False with a message when there are none.
bool chooseSequenceFrames(const KvEditOptions& options, std::vector<int>& frames, QString& error);

// Prints "kvedit: message" on stderr and returns status.
int failWith(int status, const QString& message);
