// The one float-to-integer conversion every layer uses.
#pragma once

#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Truncates toward zero. NaN, infinities and values outside the 32-bit
// range give INT_MIN: a plain cast of those is undefined behaviour.
inline int truncToInt(double v)
{
#if defined(__SSE2__)
    // The processor's truncating conversion gives INT_MIN for exactly those
    // values, without a branch; every kernel runs this per channel.
    return _mm_cvttsd_si32(_mm_set_sd(v));
#else
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT_MIN;
    return static_cast<int>(v);
#endif
}
