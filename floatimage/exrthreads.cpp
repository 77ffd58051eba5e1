// Keeping OpenEXR's thread pool the size of ours.
#include "floatimage/exrthreads.h"

#include "engine/parallelrows.h"

#include <ImfHeader.h>
#include <ImfThreading.h>
#include <mutex>

namespace {

// The largest sides and tiles OpenEXR may take from a header at all; a
// caller's limit is checked against the header once it is read. These
// bound the tables OpenEXR allocates while it opens a file.
constexpr int kHeaderMaxSide = 1 << 17;
constexpr int kHeaderMaxTile = 1 << 13;

} // namespace

int kvExrPrepareThreads()
{
    static std::mutex mutex;
    static int current = -1;
    const int ours = threadCount();
    const int theirs = ours > 1 ? ours : 0;
    std::lock_guard<std::mutex> lock(mutex);
    if (current < 0) {
        Imf::Header::setMaxImageSize(kHeaderMaxSide, kHeaderMaxSide);
        Imf::Header::setMaxTileSize(kHeaderMaxTile, kHeaderMaxTile);
    }
    if (theirs != current) {
        Imf::setGlobalThreadCount(theirs);
        current = theirs;
    }
    return theirs;
}
