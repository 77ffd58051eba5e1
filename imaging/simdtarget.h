// The instruction sets the row kernels are compiled for, and the best one
// this processor runs, decided once. Every target gives the same words.
#pragma once

// Bits of KV_SIMD_TARGETS (simdtargets.inc): the targets a kernel body is
// compiled for.
#define KV_SIMD_BIT_SCALAR 0x1
#define KV_SIMD_BIT_SSE2 0x2
#define KV_SIMD_BIT_AVX2 0x4
#define KV_SIMD_BIT_AVX512 0x8
#define KV_SIMD_BIT_AVX512VBMI 0x10

// Narrowest first: each target runs every instruction of the ones before.
// Avx512Vbmi is AVX-512 with byte permutes (a table of 256 bytes looked up
// 64 at a time).
enum class KvSimdTarget { Scalar = 0, Sse2 = 1, Avx2 = 2, Avx512 = 3, Avx512Vbmi = 4 };
constexpr int kSimdTargetCount = 5;

const char* simdTargetName(KvSimdTarget target);
bool simdTargetSupported(KvSimdTarget target);
// The widest target this processor runs; the same for the whole process.
KvSimdTarget bestSimdTarget();
