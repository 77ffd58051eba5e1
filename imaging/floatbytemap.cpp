// KvFloatByteMap: the thresholds found by bisection over the float bit
// patterns, then one table entry per bucket of patterns.
#include "imaging/floatbytemap.h"

#include <algorithm>

namespace {

float floatOf(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

KvFloatByteMap::KvFloatByteMap(const std::function<int(float)>& byteOf)
{
    // Non-negative floats order as their bit patterns, so each threshold is
    // the first pattern whose byte reaches it.
    const uint32_t none = ~0u;
    m_thresholds[0] = 0;
    uint32_t low = 0;
    for (int byte = 1; byte <= 255; ++byte) {
        if (low == none || byteOf(floatOf(kInfinityBits)) < byte) {
            low = none;
            m_thresholds[byte] = none;
            continue;
        }
        uint32_t lo = low, hi = kInfinityBits; // byteOf(hi) >= byte
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (byteOf(floatOf(mid)) >= byte)
                hi = mid;
            else
                lo = mid + 1;
        }
        m_thresholds[byte] = lo;
        low = lo;
    }
    m_thresholds[256] = none;

    const uint32_t buckets = (kInfinityBits >> kShift) + 1;
    m_table.resize(buckets);
    int byte = 0;
    for (uint32_t bucket = 0; bucket < buckets; ++bucket) {
        const uint32_t first = bucket << kShift;
        while (byte < 255 && m_thresholds[byte + 1] <= first)
            ++byte;
        m_table[bucket] = uint8_t(byte);
        int steps = 0;
        while (byte + steps < 255 && (m_thresholds[byte + steps + 1] >> kShift) == bucket)
            ++steps;
        m_maxSteps = std::max(m_maxSteps, steps);
    }
}
