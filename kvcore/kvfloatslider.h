// KvFloatSlider: a KvSlider on single-precision values (range 0.0 to 1.0,
// step 0.01 by default). With setDisplayAsPercent(true) the value is shown
// and typed as a percentage: 1.0 shows "100%".
#pragma once

#include "kvcore/kvslider.h"

class KvFloatSlider : public KvSlider
{
    Q_OBJECT

public:
    explicit KvFloatSlider(QWidget* parent = nullptr, const QString& label = QString());

    void setMinMax(float minimum, float maximum);
    // Value change per pixel of drag, and the arrow-key step.
    void setSensitivity(float sensitivity);
    void setValue(float value);
    float getValue() const;
    float getMin() const;
    float getMax() const;
    float getSensitivity() const;
    void setDisplayAsPercent(bool percent);
    bool getDisplayAsPercent() const { return m_percent; }

signals:
    void valueChanged(float value);

protected:
    QString formatValue(double value) const override;
    bool parseValue(const QString& text, double* value) const override;
    double snapValue(double value) const override;
    void notifyValueChanged() override;

private:
    bool m_percent = false;
};
