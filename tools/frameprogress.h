// Progress of a sequence run on stderr: on a terminal one bar, redrawn as
// frames end, with the count, the rate and the time left; elsewhere (a log,
// a render farm's job output) one line per frame.
#pragma once

#include "tools/framerunner.h"

#include <QString>

#include <chrono>
#include <cstdio>

// "[3/6] frame 12: wrote out.0012.png".
QString frameProgressLine(int count, int total, int frame, const KvFrameOutcome& outcome);
// "[#####---------------]  3/12  1.5 frames/s  0:06 left", width characters
// of bar; the rate and the time left read "--" until a frame has ended.
QString frameProgressBar(int count, int total, double elapsedSeconds, int width);

class KvFrameProgress
{
public:
    KvFrameProgress(std::FILE* stream, bool terminal, int total);

    // One call at a time (runFrames serialises them).
    void frameDone(int frame, const KvFrameOutcome& outcome);
    // Ends the bar and prints the summary.
    void finish(const KvSequenceSummary& summary);

private:
    double elapsedSeconds() const;
    void write(const QString& text);

    std::FILE* m_stream;
    bool m_terminal;
    int m_total;
    int m_count = 0;
    std::chrono::steady_clock::time_point m_start;
};
