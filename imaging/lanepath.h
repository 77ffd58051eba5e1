// Which instruction set the row kernels' vector lanes use: the widest the
// processor has, chosen at run time. Every path gives the same words.
#pragma once

enum class KvLanePath { Scalar = 0, Sse2 = 1, Avx2 = 2, Avx512 = 3 };

// The path the kernels take now.
KvLanePath lanePath();
// Chooses a path (tests and benchmarks); one the processor lacks is refused
// and false returned.
bool setLanePath(KvLanePath path);
// The widest path this processor runs.
KvLanePath widestLanePath();
bool lanePathSupported(KvLanePath path);
const char* lanePathName(KvLanePath path);
// Whether the AVX-512 path may permute bytes (a table of 256 bytes looked
// up 64 at a time).
bool hasBytePermutes();
// Keeps the AVX-512 path from permuting bytes (tests, benchmarks).
void setBytePermutesOff(bool off);
