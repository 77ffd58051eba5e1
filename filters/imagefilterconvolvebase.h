// KvImageFilterConvolveBase: a 5 x 5 convolution filter with a strength preset.
#pragma once

#include "base/floatrange.h"
#include "filters/imagefilter.h"

#include <memory>

class KvConvolveMatrix;

// The Custom preset's strength: its range and default.
inline constexpr KvFloatRange kCustomStrengthRange{0.0f, 1.0f, 1.0f};

class KvImageFilterConvolveBase : public KvImageFilter
{
    Q_OBJECT
public:
    // Strength presets; any other value means full strength.
    enum StrengthPreset { Low = 0, Medium = 1, High = 2, Custom = 3 };

    explicit KvImageFilterConvolveBase(const QString& name);
    ~KvImageFilterConvolveBase() override;

    // Without a matrix this tells the user and passes the image through.
    void applyFilter(const QImage* src, QImage* dst, int option) override;
    // Takes ownership; deletes the matrix held before. May be null.
    virtual void setMatrix(KvConvolveMatrix* matrix);

    void convolve(const QImage* src, QImage* dst, const float weights[25], float divisor,
                  float bias);

    const KvConvolveMatrix* getMatrix() const { return matrix.get(); }
    // The strength the preset stands for: 0.25, 0.5, 0.75, the custom value, else 1.0.
    float getStrength() const;

    // Plain state access for callers without a panel (batch tools); these emit nothing
    // but count in optionsRevision().
    int getStrengthPreset() const { return strengthPreset; }
    void setStrengthPreset(int preset)
    {
        strengthPreset = preset;
        noteOptionsChanged();
    }
    float getCustomStrength() const { return customStrength; }
    void setCustomStrength(float strength)
    {
        customStrength = strength;
        noteOptionsChanged();
    }

protected:
    int strengthPreset = -1;
    float customStrength = kCustomStrengthRange.def;
    std::unique_ptr<KvConvolveMatrix> matrix;
};
