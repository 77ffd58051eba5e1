// KvGainSlider: a slider over the powers of two from x1 up, for a gain that
// multiplies small differences until they show. It holds the exponent and
// shows the gain itself: "× 8".
#pragma once

#include "kvcore/kvintslider.h"

class KvGainSlider : public KvIntSlider
{
    Q_OBJECT
public:
    // Gains from x1 to x(2^maxExponent).
    KvGainSlider(QWidget* parent, int maxExponent);

    int gain() const { return 1 << getValue(); }
    // The largest power of two not above `gain`, within the range.
    void setGain(int gain);

protected:
    QString formatValue(double value) const override;
    // "8", "×8", "x 8": the gain, taken down to a power of two.
    bool parseValue(const QString& text, double* value) const override;
};
