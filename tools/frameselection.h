// The frames a sequence run processes: "1-240", "1-240x2" (every second
// frame) or a list of both, "1,5,9-12".
#pragma once

#include <QString>

#include <vector>

// More frames than this in one run is a typing mistake.
constexpr int kMaxSelectedFrames = 1000000;

// Fills frames in the order given, each frame once. Returns false with a
// one-line message in error for a bad list.
bool parseFrameSelection(const QString& text, std::vector<int>& frames, QString& error);

// The frames as a list parseFrameSelection() reads back in the same order:
// runs of a steady step become 1-240 or 1-240x2.
QString frameSelectionText(const std::vector<int>& frames);
