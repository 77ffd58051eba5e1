#include "engine/freshimage.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

// Only whole huge pages inside the buffer: the advice never reaches memory
// of another allocation.
void adviseHugePages(uchar* bits, qsizetype bytes)
{
    const uintptr_t begin = (uintptr_t(bits) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (uintptr_t(bits) + uintptr_t(bytes)) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

QImage freshImage(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    if (!image.isNull() && image.sizeInBytes() >= kFreshImageHugeBytes)
        adviseHugePages(image.bits(), image.sizeInBytes());
    return image;
}
