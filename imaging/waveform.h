// KvWaveform: the waveform scope of an 8-bit image. For each column of the
// scope (one or more image columns side by side), how many of its pixels
// reach each level of red, green, blue and luminance.
#pragma once

#include "imaging/scopetrace.h"

#include <QImage>

#include <cstdint>
#include <vector>

class KvWaveform
{
public:
    static constexpr int kLevels = 256;

    KvWaveform() = default;

    // The waveform of `image` in `columns` scope columns (clipped to 1 ..
    // the image's width): image column x counts in column
    // x * columns / width. Levels are the channel bytes, and for the
    // luminance the levels histogram's luminance bin, so that the two scopes
    // agree. Every pixel counts, whatever its alpha. Runs on parallelRows,
    // each band over scope columns of its own: the counts do not depend on
    // the thread count.
    static KvWaveform of(const QImage& image, int columns);

    bool isEmpty() const { return m_columns == 0; }
    int columns() const { return m_columns; }
    // 0 outside the columns or levels.
    uint32_t count(KvScopeTrace trace, int column, int level) const;
    // The largest count of any column and level of the trace.
    uint32_t maxCount(KvScopeTrace trace) const;

    bool operator==(const KvWaveform& o) const
    {
        return m_columns == o.m_columns && m_counts == o.m_counts;
    }

private:
    size_t indexOf(int trace, int column, int level) const
    {
        return (size_t(trace) * size_t(m_columns) + size_t(column)) * kLevels + size_t(level);
    }

    int m_columns = 0;
    std::vector<uint32_t> m_counts; // [trace][column][level]
};

// The waveform drawn, columns() wide and 256 high with level 255 on top:
// the red, green and blue traces added in their colours, or the luminance
// alone in white. A count's brightness grows with its logarithm, so that a
// single pixel shows beside a full column. Opaque black where nothing is.
QImage kvWaveformImage(const KvWaveform& waveform, bool luminance);
