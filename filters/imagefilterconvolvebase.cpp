// KvImageFilterConvolveBase: applies its matrix, or reports that it has none.
#include "filters/imagefilterconvolvebase.h"

#include "filters/convolution.h"
#include "filters/convolvematrix.h"
#include "filters/filtermessagereporter.h"

#include <QImage>

// Holds a convolution matrix and a strength setting, and applies both to an image. applyFilter
// unpacks the matrix and hands it to convolve, which adds the strength from getStrength; convolve
// can also be called directly with other weights.
KvImageFilterConvolveBase::KvImageFilterConvolveBase(const QString& name) : KvImageFilter(name) { }

// Defined here because deleting the matrix needs the complete KvConvolveMatrix type, which the
// header only forward-declares.
KvImageFilterConvolveBase::~KvImageFilterConvolveBase() = default;

void KvImageFilterConvolveBase::setMatrix(KvConvolveMatrix* newMatrix)
{
    // Deletes the previous matrix, so a pointer obtained earlier from getMatrix() is no longer
    // valid.
    matrix.reset(newMatrix);
    noteOptionsChanged();
}

float KvImageFilterConvolveBase::getStrength() const
{
    switch (strengthPreset) {
    case Low:
        return 0.25f;
    case Medium:
        return 0.5f;
    case High:
        return 0.75f;
    case Custom:
        return customStrength;
    default:
        // The initial preset, -1, ends up here.
        return 1.0f;
    }
}

void KvImageFilterConvolveBase::applyFilter(const QImage* src, QImage* dst, int)
{
    if (!src || !dst)
        return;
    if (!matrix) {
        kvReportFilterMessage(QStringLiteral("Image Filters"),
                              QStringLiteral("Filter convolution matrix not found..."));
        *dst = src->copy();
        // With no matrix there are no weights to read, so dst gets a copy of the source instead.
        return;
    }
    convolve(src, dst, matrix->weights, float(matrix->divisor), float(matrix->bias));
}

void KvImageFilterConvolveBase::convolve(const QImage* src, QImage* dst, const float weights[25],
                                         float divisor, float bias)
{
    // Repeated from applyFilter because convolve is public and dereferences both pointers.
    if (!src || !dst)
        return;
    convolveImage5x5(*src, *dst, weights, divisor, bias, getStrength());
}
