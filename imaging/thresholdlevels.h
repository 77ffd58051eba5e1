// KvThresholdLevels: the thresholds of a KvFloatByteMap laid out for a
// binary search that keeps them in vector registers, one table per step.
#pragma once

#include "imaging/floatbytemap.h"

#include <cstdint>

// A value's byte is the number of thresholds 1..255 at or below its bits.
// Step k of the search (k = 0..7) has decided the byte's top k bits, j, and
// compares with the threshold of byte (2j + 1) << (7 - k). Thresholds no
// value reaches are held as just above +infinity's bits, so that every
// table word and every value's bits are below 2^31.
struct KvThresholdLevels
{
    uint32_t step1[16]; // j < 2 (the rest repeat the last)
    uint32_t step2[16]; // j < 4
    uint32_t step3[16]; // j < 8
    uint32_t step4[16];
    uint32_t step5[32];
    uint32_t step6[64];
    uint32_t step7[128];
    uint32_t step0; // byte 128's threshold

    explicit KvThresholdLevels(const KvFloatByteMap& map);

    // Bits above +infinity's, in place of a threshold no value reaches.
    static constexpr uint32_t kUnreached = KvFloatByteMap::kInfinityBits + 1;
};
