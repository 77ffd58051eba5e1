// The thread's kept codec buffers, reached through a plain pointer so that
// nothing depends on the order in which thread-local objects end.
#include "fileio/codecbuffers.h"

namespace {

struct Buffer
{
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};

} // namespace

struct KvCodecBufferSet
{
    Buffer buffers[KvCodecBuffers::RoleCount];
    bool inUse = false;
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
    if (!m_own)
        m_set->inUse = false;
}

uint8_t* KvCodecBuffers::get(Role role, size_t bytes)
{
    Buffer& b = m_set->buffers[role];
    if (b.size < bytes) {
        // Freed first: the old and the new buffer are never held together.
        b.data.reset();
        b.size = 0;
        b.data.reset(new uint8_t[bytes]); // not zeroed: every byte is written before use
        b.size = bytes;
    }
    return b.data.get();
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
    }
    return total;
}
