// KvGainSlider: powers of two shown as gains.
#include "editor/gainslider.h"

#include <QString>

namespace {

const QChar kTimes(0x00D7);

// The exponent of the largest power of two not above gain (gain >= 1).
int exponentOf(int gain)
{
    int exponent = 0;
    // The test on 30 comes first, so 2 << exponent is never evaluated beyond 2^30 and cannot
    // overflow an int. For gain 10 the values 2, 4 and 8 pass and 16 fails, which leaves exponent
    // 3.
    while (exponent < 30 && (2 << exponent) <= gain)
        ++exponent;
    return exponent;
}

} // namespace

KvGainSlider::KvGainSlider(QWidget* parent, int maxExponent) : KvIntSlider(parent)
{
    setMinMax(0, maxExponent);
    setClamped(true);
    setTextEditable(true);
    setValue(0);
}

void KvGainSlider::setGain(int gain)
{
    setValue(exponentOf(gain < 1 ? 1 : gain));
}

QString KvGainSlider::formatValue(double value) const
{
    // Clamping keeps the shift below within an int; 3.7 truncates to 3 and shows 8.
    const int exponent = value < 0.0 ? 0 : value > 30.0 ? 30 : int(value);
    return QStringLiteral("%1 %2").arg(kTimes).arg(1 << exponent);
}

bool KvGainSlider::parseValue(const QString& text, double* value) const
{
    QString number = text.trimmed();
    if (number.startsWith(kTimes) || number.startsWith(QLatin1Char('x'))
        || number.startsWith(QLatin1Char('X')))
        number = number.mid(1).trimmed();
    bool ok = false;
    const int gain = number.toInt(&ok);
    // A refused text leaves *value untouched.
    if (!ok || gain < 1)
        return false;
    *value = exponentOf(gain);
    return true;
}
