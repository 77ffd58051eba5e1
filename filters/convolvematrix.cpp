// KvConvolveMatrix: copies the weights, truncates divisor and bias.
#include "filters/convolvematrix.h"

#include "imaging/pixel.h"

#include <algorithm>

// Copies the kernel and cuts divisor and bias to integers, so a divisor of 2.9 is kept as 2.
KvConvolveMatrix::KvConvolveMatrix(const QString& name, const QString& comment,
                                   const float weights[25], float divisor, float bias)
    : name(name), comment(comment), divisor(truncToInt(divisor)), bias(truncToInt(bias))
{
    // The parameter hides the member of the same name, hence this->.
    std::copy(weights, weights + 25, this->weights);
}
