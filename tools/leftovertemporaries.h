// A chunk's task killed while it wrote a frame (scancel, a time limit)
// leaves the safe writer's hidden temporary beside the frame: never a
// cut-short frame, but a file of no use. The next run of the chunk removes
// those of its own frames before it starts.
#pragma once

#include <QString>

#include <vector>

// Removes ".NAME.SUFFIX" beside each frame's output NAME, SUFFIX being the
// writer's random one (base 36). Returns how many were removed.
int removeLeftoverTemporaries(const QString& outputPattern, const std::vector<int>& frames);
