// What the processor runs, asked once.
#include "imaging/simdtarget.h"

namespace {

bool cpuHas(KvSimdTarget target)
{
    __builtin_cpu_init();
    switch (target) {
    case KvSimdTarget::Scalar:
    case KvSimdTarget::Sse2:
        return true; // every x86-64 processor
    case KvSimdTarget::Avx2:
        // The lanes of the wider targets take fused multiply-adds where
        // they are asked for by name (never by contraction).
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case KvSimdTarget::Avx512:
        return cpuHas(KvSimdTarget::Avx2) && __builtin_cpu_supports("avx512f")
            && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq")
            && __builtin_cpu_supports("avx512bw");
    case KvSimdTarget::Avx512Vbmi:
        return cpuHas(KvSimdTarget::Avx512) && __builtin_cpu_supports("avx512vbmi");
    }
    return false;
}

} // namespace

bool simdTargetSupported(KvSimdTarget target)
{
    return cpuHas(target);
}

KvSimdTarget bestSimdTarget()
{
    static const KvSimdTarget best = [] {
        int t = kSimdTargetCount - 1;
        while (t > 0 && !cpuHas(KvSimdTarget(t)))
            --t;
        return KvSimdTarget(t);
    }();
    return best;
}

const char* simdTargetName(KvSimdTarget target)
{
    switch (target) {
    case KvSimdTarget::Scalar:
        return "scalar";
    case KvSimdTarget::Sse2:
        return "sse2";
    case KvSimdTarget::Avx2:
        return "avx2";
    case KvSimdTarget::Avx512:
        return "avx512";
    case KvSimdTarget::Avx512Vbmi:
        return "avx512vbmi";
    }
    return "";
}
