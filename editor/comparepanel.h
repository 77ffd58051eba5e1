// KvComparePanel: the Compare page: the view of two chosen images, the two
// image menus, the compare type menu, the split slider and the toggle.
#pragma once

#include <QWidget>

class KvFloatSlider;
class KvGainSlider;
class KvIntSlider;
class KvIdMenu;
class KvImageWgt;
class KvLayerResultView;
class QLabel;
class QPushButton;

class KvComparePanel : public QWidget
{
    Q_OBJECT
public:
    // sliderHeight: the host style's height for the split slider.
    KvComparePanel(QWidget* parent, int compareType, int sliderHeight);

    // The controls of the type: the split slider for the wipes and Opacity,
    // the toggle for Toggle, a gain or a threshold for the Difference types.
    void showType(int type);
    // The image menu's button shows the text of id, or "Select Image" for -1.
    void showChoice(int side, int id);
    // "Viewing Left Image", followed by the name of the image shown.
    void showToggleSide(bool right, const QString& name);
    float split() const;
    // The Difference's gain (1 to 64) and the Highlight's threshold; each
    // keeps its value while other types are chosen.
    int gain() const;
    int threshold() const;

    KvLayerResultView* view() const { return m_view; }
    KvImageWgt* display() const;
    KvIdMenu* menu(int side) const { return side == 0 ? m_menu0 : m_menu1; }
    KvIdMenu* typeMenu() const { return m_typeMenu; }
    KvFloatSlider* slider() const { return m_slider; }
    KvGainSlider* gainSlider() const { return m_gain; }
    KvIntSlider* thresholdSlider() const { return m_threshold; }
    QPushButton* toggleButton() const { return m_toggle; }
    // The difference figures, shown with the Difference types only.
    QLabel* figuresLine() const { return m_figures; }
    // The pixel under the cursor.
    QLabel* probeLine() const { return m_probe; }

signals:
    // An image menu is about to open: its items are the editor's to fill.
    void menuAboutToShow(int side);
    void imageChosen(int side, int id);
    // The type menu's choice has already named its button.
    void typeChosen(int type);
    void splitChanged(float split);
    // The gain or the threshold changed.
    void differenceSettingChanged();
    void toggleClicked();

private:
    KvLayerResultView* m_view = nullptr;
    KvIdMenu* m_menu0 = nullptr;
    KvIdMenu* m_menu1 = nullptr;
    KvIdMenu* m_typeMenu = nullptr;
    KvFloatSlider* m_slider = nullptr;
    KvGainSlider* m_gain = nullptr;
    KvIntSlider* m_threshold = nullptr;
    QPushButton* m_toggle = nullptr;
    QLabel* m_figures = nullptr;
    QLabel* m_probe = nullptr;
};
