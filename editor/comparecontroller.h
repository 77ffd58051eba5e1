// KvCompareController: the Compare page: two chosen images on a checkerboard,
// wiped, toggled or mixed; the selectors hold live images (layers, result) or
// album copies; the probe, the difference figures and the wipe's marker.
#pragma once

#include <QObject>
#include <QString>

class KvAlbumStripController;
class KvComparePanel;
class KvEditorSession;
class QPoint;
class QWidget;

class KvCompareController : public QObject
{
    Q_OBJECT
public:
    KvCompareController(KvEditorSession& session, KvAlbumStripController& album);

    // sliderHeight: the host style's height for the split slider.
    KvComparePanel* buildPage(QWidget* parent, int sliderHeight);
    // Shows the canvas of the chosen images, from oldZoom to the page's zoom.
    void refresh(float oldZoom);

    // Side 0 is the left selector, 1 the right one.
    void rebuildMenu(int side);
    void setChoice(int side, int menuId);
    // `source` is the object whose signal chose it: a menu names its button.
    void setType(int type, const QObject* source);
    void splitChanged();
    void toggleChanged(bool isOn);
    void toggleClicked();
    // The A/B key: flips the Toggle, or first chooses the Toggle type.
    void toggleKeyPressed();
    // Selectors showing a layer follow the layer after a swap.
    void followSwap();
    // An album change drops every selector that showed an album entry.
    void resetAlbumSelectors();

    KvComparePanel* panel() const { return m_panel; }
    // What a side shows, for the labels beside the wipe and the selector's
    // tip: "Primary (adjusted)", "Render 22 (as captured)"; empty for none.
    QString sideLabel(int side) const;

private:
    // The chosen image's name on a selector ("Primary", "Render 3").
    QString choiceName(int side) const;
    // The same, empty while the side has no choice.
    QString chosenName(int side) const;
    QString probeAt(const QPoint& pixel) const;
    // The side's image came from one of more than 8 bits a channel.
    bool sideDeeperThan8Bits(int side) const;
    // After each refresh: the wipe's marker and the figures line.
    void refreshInspection(float split);
    void setToggleText(bool right);

    KvEditorSession& m_session;
    KvAlbumStripController& m_album;
    KvComparePanel* m_panel = nullptr;
    bool m_toggleTextRight = false; // the side the toggle button names
};
