// The run driver of the HSV lanes.
#include "imaging/hsvruns.h"

#include "imaging/pixel.h"

#include <algorithm>

void mapHsvRuns(const uint32_t* in, uint32_t* out, int n, const KvHsvRowMap& map, uint32_t mask,
                KvHsvDenseFn dense)
{
    // A render's shading changes every few pixels: each run of one word is
    // taken once, the runs' first words mapped densely, and the results
    // spread back over the runs. A block of words that all equal the one
    // before (a flat background) is skipped and filled whole. Where most
    // words differ from the one before (grain, noise), the words go
    // straight through.
    constexpr int kChunk = 1024;
    constexpr int kBlock = 16;
    uint32_t heads[kChunk], results[kChunk];
    bool busy[kChunk / kBlock];
    const uint32_t keep = ~mask; // the bits that tell words apart
    for (int x0 = 0; x0 < n; x0 += kChunk) {
        const int m = std::min(n - x0, kChunk);
        const uint32_t* src = in + x0;
        // The next chunk (the next row's start, at a row's end).
        prefetchWords(in, x0 + kChunk, kChunk);
        // Grain shows in the chunk's first words already: most differ from
        // the one before, and the chunk goes straight through without a
        // look at every word.
        constexpr int kSample = 64;
        if (m > 2 * kSample) {
            int differ = 0;
            for (int i = 1; i < kSample; ++i)
                differ += (src[i] ^ src[i - 1]) & keep ? 1 : 0;
            if (differ * 4 > kSample * 3) {
                dense(src, out + x0, m, map, mask);
                continue;
            }
        }
        int changes = 0;
        for (int x = 0; x < m; x += kBlock) {
            int differ = 0;
            for (int i = std::max(x, 1); i < std::min(m, x + kBlock); ++i)
                differ += (src[i] ^ src[i - 1]) & keep ? 1 : 0;
            busy[x / kBlock] = x == 0 || differ > 0; // the first word starts a run
            changes += differ;
        }
        if (changes * 4 > m * 3) {
            dense(src, out + x0, m, map, mask);
            continue;
        }
        // k follows the word before in a register: through heads[] it would
        // wait on a load at every pixel.
        int k = -1;
        uint32_t prev = ~(src[0] | mask);
        for (int x = 0; x < m; x += kBlock) {
            if (!busy[x / kBlock])
                continue;
            const int end = std::min(m, x + kBlock);
            for (int i = x; i < end; ++i) {
                const uint32_t w = src[i] | mask;
                k += w != prev;
                heads[k] = w;
                prev = w;
            }
        }
        dense(heads, results, k + 1, map, 0u);
        // in may be out: each word is read before its place is written.
        uint32_t* dst = out + x0;
        k = -1;
        prev = ~(src[0] | mask);
        for (int x = 0; x < m; x += kBlock) {
            const int end = std::min(m, x + kBlock);
            if (!busy[x / kBlock]) {
                std::fill(dst + x, dst + end, results[k]);
                continue;
            }
            for (int i = x; i < end; ++i) {
                const uint32_t w = src[i] | mask;
                k += w != prev;
                prev = w;
                dst[i] = results[k];
            }
        }
    }
}
