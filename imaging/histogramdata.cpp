// KvHistogramData: bins, statistics and the nearest-bin lookup.
#include "imaging/histogramdata.h"

#include "imaging/pixel.h"

#include <algorithm>

// Holds float bins with their extremes and the relative positions of the first and last filled
// bin. Setting or adding to a bin leaves these statistics as they were, so updateStats has to run
// after the last write and before they are read.
void KvHistogramData::resize(int binCount, float fill)
{
    m_binCount = binCount > 0 ? binCount : 0;
    m_bins.assign(size_t(m_binCount), fill);
    m_minCount = fill;
    m_maxCount = fill;
}

void KvHistogramData::clear()
{
    if (m_bins.empty())
        return;
    std::fill(m_bins.begin(), m_bins.end(), 0.0f);
    m_minCount = 0.0f;
    m_maxCount = 0.0f;
    m_lowPos = 0.0f;
    m_highPos = 1.0f;
    m_midPos = 0.5f;
}

void KvHistogramData::setBin(int index, float value)
{
    if (index >= 0 && index < m_binCount)
        m_bins[size_t(index)] = value;
}

void KvHistogramData::addToBin(int index, float value)
{
    if (index >= 0 && index < m_binCount)
        m_bins[size_t(index)] += value;
}

float KvHistogramData::bin(int index) const
{
    return index >= 0 && index < m_binCount ? m_bins[size_t(index)] : 0.0f;
}

int KvHistogramData::valueAt(float pos) const
{
    // Adding 0.5 before truncating rounds to the nearest bin: with 256 bins, position 0.5 gives
    // 128.0 and so bin 128.
    const float scaled = float(m_binCount - 1) * pos + 0.5f;
    const int index = truncToInt(scaled);
    if (index < 0 || index >= m_binCount)
        return 0;
    return truncToInt(m_bins[size_t(index)]);
}

void KvHistogramData::updateStats()
{
    const int n = m_binCount;
    // Start values that mean no filled bin was found; if they remain, lowPos ends up above
    // highPos.
    int lo = n;
    int hi = -1;
    if (n > 0) {
        m_minCount = m_bins[0];
        m_maxCount = m_bins[0];
    }
    for (int i = 0; i < n; ++i) {
        const float v = m_bins[size_t(i)];
        if (v < m_minCount)
            m_minCount = v;
        if (v > m_maxCount)
            m_maxCount = v;
        // A bin counts as filled from 1.0 up. With 256 bins filled from 10 to 200, lowPos is 10 /
        // 255 = 0.039 and highPos 200 / 255 = 0.784.
        if (v >= 1.0f) {
            if (lo == n)
                lo = i;
            hi = i;
        }
    }
    const float last = float(n - 1);
    m_lowPos = float(lo) / last;
    m_highPos = float(hi) / last;
    m_midPos = 0.5f;
}

bool KvHistogramData::operator==(const KvHistogramData& o) const
{
    return m_minCount == o.m_minCount && m_maxCount == o.m_maxCount && m_lowPos == o.m_lowPos
        && m_highPos == o.m_highPos && m_midPos == o.m_midPos && m_binCount == o.m_binCount
        && m_bins == o.m_bins;
}
