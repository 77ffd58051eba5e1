// KvConvolveMatrix: the weights, divisor and bias that a convolution filter applies.
#pragma once

#include <QString>

class KvConvolveMatrix
{
public:
    // weights[(dx + 2) * 5 + (dy + 2)] weighs the input pixel at (x + dx, y + dy):
    // the horizontal offset is the major index. Divisor and bias are kept as
    // integers, truncated toward zero.
    KvConvolveMatrix(const QString& name, const QString& comment, const float weights[25],
                     float divisor, float bias);

    QString name;
    QString comment;
    int divisor = 1;
    int bias = 0;
    float weights[25] = {};
};
