// The exported float slider variant.
#include "editor/refloatslider.h"

KvREFloatSlider::KvREFloatSlider(QWidget* parent, const QString& label)
    : KvFloatSlider(parent, label)
{
}

KvREFloatSlider::~KvREFloatSlider() = default;

QRect kvREFloatSliderTextRect(const QRect& baseText)
{
    QRect text = baseText;
    text.setLeft(baseText.left() + 10);
    return text;
}

QRect kvREFloatSliderBarRect(const QRect& baseText)
{
    return QRect(QPoint(0, baseText.top()), QPoint(baseText.left() + 10, baseText.bottom()));
}

// Both start from the base's text rectangle, not from its bar, so the bar
// ends exactly where the moved text begins.
QRect KvREFloatSlider::calcTextRect() const
{
    return kvREFloatSliderTextRect(KvSlider::calcTextRect());
}

QRect KvREFloatSlider::calcSliderRect() const
{
    return kvREFloatSliderBarRect(KvSlider::calcTextRect());
}
