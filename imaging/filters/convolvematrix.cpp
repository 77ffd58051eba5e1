// KvConvolveMatrix: copies the weights, truncates divisor and bias.
#include "imaging/filters/convolvematrix.h"

#include "imaging/filters/filterpixel.h"

#include <algorithm>

// Fills a convolution kernel from 25 caller weights; a divisor of 2.9 is kept as 2, and NaN or an
// out-of-range value as INT_MIN.
KvConvolveMatrix::KvConvolveMatrix(const QString& name, const QString& comment, const float weights[25],
                                   float divisor, float bias)
    : name(name), comment(comment), divisor(filterTruncLocal(divisor)), bias(filterTruncLocal(bias))
{
    std::copy(weights, weights + 25, this->weights);
}
