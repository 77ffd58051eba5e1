// KvImageFilterColorNegate: inverts the colour channels of a copy.
#include "filters/imagefiltercolornegate.h"

#include "imaging/mapwords.h"
#include "imaging/pixel.h"

#include <QImage>

#include <cstdint>
#include <cstring>

namespace {

// Four words a step: GCC leaves a plain loop of words scalar at -O2, and
// this one is all memory.
typedef uint32_t FourWords __attribute__((vector_size(16)));

void negateRow(int, const QRgb* row, QRgb* out, int n, QRgb)
{
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        FourWords w;
        std::memcpy(&w, row + x, sizeof w);
        w ^= 0x00FFFFFFu;
        std::memcpy(out + x, &w, sizeof w);
    }
    for (; x < n; ++x)
        out[x] = row[x] ^ 0x00FFFFFFu;
}

} // namespace

KvImageFilterColorNegate::KvImageFilterColorNegate(const QString& name) : KvImageFilterColor(name)
{
}

void KvImageFilterColorNegate::applyFilter(const QImage* src, QImage* dst, int)
{
    if (!src || !dst)
        return;
    if (!hasPlainWords(*src)) {
        *dst = src->copy();
        dst->invertPixels(QImage::InvertRgb);
        return;
    }
    // On 32-bit words inverting the colour is flipping the low 24 bits.
    mapRowsOnto(*src, *dst, negateRow);
}
