// KvLevelsPanel: the Levels page: the histogram type menu, the graph of the
// active layer's histogram, the Min, Mid Point and Max sliders and the
// output range.
#pragma once

#include "editing/layersettings.h"

#include <QWidget>

class KvFloatSlider;
class KvHistogramData;
class KvHistogramGraphWgt;
class KvIdMenu;
class KvRadioGroupBox;
class QButtonGroup;
class QPushButton;

class KvLevelsPanel : public QWidget
{
    Q_OBJECT
public:
    // display is the histogram the graph shows from the start.
    KvLevelsPanel(QWidget* parent, const KvLevelSettings& levels, KvHistogramData* display);

    // The type on the button, the display histogram in the graph and the
    // values on the sliders (whose reports flow as the user's would); the
    // output range too.
    void showSettings(const KvLevelSettings& levels, KvHistogramData* display);
    void showType(int type);
    void showValues(const KvLevelSettings& levels);
    void showRange(int outputRange);

    QPushButton* typeButton() const { return m_typeButton; }
    KvIdMenu* typeMenu() const { return m_typeMenu; }
    KvHistogramGraphWgt* graph() const { return m_graph; }
    // 0 Min, 1 Mid Point, 2 Max.
    KvFloatSlider* slider(int index) const { return m_sliders[index]; }
    QButtonGroup* rangeGroup() const;

signals:
    void typeChosen(int type);
    void valueChanged(int index, float value);
    void rangeChosen(int outputRange);

private:
    QPushButton* m_typeButton = nullptr;
    KvIdMenu* m_typeMenu = nullptr;
    KvHistogramGraphWgt* m_graph = nullptr;
    KvFloatSlider* m_sliders[3] = {};
    KvRadioGroupBox* m_range = nullptr;
};
