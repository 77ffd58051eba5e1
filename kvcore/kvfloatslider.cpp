// KvFloatSlider: single-precision values, optionally shown as percentages.
#include "kvcore/kvfloatslider.h"

#include <cfloat>
#include <cmath>

namespace {

// At most `decimals` decimals, without trailing zeros or a negative zero.
QString trimmedNumber(double value, int decimals)
{
    QString s = QString::number(value, 'f', decimals);
    // Only a fraction may lose zeros; without this test "100" would shrink to "1".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative such as -0.0001 prints as "-0.000" and is trimmed to "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

} // namespace

KvFloatSlider::KvFloatSlider(QWidget* parent, const QString& label) : KvSlider(parent, label)
{
    setRange(0.0, 1.0);
    setStepSize(0.01f);
}

void KvFloatSlider::setMinMax(float minimum, float maximum)
{
    setRange(minimum, maximum);
}

void KvFloatSlider::setSensitivity(float sensitivity)
{
    // Zero, negative, infinite and NaN steps are ignored and the previous step stays.
    if (std::isfinite(sensitivity) && sensitivity > 0.0f)
        setStepSize(sensitivity);
}

void KvFloatSlider::setValue(float value)
{
    changeValue(value);
}

float KvFloatSlider::getValue() const
{
    return float(value()); // snapValue keeps it a float
}

float KvFloatSlider::getMin() const
{
    return float(minimum());
}

float KvFloatSlider::getMax() const
{
    return float(maximum());
}

float KvFloatSlider::getSensitivity() const
{
    return float(stepSize());
}

void KvFloatSlider::setDisplayAsPercent(bool percent)
{
    m_percent = percent;
    // The percent text can need a different width, so the layout is asked to measure again.
    updateGeometry();
    update();
}

QString KvFloatSlider::formatValue(double value) const
{
    // One decimal of a percentage matches three of the plain value: 0.125 shows as "12.5%".
    if (m_percent)
        return trimmedNumber(value * 100.0, 1) + QLatin1Char('%');
    return trimmedNumber(value, 3);
}

bool KvFloatSlider::parseValue(const QString& text, double* value) const
{
    QString s = text.trimmed();
    // Decided before the sign is cut off. "50%" gives 0.5 in either mode, while a bare "50" gives
    // 0.5 only in percent mode.
    const bool percent = m_percent || s.endsWith(QLatin1Char('%'));
    if (s.endsWith(QLatin1Char('%')))
        s.chop(1);
    double v = 0.0;
    if (!KvSlider::parseValue(s, &v))
        return false;
    *value = percent ? v / 100.0 : v;
    return true;
}

double KvFloatSlider::snapValue(double value) const
{
    // Bounding comes first because converting a double beyond float's range is undefined. The
    // round trip then leaves a value that getValue() can return without loss.
    return double(float(qBound(-double(FLT_MAX), value, double(FLT_MAX))));
}

void KvFloatSlider::notifyValueChanged()
{
    emit valueChanged(getValue());
}
