// KvThresholdLevels: each step's table from the map's thresholds.
#include "imaging/thresholdlevels.h"

#include <algorithm>

namespace {

// Table entry j of step k: the threshold of byte (2j + 1) << (7 - k).
template <size_t N>
void fillStep(uint32_t (&table)[N], int step, int used, const KvFloatByteMap& map)
{
    for (size_t j = 0; j < N; ++j) {
        const int byte = (2 * std::min(int(j), used - 1) + 1) << (7 - step);
        table[j] = std::min(map.threshold(byte), KvThresholdLevels::kUnreached);
    }
}

} // namespace

KvThresholdLevels::KvThresholdLevels(const KvFloatByteMap& map)
{
    step0 = std::min(map.threshold(128), kUnreached);
    fillStep(step1, 1, 2, map);
    fillStep(step2, 2, 4, map);
    fillStep(step3, 3, 8, map);
    fillStep(step4, 4, 16, map);
    fillStep(step5, 5, 32, map);
    fillStep(step6, 6, 64, map);
    fillStep(step7, 7, 128, map);
}
