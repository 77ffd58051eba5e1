// Run-time choice of the vector lane path.
#include "imaging/lanepath.h"

#include <atomic>

namespace {

bool cpuHas(KvLanePath path)
{
    // Must precede the feature queries, which may otherwise read unset data if this runs before
    // static constructors.
    __builtin_cpu_init();
    switch (path) {
    case KvLanePath::Scalar:
    case KvLanePath::Sse2:
        return true; // every x86-64 processor
    case KvLanePath::Avx2:
        return __builtin_cpu_supports("avx2");
    case KvLanePath::Avx512:
        // One missing feature rules out the whole path.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")
            && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
    }
    return false;
}

// -1 means no choice yet; Scalar is 0, so it counts as a choice.
std::atomic<int> g_chosen{-1};

} // namespace

bool lanePathSupported(KvLanePath path)
{
    return cpuHas(path);
}

std::atomic<bool> g_bytePermutesOff{false};

bool hasBytePermutes()
{
    // The processor is asked once, but the switch is read on every call and can change at run
    // time.
    static const bool has = [] {
        __builtin_cpu_init();
        return cpuHas(KvLanePath::Avx512) && __builtin_cpu_supports("avx512vbmi");
    }();
    return has && !g_bytePermutesOff.load(std::memory_order_relaxed);
}

void setBytePermutesOff(bool off)
{
    g_bytePermutesOff.store(off, std::memory_order_relaxed);
}

KvLanePath widestLanePath()
{
    // Scalar is never the answer here; it runs only when setLanePath picks it.
    static const KvLanePath widest = cpuHas(KvLanePath::Avx512) ? KvLanePath::Avx512
        : cpuHas(KvLanePath::Avx2)                              ? KvLanePath::Avx2
                                                                : KvLanePath::Sse2;
    return widest;
}

KvLanePath lanePath()
{
    // Relaxed order is enough, since no other data is published through this value.
    const int chosen = g_chosen.load(std::memory_order_relaxed);
    return chosen >= 0 ? KvLanePath(chosen) : widestLanePath();
}

bool setLanePath(KvLanePath path)
{
    // A refused path leaves the earlier choice in force.
    if (!cpuHas(path))
        return false;
    // Nothing restores -1, so going back to the widest path means choosing it explicitly.
    g_chosen = int(path);
    return true;
}

const char* lanePathName(KvLanePath path)
{
    switch (path) {
    case KvLanePath::Scalar:
        return "scalar";
    case KvLanePath::Sse2:
        return "sse2";
    case KvLanePath::Avx2:
        return "avx2";
    case KvLanePath::Avx512:
        return "avx512";
    }
    return "";
}
