// mapHsvRow: one scalar form and one lane form per instruction set, chosen
// by lanePath().
#include "imaging/hsvlanes.h"

#include "imaging/lanepath.h"
#include "imaging/pixel.h"
#include "imaging/repeatcache.h"

#include <cstdint>

#include <immintrin.h>

// The lane helpers take and return wide vectors, but they are all inlined
// and internal: no call crosses an ABI boundary, so the note is noise.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// The channel tables of map on r, g and b, and the alpha of word (or none).
inline QRgb finishWord(QRgb word, int r, int g, int b, const KvHsvRowMap& map)
{
    if (map.red)
        r = map.red[r & 0xFF];
    if (map.green)
        g = map.green[g & 0xFF];
    if (map.blue)
        b = map.blue[b & 0xFF];
    return map.keepAlpha ? packArgb(qAlpha(word), r, g, b) : packOpaque(r, g, b);
}

// One word with QColor's conversions as rgbToHsv and hsvToRgb give them:
// the form every lane path is held to.
inline QRgb mapWord(QRgb p, const KvHsvRowMap& map)
{
    int h, s, v;
    rgbToHsv(p, h, s, v);
    if (map.hue)
        h = map.hue[h + 1];
    if (map.saturation)
        s = map.saturation[s];
    if (map.value)
        v = map.value[v];
    int r, g, b;
    hsvToRgb(h, s, v, r, g, b);
    return finishWord(p, r, g, b, map);
}

// A lane whose falling or rising channel lies exactly half way between two
// bytes took the upper; out is its result for word from hue (0 to 359), s
// and v, and wide that channel as rampChannel gives it: either 257 k - 128,
// which is the upper byte k, or one less, which is made again here.
inline void settleTie(QRgb& out, QRgb word, int hue, int s, int v, int wide, const KvHsvRowMap& map)
{
    if ((wide + 129) % 257 != 0)
        return;
    int r, g, b;
    arrangeHsvParts(hue, s, v, wide, r, g, b);
    out = finishWord(word, r, g, b, map);
}

void mapRowScalar(const QRgb* in, QRgb* out, int n, const KvHsvRowMap& map, QRgb mask)
{
    auto one = [&map](QRgb p) { return mapWord(p, map); };
    KvRepeatCache<decltype(one)> cached(one);
    for (int x = 0; x < n; ++x)
        out[x] = cached(in[x] | mask);
}

// One register of lanes on each path: GCC splits a wider vector into
// single lanes, not into registers.
#define KV_HSV_LANES 4
namespace sse2 {
#include "imaging/hsvlanes.inc"
} // namespace sse2
#undef KV_HSV_LANES

#pragma GCC push_options
#pragma GCC target("avx2")
#define KV_LANES_MOVEMASK
#define KV_HSV_LANES 8
namespace avx2 {
#include "imaging/hsvlanes.inc"
} // namespace avx2
#undef KV_HSV_LANES
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512dq,avx512bw")
#define KV_HSV_LANES 16
namespace avx512 {
#include "imaging/hsvlanes.inc"
} // namespace avx512
#pragma GCC pop_options

// The same with byte permutes, for the processors that have them.
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512dq,avx512bw,avx512vbmi")
#define KV_HSV_BYTE_PERMUTES
namespace avx512vbmi {
#include "imaging/hsvlanes.inc"
} // namespace avx512vbmi
#undef KV_HSV_BYTE_PERMUTES
#undef KV_LANES_MOVEMASK
#undef KV_HSV_LANES
#pragma GCC pop_options

} // namespace

void KvHsvRowMap::prepareByteTables()
{
    const int* const tables[ByteTableCount] = {saturation, value, red, green, blue};
    for (int t = 0; t < ByteTableCount; ++t) {
        hasBytes[t] = tables[t] != nullptr;
        for (int i = 0; i < 256 && hasBytes[t]; ++i) {
            hasBytes[t] = tables[t][i] >= 0 && tables[t][i] <= 255;
            bytes[t][i] = uint8_t(tables[t][i]);
        }
    }
    inRange = (!saturation || hasBytes[SaturationBytes]) && (!value || hasBytes[ValueBytes]);
    for (int i = 0; i < 361 && hue && inRange; ++i)
        inRange = hue[i] >= -1 && hue[i] <= 359;
}

void mapHsvRow(const QRgb* in, QRgb* out, int n, const KvHsvRowMap& map, QRgb mask)
{
    switch (lanePath()) {
    case KvLanePath::Scalar:
        mapRowScalar(in, out, n, map, mask);
        break;
    case KvLanePath::Sse2:
        sse2::mapRow(in, out, n, map, mask);
        break;
    case KvLanePath::Avx2:
        avx2::mapRow(in, out, n, map, mask);
        break;
    case KvLanePath::Avx512:
        if (hasBytePermutes())
            avx512vbmi::mapRow(in, out, n, map, mask);
        else
            avx512::mapRow(in, out, n, map, mask);
        break;
    }
}

void hueRow(const QRgb* in, int* hue, int n, QRgb mask)
{
    switch (lanePath()) {
    case KvLanePath::Scalar:
        for (int x = 0; x < n; ++x) {
            int s, v;
            rgbToHsv(in[x] | mask, hue[x], s, v);
        }
        break;
    case KvLanePath::Sse2:
        sse2::hueRow(in, hue, n, mask);
        break;
    case KvLanePath::Avx2:
        avx2::hueRow(in, hue, n, mask);
        break;
    case KvLanePath::Avx512:
        if (hasBytePermutes())
            avx512vbmi::hueRow(in, hue, n, mask);
        else
            avx512::hueRow(in, hue, n, mask);
        break;
    }
}
