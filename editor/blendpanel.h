// KvBlendPanel: the Blend panel of the image-source panel: the blend type,
// its strength, the ramp's Start and End, and where the Secondary is placed.
#pragma once

#include "imaging/blend.h"

#include <QWidget>

class KvFloatSlider;
class KvIdMenu;

class KvBlendPanel : public QWidget
{
    Q_OBJECT
public:
    KvBlendPanel(QWidget* parent, const KvBlendSettings& settings);

    // The menus' buttons, the sliders and the ramp's visibility show these
    // settings; the sliders' reports flow as the user's would.
    void showSettings(const KvBlendSettings& settings);
    // Start and End are shown for the ramp blends only.
    void showRamp(bool shown);
    // Sets the Start (start true) or End slider back to value.
    void showEdge(bool start, float value);

    KvIdMenu* typeMenu() const { return m_typeMenu; }
    KvIdMenu* alignHMenu() const { return m_alignHMenu; }
    KvIdMenu* alignVMenu() const { return m_alignVMenu; }
    KvFloatSlider* strengthSlider() const { return m_strengthSlider; }
    KvFloatSlider* startSlider() const { return m_startSlider; }
    KvFloatSlider* endSlider() const { return m_endSlider; }
    QWidget* rampWidget() const { return m_rampWidget; }

signals:
    // A menu choice has already named its button.
    void typeChosen(int type);
    void alignHChosen(int align);
    void alignVChosen(int align);
    void strengthChanged(float strength);
    void startChanged(float start);
    void endChanged(float end);

private:
    QWidget* buildAlignmentButtons(QWidget* parent, const KvBlendSettings& settings);

    KvIdMenu* m_typeMenu = nullptr;
    KvIdMenu* m_alignHMenu = nullptr;
    KvIdMenu* m_alignVMenu = nullptr;
    KvFloatSlider* m_strengthSlider = nullptr;
    KvFloatSlider* m_startSlider = nullptr;
    KvFloatSlider* m_endSlider = nullptr;
    QWidget* m_rampWidget = nullptr;
};
