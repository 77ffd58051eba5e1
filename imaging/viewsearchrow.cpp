// The view transform's RGB row on AVX-512, 32 pixels at a time. Each colour
// value's byte is found by the eight steps of a binary search over the
// map's thresholds, whose tables sit in registers, so no value is looked up
// in memory. A step waits on the step before it, so six searches (three
// channels of two blocks of 16 pixels) run side by side. Alpha takes the
// formula of the look-up form, in doubles.
#include "imaging/viewrows.h"

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512dq,avx512bw")
// Every helper is inlined: no wide vector crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"
// GCC 12 takes the intrinsics' own "undefined" pass-through register for an
// uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#define KV_SEARCH_LANE inline __attribute__((always_inline))

namespace {

KV_SEARCH_LANE __m512i wordsAt(const uint32_t* p)
{
    return _mm512_loadu_si512(p);
}

// The tables the first steps use, held in registers for the whole row; the
// last two steps read theirs from memory, which leaves registers for the
// six searches.
struct StepTables
{
    __m512i step0, step1, step2, step3, step4, step5Low, step5High;
    const KvThresholdLevels& levels;

    explicit StepTables(const KvThresholdLevels& l)
        : step0(_mm512_set1_epi32(int(l.step0))), step1(wordsAt(l.step1)), step2(wordsAt(l.step2)),
          step3(wordsAt(l.step3)), step4(wordsAt(l.step4)), step5Low(wordsAt(l.step5)),
          step5High(wordsAt(l.step5 + 16)), levels(l)
    {
    }
};

// NaN and negative values (sign set) lie above +infinity as unsigned bits
// and count as 0.
KV_SEARCH_LANE __m512i valueBits(__m512 v)
{
    const __m512i u = _mm512_castps_si512(v);
    return _mm512_maskz_mov_epi32(_mm512_cmple_epu32_mask(u, _mm512_set1_epi32(0x7F800000)), u);
}

// j' = 2j + (u >= t), given u + 1: every word is below 2^31, so the sign
// of t - (u + 1) says it.
KV_SEARCH_LANE __m512i step(__m512i j, __m512i u1, __m512i t)
{
    return _mm512_add_epi32(_mm512_add_epi32(j, j), _mm512_srli_epi32(_mm512_sub_epi32(t, u1), 31));
}

// high where bit Bit of j is set, else low.
template <int Bit> KV_SEARCH_LANE __m512i pick(__m512i j, __m512i low, __m512i high)
{
    const __m512i set = _mm512_srai_epi32(_mm512_slli_epi32(j, 31 - Bit), 31);
    return _mm512_ternarylogic_epi32(set, high, low, 0xCA);
}

KV_SEARCH_LANE __m512i pair(const uint32_t* table, __m512i j)
{
    return _mm512_permutex2var_epi32(wordsAt(table), j, wordsAt(table + 16));
}

KV_SEARCH_LANE __m512i threshold6(const KvThresholdLevels& l, __m512i j)
{
    return pick<5>(j, pair(l.step6, j), pair(l.step6 + 32, j));
}

KV_SEARCH_LANE __m512i threshold7(const KvThresholdLevels& l, __m512i j)
{
    return pick<6>(j, pick<5>(j, pair(l.step7, j), pair(l.step7 + 32, j)),
                   pick<5>(j, pair(l.step7 + 64, j), pair(l.step7 + 96, j)));
}

// Six searches, one step at a time across all six.
#define KV_SIX_STEPS(threshold)                                                                    \
    j0 = step(j0, u0, threshold(j0));                                                              \
    j1 = step(j1, u1, threshold(j1));                                                              \
    j2 = step(j2, u2, threshold(j2));                                                              \
    j3 = step(j3, u3, threshold(j3));                                                              \
    j4 = step(j4, u4, threshold(j4));                                                              \
    j5 = step(j5, u5, threshold(j5));

// bits[i] becomes the byte of the value whose bits it holds.
KV_SEARCH_LANE void searchSix(__m512i* bits, const StepTables& t)
{
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i u0 = _mm512_add_epi32(bits[0], one), u1 = _mm512_add_epi32(bits[1], one),
                  u2 = _mm512_add_epi32(bits[2], one), u3 = _mm512_add_epi32(bits[3], one),
                  u4 = _mm512_add_epi32(bits[4], one), u5 = _mm512_add_epi32(bits[5], one);
    const auto first = [&t](__m512i u) {
        return _mm512_srli_epi32(_mm512_sub_epi32(t.step0, u), 31);
    };
    __m512i j0 = first(u0), j1 = first(u1), j2 = first(u2), j3 = first(u3), j4 = first(u4),
            j5 = first(u5);
#define KV_T1(j) _mm512_permutexvar_epi32(j, t.step1)
#define KV_T2(j) _mm512_permutexvar_epi32(j, t.step2)
#define KV_T3(j) _mm512_permutexvar_epi32(j, t.step3)
#define KV_T4(j) _mm512_permutexvar_epi32(j, t.step4)
#define KV_T5(j) _mm512_permutex2var_epi32(t.step5Low, j, t.step5High)
#define KV_T6(j) threshold6(t.levels, j)
#define KV_T7(j) threshold7(t.levels, j)
    KV_SIX_STEPS(KV_T1)
    KV_SIX_STEPS(KV_T2)
    KV_SIX_STEPS(KV_T3)
    KV_SIX_STEPS(KV_T4)
    KV_SIX_STEPS(KV_T5)
    KV_SIX_STEPS(KV_T6)
    KV_SIX_STEPS(KV_T7)
#undef KV_T1
#undef KV_T2
#undef KV_T3
#undef KV_T4
#undef KV_T5
#undef KV_T6
#undef KV_T7
    bits[0] = j0;
    bits[1] = j1;
    bits[2] = j2;
    bits[3] = j3;
    bits[4] = j4;
    bits[5] = j5;
}

#undef KV_SIX_STEPS

// Eight alphas' bytes: clipped to 0..1 (NaN to 0), times 255, plus a half,
// truncated, all in doubles as the look-up form does it.
KV_SEARCH_LANE __m256i alphaBytes8(__m256 alpha)
{
    __m512d a = _mm512_max_pd(_mm512_cvtps_pd(alpha), _mm512_setzero_pd());
    a = _mm512_min_pd(a, _mm512_set1_pd(1.0));
    a = _mm512_add_pd(_mm512_mul_pd(a, _mm512_set1_pd(255.0)), _mm512_set1_pd(0.5));
    return _mm512_cvttpd_epi32(a);
}

KV_SEARCH_LANE __m512i alphaBytes(__m512 alpha)
{
    const __m256 high = _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(alpha), 1));
    return _mm512_inserti64x4(_mm512_castsi256_si512(alphaBytes8(_mm512_castps512_ps256(alpha))),
                              alphaBytes8(high), 1);
}

