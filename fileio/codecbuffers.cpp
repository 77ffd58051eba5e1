// The thread's kept codec buffers, reached through a plain pointer so that
// nothing depends on the order in which thread-local objects end.
#include "fileio/codecbuffers.h"

#include <cstdint>

namespace {

// The images a thread keeps: a frame's decoded file, its adjusted image and
// the same for a second layer, as a frame holds them at its largest.
constexpr int kKeptImages = 4;

struct Buffer
{
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

// Makes b hold at least `bytes`, freeing the old bytes first so that the
// old and the new buffer are never held together.
void grow(Buffer& b, size_t bytes)
{
    if (b.size >= bytes)
        return;
    b.data.reset();
    b.size = 0;
    b.data.reset(new uint8_t[bytes]); // not zeroed: every byte is written before use
    b.size = bytes;
}

} // namespace

struct KvCodecBufferSet
{
    Buffer buffers[KvCodecBuffers::RoleCount];
    bool inUse = false;
    // Each shared with the image made on it, which may outlive the set.
    std::shared_ptr<Buffer> images[kKeptImages];
    const Buffer* lent = nullptr; // an image buffer lent as a call's Rows

    // Whether no image and no call holds images[i]. Only the set's thread
    // adds holders, so one holder is the set's alone.
    bool imageFree(int i) const
    {
        return !images[i] || (images[i].use_count() == 1 && images[i].get() != lent);
    }
    size_t imageSize(int i) const { return images[i] ? images[i]->size : 0; }
};

namespace {

thread_local KvCodecBufferSet* t_kept = nullptr;

// The free image buffer that best takes `bytes`: the smallest that holds
// them, else the largest, to grow; -1 when every one is held.
int imageSlotFor(const KvCodecBufferSet& set, size_t bytes)
{
    int fitting = -1;
    int largest = -1;
    for (int i = 0; i < kKeptImages; ++i) {
        if (!set.imageFree(i))
            continue;
        const size_t size = set.imageSize(i);
        if (size >= bytes && (fitting < 0 || size < set.imageSize(fitting)))
            fitting = i;
        if (largest < 0 || size > set.imageSize(largest))
            largest = i;
    }
    return fitting >= 0 ? fitting : largest;
}

} // namespace

KvCodecBuffers::KvCodecBuffers()
{
    if (t_kept && !t_kept->inUse) {
        m_set = t_kept;
        m_set->inUse = true;
        return;
    }
    m_own = std::make_unique<KvCodecBufferSet>();
    m_set = m_own.get();
}

KvCodecBuffers::~KvCodecBuffers()
{
    if (!m_own) {
        m_set->inUse = false;
        m_set->lent = nullptr;
    }
}

uint8_t* KvCodecBuffers::get(Role role, size_t bytes)
{
    // The encoder's rows fit in a kept image buffer that no image holds any
    // longer (the frame's source): no third large buffer is kept.
    if (role == Rows && m_set->lent && m_set->lent->size >= bytes)
        return m_set->lent->data.get(); // the call's rows again
    if (role == Rows && !m_set->lent) {
        for (int i = 0; i < kKeptImages; ++i) {
            const std::shared_ptr<Buffer>& image = m_set->images[i];
            if (image && m_set->imageFree(i) && image->size >= bytes) {
                m_set->lent = image.get();
                return image->data.get();
            }
        }
    }
    Buffer& b = m_set->buffers[role];
    grow(b, bytes);
    return b.data.get();
}

namespace {

// The bytes of a row as QImage lays them out: 32-bit aligned.
size_t bytesPerLine(int width, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    return ((size_t(width) * size_t(depth) + 31) >> 5) << 2;
}

void releaseImageBuffer(void* holder)
{
    delete static_cast<std::shared_ptr<Buffer>*>(holder);
}

} // namespace

bool KvCodecBuffers::keptOnThisThread()
{
    return t_kept != nullptr;
}

QImage KvCodecBuffers::image(int width, int height, QImage::Format format)
{
    if (!t_kept || width <= 0 || height <= 0 || width > INT32_MAX / 32)
        return QImage(width, height, format);
    const size_t line = bytesPerLine(width, format);
    if (line > size_t(INT32_MAX) || size_t(height) > SIZE_MAX / line)
        return QImage(width, height, format);
    const int slot = imageSlotFor(*t_kept, line * size_t(height));
    if (slot < 0)
        return QImage(width, height, format);
    std::shared_ptr<Buffer>& kept = t_kept->images[slot];
    if (!kept)
        kept = std::make_shared<Buffer>();
    grow(*kept, line * size_t(height));
    auto* holder = new std::shared_ptr<Buffer>(kept);
    QImage out(kept->data.get(), width, height, qsizetype(line), format, releaseImageBuffer,
               holder);
    if (out.isNull())
        delete holder;
    return out;
}

KvKeptCodecBuffers::KvKeptCodecBuffers()
{
    if (t_kept)
        return;
    m_set = std::make_unique<KvCodecBufferSet>();
    t_kept = m_set.get();
}

KvKeptCodecBuffers::~KvKeptCodecBuffers()
{
    if (m_set)
        t_kept = nullptr;
}

size_t KvKeptCodecBuffers::heldBytes() const
{
    size_t total = 0;
    if (t_kept) {
        for (const Buffer& b : t_kept->buffers)
            total += b.size;
        for (const std::shared_ptr<Buffer>& image : t_kept->images)
            total += image ? image->size : 0;
    }
    return total;
}
