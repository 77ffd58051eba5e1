// The matrices of the standard convolution filters, as they lie on the
// image, and the making of a filter's matrix record from one.
#pragma once

class KvConvolveMatrix;
class QString;

// Rows dy -2 (top) to +2, columns dx -2 (left) to +2.
struct KvFilterMatrix
{
    float layout[5][5];
    float divisor;
    float bias;
};

inline constexpr KvFilterMatrix kBlurMatrix{
    {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}, 25, 0};
inline constexpr KvFilterMatrix kSoftenMatrix{
    {{0, 0, 0, 0, 0}, {0, 11, 11, 11, 0}, {0, 11, 11, 11, 0}, {0, 11, 11, 11, 0}, {0, 0, 0, 0, 0}},
    99,
    0};
inline constexpr KvFilterMatrix kSharpenMatrix{
    {{0, 0, 0, 0, 0}, {0, -1, -1, -1, 0}, {0, -1, 9, -1, 0}, {0, -1, -1, -1, 0}, {0, 0, 0, 0, 0}},
    1,
    0};
inline constexpr KvFilterMatrix kEdgeDetectMatrix{
    {{0, 0, 0, 0, 0}, {0, -1, -1, -1, 0}, {0, -1, 8, -1, 0}, {0, -1, -1, -1, 0}, {0, 0, 0, 0, 0}},
    1,
    0};
inline constexpr KvFilterMatrix kEmbossMatrix{
    {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, -1, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}}, 1, 128};

// The record a convolution filter applies, named name; it stores the
// horizontal offset as the major index.
KvConvolveMatrix* makeConvolveMatrix(const QString& name, const KvFilterMatrix& matrix);
