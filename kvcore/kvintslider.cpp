// KvIntSlider: integer values.
#include "kvcore/kvintslider.h"

#include <climits>
#include <cmath>

// Turns KvSlider into a whole-number slider: the base keeps its value and range ends as doubles,
// and the snapValue here makes each of them an integer. Changes by mouse, keys, typing or setValue
// meet in changeValue, which calls notifyValueChanged to emit the int signal.
KvIntSlider::KvIntSlider(QWidget* parent, const QString& label) : KvSlider(parent, label)
{
    setRange(0, 100);
    setStepSize(1);
}

void KvIntSlider::setMinMax(int minimum, int maximum)
{
    setRange(minimum, maximum);
}

void KvIntSlider::setSensitivity(int sensitivity)
{
    // With a step of 0, dragging and the arrow keys would move nothing, so 0 and negative input
    // become 1.
    setStepSize(sensitivity > 0 ? sensitivity : 1);
}

void KvIntSlider::setValue(int value)
{
    changeValue(value);
}

int KvIntSlider::getValue() const
{
    return int(value()); // snapValue keeps it a whole number in int range
}

int KvIntSlider::getMin() const
{
    return int(minimum());
}

int KvIntSlider::getMax() const
{
    return int(maximum());
}

int KvIntSlider::getSensitivity() const
{
    return int(stepSize());
}

QString KvIntSlider::formatValue(double value) const
{
    // Drops the fraction of the unsnapped sample that valueTextWidth passes in: 99.9 gives "99".
    return QString::number(qint64(value));
}

bool KvIntSlider::parseValue(const QString& text, double* value) const
{
    // Decimals are accepted here; a typed 3.7 becomes 3 in snapValue, on its way through
    // changeValue.
    return KvSlider::parseValue(text, value);
}

double KvIntSlider::snapValue(double value) const
{
    // Truncate toward zero, within the int range.
    return std::trunc(qBound(double(INT_MIN), value, double(INT_MAX)));
}

void KvIntSlider::notifyValueChanged()
{
    emit valueChanged(getValue());
}
