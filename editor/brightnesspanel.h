// KvBrightnessPanel: the Brightness page: contrast, brightness and gamma of
// the active layer.
#pragma once

#include "editing/layersettings.h"

#include <QWidget>

class KvFloatSlider;

class KvBrightnessPanel : public QWidget
{
    Q_OBJECT
public:
    explicit KvBrightnessPanel(QWidget* parent);

    // The sliders show these settings and report what changes.
    void showSettings(const KvBrightSettings& settings);

    // 0 contrast, 1 brightness, 2 gamma.
    KvFloatSlider* slider(int index) const { return m_sliders[index]; }

signals:
    void valueChanged(int index, float value);

private:
    KvFloatSlider* m_sliders[3] = {};
};
