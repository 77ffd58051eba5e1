// The blend slots: the Blend panel's reports written into the editor's
// blend settings.
#include "editor/edittexturedlg.h"

#include "editor/blendpanel.h"
#include "editor/idmenu.h"
#include "imaging/pixel.h"
#include "kvcore/kvfloatslider.h"

#include <QAbstractButton>

// Carries the blend panel's reports into state.blend and then has the active layer refreshed. The
// panel is built from the current settings and connected first; both alignments and the type are
// then put to their defaults, the type through blendTypeChanged so that the ramp's visibility
// follows. Slots with an argument take the value from the signal, while those without one read it
// from the sender. Start and End share one rule, Start <= End, which setBackCrossedEdge restores.
QWidget* KvEditTextureDlg::buildBlendPanel(QWidget* parent)
{
    blendPanel = new KvBlendPanel(parent, state.blend);
    connect(blendPanel, &KvBlendPanel::typeChosen, this,
            qOverload<int>(&KvEditTextureDlg::blendTypeChanged));
    connect(blendPanel, &KvBlendPanel::strengthChanged, this,
            &KvEditTextureDlg::blendStrengthChanged);
    connect(blendPanel, &KvBlendPanel::startChanged, this, &KvEditTextureDlg::blendMinChanged);
    connect(blendPanel, &KvBlendPanel::endChanged, this, &KvEditTextureDlg::blendMaxChanged);
    connect(blendPanel, &KvBlendPanel::alignHChosen, this, &KvEditTextureDlg::blendAlignChangedH);
    connect(blendPanel, &KvBlendPanel::alignVChosen, this, &KvEditTextureDlg::blendAlignChangedV);
    const KvBlendSettings defaults;
    state.blend.alignV = defaults.alignV;
    state.blend.alignH = defaults.alignH;
    // None hides Start and End.
    blendTypeChanged(defaults.type);
    return blendPanel;
}

// Works from sender(), so the result depends on who emitted the signal. When the panel relays a
// choice, the sender is the panel and not a menu, the cast gives null and the text stays as the
// panel left it.
void KvEditTextureDlg::showChosenItemOnButton(int id)
{
    const KvUpdateSuppressor suppress(state);
    // Only a menu's own choice names its button; a direct call changes no text.
    if (auto* menu = qobject_cast<KvIdMenu*>(sender())) {
        if (QAbstractButton* button = KvIdMenu::ownerButton(menu))
            button->setText(menu->text(id));
    }
}

// Without a sender, value is left untouched. With a sender whose property does not convert, value
// becomes 0 and the result is false, so callers must test the result before using it.
bool KvEditTextureDlg::readSenderValue(double& value) const
{
    const QObject* source = sender();
    if (!source)
        return false;
    if (const auto* slider = qobject_cast<const KvFloatSlider*>(source)) {
        value = slider->getValue();
        return true;
    }
    // Any other sender offers its current value as the Qt property "value",
    // as the toolkit's own sliders and spin boxes do.
    bool ok = false;
    value = source->property("value").toDouble(&ok);
    return ok;
}

void KvEditTextureDlg::blendTypeChanged()
{
    double value = 0.0;
    if (readSenderValue(value))
        blendTypeChanged(truncToInt(value));
}

void KvEditTextureDlg::blendTypeChanged(int menuId)
{
    showChosenItemOnButton(menuId);
    state.blend.type = menuId;
    if (blendPanel)
        blendPanel->showRamp(blendUsesRamp(menuId));
    refreshActiveLayer();
}

void KvEditTextureDlg::blendStrengthChanged(float blendStrength)
{
    state.blend.strength = blendStrength;
    refreshActiveLayer();
}

// The edge argument must refer to state.blend.start or state.blend.end itself, because its address
// decides which slider the panel moves. With End at 0.4, a Start of 0.7 goes back to 0.4; if the
// slider reports that, 0.4 > 0.4 is false and the correction does not repeat. The suppressor ends
// with this function, before the caller's refresh.
void KvEditTextureDlg::setBackCrossedEdge(float& edge, float other)
{
    const KvUpdateSuppressor suppress(state);
    edge = other;
    if (auto* slider = qobject_cast<KvFloatSlider*>(sender()))
        slider->setValue(other);
    else if (blendPanel && sender() == blendPanel)
        blendPanel->showEdge(&edge == &state.blend.start, other);
}

void KvEditTextureDlg::blendMinChanged(float blendStrength)
{
    state.blend.start = blendStrength;
    // Start never passes End: the slider that moved goes back.
    if (blendStrength > state.blend.end)
        setBackCrossedEdge(state.blend.start, state.blend.end);
    refreshActiveLayer();
}

void KvEditTextureDlg::blendMaxChanged(float blendStrength)
{
    state.blend.end = blendStrength;
    // With Start at 0.5, an End of 0.2 is stored first and then set back to 0.5; equal edges are
    // allowed.
    if (state.blend.start > blendStrength)
        setBackCrossedEdge(state.blend.end, state.blend.start);
    refreshActiveLayer();
}

void KvEditTextureDlg::blendPropStrengthChanged()
{
    double value = 0.0;
    if (!readSenderValue(value))
        return;
    state.blend.strength = float(value);
    refreshActiveLayer();
}

void KvEditTextureDlg::blendAlignChangedH(int choice)
{
    showChosenItemOnButton(choice);
    state.blend.alignH = choice;
    refreshActiveLayer();
}

void KvEditTextureDlg::blendAlignChangedV(int choice)
{
    showChosenItemOnButton(choice);
    state.blend.alignV = choice;
    refreshActiveLayer();
}
