// A file name that may stand for a sequence of frames: a run of '#' or a
// printf field (%d, %04d) in the file name is the frame number, padded with
// zeros to the run's length or the field's width.
#pragma once

#include <QString>

#include <vector>

// The largest frame number a sequence may name.
constexpr int kMaxFrameNumber = 999999999;

class KvFramePattern
{
public:
    KvFramePattern() = default;
    // Parses the path; a name with no frame field is a single file, which
    // fileFor() gives back for every frame.
    explicit KvFramePattern(const QString& path);

    const QString& path() const { return m_path; }
    bool isSequence() const { return m_width >= 0; }
    // Empty unless the name has more than one frame field or a field too wide.
    const QString& error() const { return m_error; }

    // The file of one frame (0 to kMaxFrameNumber).
    QString fileFor(int frame) const;
    // The frames whose files are in the folder now, ascending: names that the
    // pattern gives back exactly, so "shot.0007.png" is frame 7 of
    // "shot.####.png" but "shot.07.png" is not.
    std::vector<int> framesOnDisk() const;

private:
    QString m_path;
    QString m_error;
    QString m_head; // everything before the field, folder included
    QString m_tail; // everything after it
    int m_width = -1; // digits the number is padded to; -1: not a sequence
};
