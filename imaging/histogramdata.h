// KvHistogramData: a histogram of float bins with its statistics.
#pragma once

#include <vector>

class KvHistogramData
{
public:
    explicit KvHistogramData(int binCount = 256, float fill = 0.0f) { resize(binCount, fill); }

    // n bins holding f; minCount and maxCount f. The positions stay until
    // the next updateStats().
    void resize(int binCount, float fill);
    // All bins 0.0 and the empty statistics; nothing when there are no bins.
    void clear();
    // Both ignore an index outside 0 to binCount - 1.
    void setBin(int index, float value);
    void addToBin(int index, float value);
    // The bin nearest to a position 0.0 to 1.0, truncated; 0 outside.
    int valueAt(float pos) const;
    // minCount, maxCount, lowPos, highPos and midPos from the bins.
    void updateStats();

    float minCount() const { return m_minCount; }
    float maxCount() const { return m_maxCount; }
    float lowPos() const { return m_lowPos; }
    float highPos() const { return m_highPos; }
    float midPos() const { return m_midPos; }
    int binCount() const { return m_binCount; }
    // 0.0 for an index outside the bins.
    float bin(int index) const;
    const float* bins() const { return m_bins.data(); }

    bool operator==(const KvHistogramData& o) const;
    bool operator!=(const KvHistogramData& o) const { return !(*this == o); }

private:
    float m_minCount = 0.0f;
    float m_maxCount = 0.0f;
    float m_lowPos = 0.0f;
    float m_highPos = 1.0f;
    float m_midPos = 0.5f;
    int m_binCount = 0;
    std::vector<float> m_bins;
};
