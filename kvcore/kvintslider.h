// KvIntSlider: a KvSlider on integers (range 0 to 100, step 1 by default).
#pragma once

#include "kvcore/kvslider.h"

class KvIntSlider : public KvSlider
{
    Q_OBJECT

public:
    explicit KvIntSlider(QWidget* parent = nullptr, const QString& label = QString());

    void setMinMax(int minimum, int maximum);
    // Value change per pixel of drag, and the arrow-key step.
    void setSensitivity(int sensitivity);
    void setValue(int value);
    int getValue() const;
    int getMin() const;
    int getMax() const;
    int getSensitivity() const;

signals:
    void valueChanged(int value);

protected:
    QString formatValue(double value) const override;
    bool parseValue(const QString& text, double* value) const override;
    double snapValue(double value) const override;
    void notifyValueChanged() override;
};
