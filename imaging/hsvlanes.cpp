// mapHsvRow and hueRow: one scalar form and one lane form per target.
#include "imaging/hsvlanes.h"

#include "imaging/hsvruns.h"
#include "imaging/pixel.h"
#include "imaging/repeatcache.h"

#include <cstdint>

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
// the form every target is held to.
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

void hueRowScalar(const QRgb* in, int* hue, int n, QRgb mask)
{
    for (int x = 0; x < n; ++x) {
        int s, v;
        rgbToHsv(in[x] | mask, hue[x], s, v);
    }
}

} // namespace

#define KV_SIMD_TARGETS                                                                            \
    (KV_SIMD_BIT_SSE2 | KV_SIMD_BIT_AVX2 | KV_SIMD_BIT_AVX512 | KV_SIMD_BIT_AVX512VBMI)
#define KV_SIMD_BODY "imaging/hsvlanes.inc"
#include "imaging/simdtargets.inc"

const KvKernelTable<KvHsvRowFn> kHsvRows = {{mapRowScalar, KV_SIMD_VECTOR_ENTRIES(mapRow)}};
const KvKernelTable<KvHueRowFn> kHueRows = {{hueRowScalar, KV_SIMD_VECTOR_ENTRIES(hueRow)}};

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
    kvDispatch(kHsvRows)(in, out, n, map, mask);
}

void hueRow(const QRgb* in, int* hue, int n, QRgb mask)
{
    kvDispatch(kHueRows)(in, hue, n, mask);
}
