// The large byte buffers of the PNG codec (a file's bytes, its rows as the
// compressor sees them, the compressed stream) and the images of a frame
// (the decoded file, the adjusted image). A call normally frees them when
// it returns; a thread that codes one frame after another keeps them
// instead (KvKeptCodecBuffers), so that each frame writes into pages that
// are already mapped rather than faulting in 50-100 MB afresh. Buffers of
// the same role are shared by the decoder and the encoder, which never run
// at once on one thread, and the encoder's rows go into an image buffer no
// image holds any longer: what is kept is no more than a frame holds at
// its largest anyway.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

struct KvCodecBufferSet;

// The buffers of one codec call: the thread's kept ones when it keeps them
// and no other call on the thread holds them, else its own.
class KvCodecBuffers
{
public:
    enum Role { Stream, Rows, RoleCount };

    KvCodecBuffers();
    ~KvCodecBuffers();
    KvCodecBuffers(const KvCodecBuffers&) = delete;
    KvCodecBuffers& operator=(const KvCodecBuffers&) = delete;

    // At least `bytes` bytes for `role`, their contents undefined; valid
    // until the next call for the same role or the end of this object.
    // Throws std::bad_alloc when memory runs out.
    uint8_t* get(Role role, size_t bytes);

    // A blank image as QImage(width, height, format) makes it, its pixels
    // undefined. On a thread that keeps its buffers the pixels lie in a kept
    // image buffer that no other image holds: the decoded frame and the
    // adjusted image land in pages already mapped. The buffer lives as long
    // as the image does, on whichever thread that ends.
    static QImage image(int width, int height, QImage::Format format);
    // Whether this thread keeps its buffers, so that image() lays images on
    // them (up to four held at once; further ones are plain images).
    static bool keptOnThisThread();

private:
    std::unique_ptr<KvCodecBufferSet> m_own;
    KvCodecBufferSet* m_set = nullptr;
};

// While one lives, the codec calls of its thread keep their buffers from
// one call to the next; they are freed when it ends. One per thread at a
// time; nested ones leave the outer one's buffers in place.
class KvKeptCodecBuffers
{
public:
    KvKeptCodecBuffers();
    ~KvKeptCodecBuffers();
    KvKeptCodecBuffers(const KvKeptCodecBuffers&) = delete;
    KvKeptCodecBuffers& operator=(const KvKeptCodecBuffers&) = delete;

    // The bytes this thread's kept buffers hold now.
    size_t heldBytes() const;

private:
    std::unique_ptr<KvCodecBufferSet> m_set;
};
