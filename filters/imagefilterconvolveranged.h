// KvImageFilterConvolveRanged: a convolution filter whose strength the user
// picks from presets or sets with a slider.
#pragma once

#include "filters/imagefilterconvolvebase.h"

class KvImageFilterConvolveRanged : public KvImageFilterConvolveBase
{
    Q_OBJECT
public:
    // Starts on Custom at 1.0: full strength.
    explicit KvImageFilterConvolveRanged(const QString& name);

    // Four strength buttons and the custom-strength slider; emits parmsChanged() once.
    QWidget* buildOptionsWidget(QWidget* parent) override;

public slots:
    void radioChanged(int newValue);
    void sliderChanged(float newValue);
};
