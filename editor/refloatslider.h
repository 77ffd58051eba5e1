// KvREFloatSlider: the host's float slider with the value text moved 10
// pixels right and the bar running from the left edge up to that text.
// Exported from the plug-in module for other code of the host.
#pragma once

#include "kvcore/kvfloatslider.h"

#include <QtGlobal>

class Q_DECL_EXPORT KvREFloatSlider : public KvFloatSlider
{
    Q_OBJECT
public:
    KvREFloatSlider(QWidget* parent, const QString& label);
    ~KvREFloatSlider() override;

protected:
    QRect calcSliderRect() const override;
    QRect calcTextRect() const override;
};

// The variant's geometry from the base slider's text rectangle: the text
// 10 pixels narrower on the left, the bar from column 0 up to and including
// the column where that text now begins, over the text's height.
QRect kvREFloatSliderTextRect(const QRect& baseText);
QRect kvREFloatSliderBarRect(const QRect& baseText);
