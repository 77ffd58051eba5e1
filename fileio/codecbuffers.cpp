// The thread's kept codec buffers, reached through a plain pointer so that
// nothing depends on the order in which thread-local objects end.
#include "fileio/codecbuffers.h"

#include <cstdint>

namespace {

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
    // Shared with the image made on it, which may outlive the set.
    std::shared_ptr<Buffer> image;
    bool imageLent = false; // as a call's Rows, while no image holds it
};

namespace {

thread_local KvCodecBufferSet* t_kept = nullptr;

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
        m_set->imageLent = false;
    }
}

uint8_t* KvCodecBuffers::get(Role role, size_t bytes)
{
    // The encoder's rows fit in the kept image buffer that no image holds
    // any longer (the frame's source): no third large buffer is kept.
    const std::shared_ptr<Buffer>& image = m_set->image;
    if (role == Rows && image && image.use_count() == 1 && image->size >= bytes) {
        m_set->imageLent = true;
        return image->data.get();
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

QImage KvCodecBuffers::image(int width, int height, QImage::Format format)
{
    // Only this thread adds holders, so one holder is the set's alone.
    std::shared_ptr<Buffer>* const kept = t_kept ? &t_kept->image : nullptr;
    if (!kept || (*kept && (kept->use_count() > 1 || t_kept->imageLent)) || width <= 0
        || height <= 0 || width > INT32_MAX / 32)
        return QImage(width, height, format);
    const size_t line = bytesPerLine(width, format);
    if (line > size_t(INT32_MAX) || size_t(height) > SIZE_MAX / line)
        return QImage(width, height, format);
    if (!*kept)
        *kept = std::make_shared<Buffer>();
    Buffer& b = **kept;
    grow(b, line * size_t(height));
    auto* holder = new std::shared_ptr<Buffer>(*kept);
    QImage out(b.data.get(), width, height, qsizetype(line), format, releaseImageBuffer, holder);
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
        if (t_kept->image)
            total += t_kept->image->size;
    }
    return total;
}
