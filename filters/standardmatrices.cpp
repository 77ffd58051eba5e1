// The matrix record of a standard convolution filter.
#include "filters/standardmatrices.h"

#include "filters/convolvematrix.h"

// Transposes the row-by-row layout into 25 weights, column first: layout[2][3], just right of the
// centre, lands in weights[17].
KvConvolveMatrix* makeConvolveMatrix(const QString& name, const KvFilterMatrix& matrix)
{
    float weights[25];
    for (int dx = 0; dx < 5; ++dx)
        for (int dy = 0; dy < 5; ++dy)
            weights[dx * 5 + dy] = matrix.layout[dy][dx];
    return new KvConvolveMatrix(name, QString(), weights, matrix.divisor, matrix.bias);
}
