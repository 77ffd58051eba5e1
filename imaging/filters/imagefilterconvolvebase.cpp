// KvImageFilterConvolveBase: applies its matrix, or reports that it has none.
#include "imaging/filters/imagefilterconvolvebase.h"

#include "imaging/filters/convolution.h"
#include "imaging/filters/convolvematrix.h"
#include "kvcore/kvapp.h"

#include <QImage>
#include <QMessageBox>

// Runs an image through the 5 x 5 matrix this object holds. applyFilter passes the matrix to
// convolve, which adds the strength from getStrength. setMatrix has to come first: without a
// matrix the user gets a message and dst a plain copy.
KvImageFilterConvolveBase::KvImageFilterConvolveBase(const QString& name) : KvImageFilter(name) { }

KvImageFilterConvolveBase::~KvImageFilterConvolveBase() = default;

void KvImageFilterConvolveBase::setMatrix(KvConvolveMatrix* newMatrix)
{
    // Takes ownership: the matrix held before is released, and the caller must not delete the new
    // one.
    matrix.reset(newMatrix);
    noteOptionsChanged();
}

float KvImageFilterConvolveBase::getStrength() const
{
    // The share of the filtered colour in the result: at Low, original 0.4 and filtered 0.8 give
    // (0.8 - 0.4) * 0.25 + 0.4 = 0.5.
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
        return 1.0f;
    }
}

void KvImageFilterConvolveBase::applyFilter(const QImage* src, QImage* dst, int)
{
    if (!src || !dst)
        return;
    if (!matrix) {
        QWidget* parent = kvApp ? kvApp->getDialogParent() : nullptr;
        // Blocks until the user closes the box; dst is written after that.
        QMessageBox::information(parent, QStringLiteral("Image Filters"),
                                 QStringLiteral("Filter convolution matrix not found..."),
                                 QMessageBox::Ok, QMessageBox::NoButton);
        *dst = src->copy();
        return;
    }
    convolve(src, dst, matrix->weights, float(matrix->divisor), float(matrix->bias));
}

void KvImageFilterConvolveBase::convolve(const QImage* src, QImage* dst, const float weights[25],
                                         float divisor, float bias)
{
    if (!src || !dst)
        return;
    convolveImage5x5(*src, *dst, weights, divisor, bias, getStrength());
}
