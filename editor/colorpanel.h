// KvColorPanel: the Color page: the display type (RGB or HSV) and the three
// colour factors of the active layer.
#pragma once

#include "editing/layersettings.h"

#include <QWidget>

class KvFloatSlider;
class KvRadioGroupBox;
class QButtonGroup;
class QLabel;

class KvColorPanel : public QWidget
{
    Q_OBJECT
public:
    explicit KvColorPanel(QWidget* parent);

    // The controls show these settings; the sliders report what changes.
    void showSettings(const KvColorSettings& settings);
    // "Red", "Green", "Blue" or "Hue", "Saturation", "Value".
    void showTypeLabels(int type);
    void showValues(const KvVec3& values);

    KvRadioGroupBox* typeBox() const { return m_typeBox; }
    QButtonGroup* typeGroup() const;
    QLabel* label(int index) const { return m_labels[index]; }
    KvFloatSlider* slider(int index) const { return m_sliders[index]; }

signals:
    void typeChosen(int type);
    void valueChanged(int index, float value);

private:
    KvRadioGroupBox* m_typeBox = nullptr;
    QLabel* m_labels[3] = {};
    KvFloatSlider* m_sliders[3] = {};
};
