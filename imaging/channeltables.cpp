// mapChannelTables: one word at a time, or sixteen at a time with byte
// permutes where the processor has them.
#include "imaging/channeltables.h"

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

} // namespace

#define KV_SIMD_TARGETS KV_SIMD_BIT_AVX512VBMI
#define KV_SIMD_BODY "imaging/channellanes.inc"
#include "imaging/simdtargets.inc"

const KvKernelTable<KvChannelTablesRowFn> kChannelTablesRows = {
    {mapRowScalar, KV_SIMD_VECTOR_ENTRIES(mapRow)}};

void mapChannelTables(const QRgb* in, QRgb* out, int n, QRgb mask, const KvChannelTables& tables)
{
    kvDispatch(kChannelTablesRows)(in, out, n, mask, tables);
}