// The four channels of 16 pixels (RGBA floats), each in a register of its
// own, pixel i in lane i.
struct Channels
{
    __m512 r, g, b, a;
};

KV_SEARCH_LANE Channels channelsOf(const float* in)
{
    const __m512i redGreen = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 1, 5, 9, 13, 17, 21, 25,
                                               29);
    const __m512i blueAlpha = _mm512_setr_epi32(2, 6, 10, 14, 18, 22, 26, 30, 3, 7, 11, 15, 19, 23,
                                                27, 31);
    const __m512i lows = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
    const __m512i highs = _mm512_setr_epi32(8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29,
                                            30, 31);
    const __m512 v0 = _mm512_loadu_ps(in), v1 = _mm512_loadu_ps(in + 16);
    const __m512 v2 = _mm512_loadu_ps(in + 32), v3 = _mm512_loadu_ps(in + 48);
    const __m512 rg01 = _mm512_permutex2var_ps(v0, redGreen, v1);
    const __m512 rg23 = _mm512_permutex2var_ps(v2, redGreen, v3);
    const __m512 ba01 = _mm512_permutex2var_ps(v0, blueAlpha, v1);
    const __m512 ba23 = _mm512_permutex2var_ps(v2, blueAlpha, v3);
    return {_mm512_permutex2var_ps(rg01, lows, rg23), _mm512_permutex2var_ps(rg01, highs, rg23),
            _mm512_permutex2var_ps(ba01, lows, ba23), _mm512_permutex2var_ps(ba01, highs, ba23)};
}

} // namespace

int kvSearchRgbBlocks(const float* in, uint32_t* out, int width, const KvThresholdLevels& levels)
{
    const StepTables tables(levels);
    int x = 0;
    for (; x + 32 <= width; x += 32, in += 128) {
        const Channels first = channelsOf(in);
        const Channels second = channelsOf(in + 64);
        __m512i bytes[6] = {valueBits(first.r),  valueBits(first.g),  valueBits(first.b),
                            valueBits(second.r), valueBits(second.g), valueBits(second.b)};
        searchSix(bytes, tables);
        const __m512 alphas[2] = {first.a, second.a};
        for (int half = 0; half < 2; ++half) {
            const __m512i* c = bytes + 3 * half;
            const __m512i argb = _mm512_or_si512(
                _mm512_or_si512(_mm512_slli_epi32(alphaBytes(alphas[half]), 24),
                                _mm512_slli_epi32(c[0], 16)),
                _mm512_or_si512(_mm512_slli_epi32(c[1], 8), c[2]));
            _mm512_storeu_si512(out + x + 16 * half, argb);
        }
    }
    return x;
}

#pragma GCC pop_options
