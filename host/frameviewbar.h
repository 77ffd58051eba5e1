// KvFrameViewBar: the frame buffer's view controls for scene-linear
// renders: exposure in stops, display gamma, the view, the channel shown
// and the file's layer. Every control writes the host's display view
// (kvApp->getDisplayView()), which keeps them for every render shown, and
// follows it when it changes elsewhere. For 8-bit images the controls are
// disabled: their bytes are shown as they are.
#pragma once

#include "base/viewsettings.h"
#include "floatimage/floatfileinfo.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

class KvFloatSlider;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QComboBox;

class KvFrameViewBar : public QWidget
{
    Q_OBJECT
public:
    explicit KvFrameViewBar(QWidget* parent = nullptr);

    // What the frame buffer shows: a float file's layers (and the one
    // shown) enable the controls; `isFloat` false disables them.
    void showImageKind(bool isFloat, const KvFloatFileInfo& info, const QString& layerShown);

    // The displays and views of an OpenColorIO config, listed in the view
    // menu after the built-in views as "Display / View"; an empty list
    // takes them away again.
    void setOcioViews(const QList<QPair<QString, QString>>& displayViews);

    // The keys of the controls (channels, exposure up, down and reset),
    // for the frame buffer to add to itself so they work while it has the
    // focus.
    QList<QAction*> keyActions() const { return m_keys; }

    KvFloatSlider* exposureSlider() const { return m_exposure; }
    KvFloatSlider* gammaSlider() const { return m_gamma; }
    QComboBox* viewMenu() const { return m_view; }
    QComboBox* layerMenu() const { return m_layer; }
    QAbstractButton* channelButton(KvViewChannel channel) const;

private:
    QWidget* makeChannelButtons();
    void addExposureKeys();
    QAction* addKey(const QKeySequence& key, const std::function<void()>& run);
    // Writes the display view from one control.
    void changeSettings(const std::function<void(KvViewSettings&)>& change);
    void viewChosen(int index);
    void layerChosen(int index);
    // The display view's settings into the controls, without writing back.
    void showSettings();
    void fillViewMenu();

    KvFloatSlider* m_exposure = nullptr;
    KvFloatSlider* m_gamma = nullptr;
    QComboBox* m_view = nullptr;
    QButtonGroup* m_channels = nullptr;
    QComboBox* m_layer = nullptr;
    QList<QAction*> m_keys;
    QList<QPair<QString, QString>> m_ocioViews;
    bool m_isFloat = false;
    int m_showing = 0; // set while the controls are written from the settings
};
