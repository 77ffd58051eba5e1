// The run driver of the HSV lanes.
#include "imaging/hsvruns.h"

#include "imaging/pixel.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>

namespace {

constexpr int kBlock = 16; // words per block that a run may skip whole

// Four words in one register, on every x86-64 processor.
typedef uint32_t Words4 __attribute__((vector_size(16)));
typedef int32_t Count4 __attribute__((vector_size(16)));

// Whether any of src[from, from + kBlock) differs from the word before in
// the bits of keep (from at least 1); changed counts them per lane.
inline __attribute__((always_inline)) bool blockDiffers(const uint32_t* src, int from,
                                                        uint32_t keep, Count4& changed)
{
    Count4 any{};
    for (int i = from; i < from + kBlock; i += 4) {
        Words4 a, b;
        std::memcpy(&a, src + i, sizeof a);
        std::memcpy(&b, src + i - 1, sizeof b);
        const Count4 differs = Count4(((a ^ b) & keep) != 0);
        any |= differs;
        changed -= differs;
    }
    return _mm_movemask_epi8(__m128i(any)) != 0;
}

// dst[0, n) = word, n up to kBlock.
inline __attribute__((always_inline)) void fillBlock(uint32_t* dst, int n, uint32_t word)
{
    if (n < kBlock) {
        std::fill(dst, dst + n, word);
        return;
    }
    const Words4 words = Words4{} + word;
    for (int i = 0; i < kBlock; i += 4)
        std::memcpy(dst + i, &words, sizeof words);
}

// How many of src[from, end) differ from the word before in the bits of
// keep (from at least 1).
int differing(const uint32_t* src, int from, int end, uint32_t keep)
{
    int differ = 0;
    for (int i = from; i < end; ++i)
        differ += (src[i] ^ src[i - 1]) & keep ? 1 : 0;
    return differ;
}

} // namespace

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
            if (differing(src, 1, kSample, keep) * 4 > kSample * 3) {
                dense(src, out + x0, m, map, mask);
                continue;
            }
        }
        // The first block starts a run; a partial last one is counted word
        // by word.
        int changes = differing(src, 1, std::min(m, kBlock), keep);
        busy[0] = true;
        Count4 changed{};
        int x = kBlock;
        for (; x + kBlock <= m; x += kBlock)
            busy[x / kBlock] = blockDiffers(src, x, keep, changed);
        if (x < m) {
            const int differ = differing(src, x, m, keep);
            busy[x / kBlock] = differ > 0;
            changes += differ;
        }
        changes += changed[0] + changed[1] + changed[2] + changed[3];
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
                fillBlock(dst + x, end - x, results[k]);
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
