// mapChannelTables: one word at a time, or sixteen at a time with byte
// permutes where the processor has them (the AVX-512 lane path).
#include "imaging/channeltables.h"

#include "imaging/lanepath.h"

#include <immintrin.h>

namespace {

void mapRowScalar(const QRgb* in, QRgb* out, int n, QRgb mask, const KvChannelTables& t)
{
    const QRgb alphaMask = t.opaque ? 0u : 0xFF000000u;
    const QRgb alphaSet = t.opaque ? 0xFF000000u : 0u;
    for (int x = 0; x < n; ++x) {
        const QRgb p = in[x] | mask;
        out[x] = ((p & alphaMask) | alphaSet) | (uint32_t(t.red[qRed(p)]) << 16)
            | (uint32_t(t.green[qGreen(p)]) << 8) | uint32_t(t.blue[qBlue(p)]);
    }
}

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi")

// Each byte of index looked up in a 256-byte table held in four registers.
inline __m512i lookUpBytes(const __m512i quarter[4], __m512i index)
{
    const __m512i low = _mm512_permutex2var_epi8(quarter[0], index, quarter[1]);
    const __m512i high = _mm512_permutex2var_epi8(quarter[2], index, quarter[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

void mapRowVbmi(const QRgb* in, QRgb* out, int n, QRgb mask, const KvChannelTables& t)
{
    __m512i red[4], green[4], blue[4];
    for (int q = 0; q < 4; ++q) {
        red[q] = _mm512_loadu_si512(t.red + 64 * q);
        green[q] = _mm512_loadu_si512(t.green + 64 * q);
        blue[q] = _mm512_loadu_si512(t.blue + 64 * q);
    }
    const __m512i maskWords = _mm512_set1_epi32(int(mask));
    const __m512i alphaSet = _mm512_set1_epi32(t.opaque ? int(0xFF000000u) : 0);
    const __m512i alphaKeep = _mm512_set1_epi32(t.opaque ? 0 : int(0xFF000000u));
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m512i w = _mm512_or_si512(_mm512_loadu_si512(in + x), maskWords);
        // Every byte goes through every table; each channel keeps its own.
        const __m512i r = _mm512_and_si512(lookUpBytes(red, w), _mm512_set1_epi32(0x00FF0000));
        const __m512i g = _mm512_and_si512(lookUpBytes(green, w), _mm512_set1_epi32(0x0000FF00));
        const __m512i b = _mm512_and_si512(lookUpBytes(blue, w), _mm512_set1_epi32(0x000000FF));
        const __m512i a = _mm512_or_si512(_mm512_and_si512(w, alphaKeep), alphaSet);
        _mm512_storeu_si512(out + x, _mm512_or_si512(_mm512_or_si512(r, g), _mm512_or_si512(b, a)));
    }
    mapRowScalar(in + x, out + x, n - x, mask, t);
}

#pragma GCC pop_options

} // namespace

void mapChannelTables(const QRgb* in, QRgb* out, int n, QRgb mask, const KvChannelTables& tables)
{
    if (lanePath() == KvLanePath::Avx512 && hasBytePermutes())
        mapRowVbmi(in, out, n, mask, tables);
    else
        mapRowScalar(in, out, n, mask, tables);
}
