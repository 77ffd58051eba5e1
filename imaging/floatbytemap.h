// KvFloatByteMap: maps any float to a byte through a non-decreasing
// function, exactly as the function would, without calling it per value.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

class KvFloatByteMap
{
public:
    // byteOf must be non-decreasing over the non-negative floats up to
    // +infinity and give 0..255. Negative values and NaN map to byteOf(0).
    explicit KvFloatByteMap(const std::function<int(float)>& byteOf);

    // The bit pattern of the smallest float that maps to `byte` or more
    // (0 for byte 0; all ones when no float reaches it).
    uint32_t threshold(int byte) const { return m_thresholds[size_t(byte)]; }
    // True when each bucket of the table holds at most one step, so that
    // map() needs one comparison.
    bool singleStep() const { return m_maxSteps <= 1; }

    static uint32_t bitsOf(float value)
    {
        uint32_t u;
        std::memcpy(&u, &value, sizeof u);
        // Negative values (sign set) and NaN lie above +infinity as unsigned.
        return u > kInfinityBits ? 0u : u;
    }

    // The byte of a value whose bits came from bitsOf. The table gives the
    // byte at the start of the value's bucket; a threshold inside the
    // bucket moves it on.
    template <bool SingleStep> int mapBits(uint32_t u) const
    {
        int b = m_table[u >> kShift];
        if (SingleStep) {
            b += u >= m_thresholds[size_t(b) + 1] ? 1 : 0;
        } else {
            while (u >= m_thresholds[size_t(b) + 1])
                ++b;
        }
        return b;
    }
    int map(float value) const
    {
        return singleStep() ? mapBits<true>(bitsOf(value)) : mapBits<false>(bitsOf(value));
    }

    static constexpr uint32_t kInfinityBits = 0x7F800000u;

private:
    // 11 mantissa bits per bucket: even the steepest view (a display gamma
    // of 5 on the sRGB curve) rises less than one byte within a bucket.
    static constexpr int kShift = 12;

    uint32_t m_thresholds[257]; // [256] is a sentinel no value reaches
    std::vector<uint8_t> m_table;
    int m_maxSteps = 0;
};
