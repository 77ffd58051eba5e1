// A row kernel's entries, one per target, and the call that picks the
// entry for the best target the processor has.
#pragma once

#include "imaging/simdtarget.h"

// entries[target]: the kernel compiled for that target, or empty where
// the kernel has no form of its own there. The scalar entry is never empty.
// Fn is a function pointer or a struct of them that tests true when set.
template <typename Fn> struct KvKernelTable
{
    Fn entries[kSimdTargetCount];

    bool hasOwn(KvSimdTarget target) const { return bool(entries[int(target)]); }
    // The entry that runs on target: its own, or the nearest narrower one.
    Fn at(KvSimdTarget target) const
    {
        int t = int(target);
        while (t > 0 && !entries[t])
            --t;
        return entries[t];
    }
};

// An empty entry of any kind.
struct KvNoEntry
{
    template <typename Fn> constexpr operator Fn() const { return Fn{}; }
};

// The entry of table for this processor.
template <typename Fn> Fn kvDispatch(const KvKernelTable<Fn>& table)
{
    return table.at(bestSimdTarget());
}
