// Stop-gap float-to-int truncation until the shared pixel helpers exist.
#pragma once

#include <climits>

// Truncates toward zero; NaN, infinities and values outside the 32-bit range
// give INT_MIN (a plain cast of those is undefined).
inline int filterTruncLocal(float v)
{
    if (v >= -2147483648.0f && v < 2147483648.0f)
        return static_cast<int>(v);
    return INT_MIN;
}
