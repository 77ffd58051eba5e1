// KvBlendController: the blend settings edited one field at a time.
#include "editor/blendcontroller.h"

#include "editor/blendpanel.h"
#include "editor/editorsession.h"
#include "editor/idmenu.h"
#include "imaging/pixel.h"
#include "kvcore/kvfloatslider.h"

#include <QAbstractButton>
#include <QVariant>

namespace {

// Writes the blend settings into the session's state one field at a time and refreshes the active
// layer after the change. The panel's signals end in the same setters that direct callers use,
// with a source pointer that tells which control to rename or set back; a null source touches no
// such control. Where the controller moves a control itself, it holds a KvUpdateSuppressor for
// that scope, because the control's own report can come back into these setters.
bool readSourceValue(const QObject* source, double& value)
{
    if (!source)
        return false;
    if (const auto* slider = qobject_cast<const KvFloatSlider*>(source)) {
        value = slider->getValue();
        return true;
    }
    // Any other source offers its current value as the Qt property "value",
    // as the toolkit's own sliders and spin boxes do.
    bool ok = false;
    value = source->property("value").toDouble(&ok);
    return ok;
}

} // namespace

KvBlendController::KvBlendController(KvEditorSession& session) : m_session(session) { }

QWidget* KvBlendController::buildPanel(QWidget* parent)
{
    KvBlendSettings& blend = m_session.state.blend;
    m_panel = new KvBlendPanel(parent, blend);
    // The panel passes itself as source. It is no KvIdMenu, so showChosenItemOnButton leaves the
    // text that the panel has already set, and setBackCrossedEdge recognises it and goes through
    // showEdge.
    connect(m_panel, &KvBlendPanel::typeChosen, this, [this](int type) { setType(type, m_panel); });
    connect(m_panel, &KvBlendPanel::strengthChanged, this, &KvBlendController::setStrength);
    connect(m_panel, &KvBlendPanel::startChanged, this,
            [this](float start) { setStart(start, m_panel); });
    connect(m_panel, &KvBlendPanel::endChanged, this, [this](float end) { setEnd(end, m_panel); });
    connect(m_panel, &KvBlendPanel::alignHChosen, this,
            [this](int align) { setAlignH(align, m_panel); });
    connect(m_panel, &KvBlendPanel::alignVChosen, this,
            [this](int align) { setAlignV(align, m_panel); });
    // Type and both alignments return to their defaults, while strength, Start and End stay as the
    // session holds them.
    const KvBlendSettings defaults;
    blend.alignV = defaults.alignV;
    blend.alignH = defaults.alignH;
    // None hides Start and End.
    setType(defaults.type, nullptr);
    return m_panel;
}

void KvBlendController::showChosenItemOnButton(int id, const QObject* source)
{
    const KvUpdateSuppressor suppress(m_session.state);
    // Only a menu's own choice names its button; a direct call changes no text.
    if (const auto* menu = qobject_cast<const KvIdMenu*>(source)) {
        if (QAbstractButton* button = KvIdMenu::ownerButton(menu))
            button->setText(menu->text(id));
    }
}

// A source without a readable value changes nothing and causes no refresh.
void KvBlendController::setTypeFromSource(const QObject* source)
{
    double value = 0.0;
    if (readSourceValue(source, value))
        setType(truncToInt(value), source);
}

// Works without a panel too: the type is stored and the layer refreshed, and only the ramp's
// visibility is skipped.
void KvBlendController::setType(int type, const QObject* source)
{
    showChosenItemOnButton(type, source);
    m_session.state.blend.type = type;
    if (m_panel)
        m_panel->showRamp(blendUsesRamp(type));
    m_session.refreshActiveLayer();
}

void KvBlendController::setStrength(float strength)
{
    m_session.state.blend.strength = strength;
    m_session.refreshActiveLayer();
}

void KvBlendController::setStrengthFromSource(const QObject* source)
{
    double value = 0.0;
    if (!readSourceValue(source, value))
        return;
    m_session.state.blend.strength = float(value);
    m_session.refreshActiveLayer();
}

// The edge must refer to the start or end field inside the session's state, since its address
// decides which slider showEdge moves. If the source is neither a float slider nor the panel, only
// the setting is corrected.
void KvBlendController::setBackCrossedEdge(float& edge, float other, QObject* source)
{
    const KvUpdateSuppressor suppress(m_session.state);
    edge = other;
    if (auto* slider = qobject_cast<KvFloatSlider*>(source))
        slider->setValue(other);
    else if (m_panel && source == m_panel)
        m_panel->showEdge(&edge == &m_session.state.blend.start, other);
}

void KvBlendController::setStart(float start, QObject* source)
{
    // With End at 0.6, a Start of 0.8 is stored first and then pulled back to 0.6; End does not
    // move. Equal edges are allowed, so the report of the slider set back does not trigger another
    // correction.
    KvBlendSettings& blend = m_session.state.blend;
    blend.start = start;
    // Start never passes End: the slider that moved goes back.
    if (start > blend.end)
        setBackCrossedEdge(blend.start, blend.end, source);
    m_session.refreshActiveLayer();
}

// The mirror of setStart: with Start at 0.5, an End of 0.3 goes back to 0.5 and Start stays.
void KvBlendController::setEnd(float end, QObject* source)
{
    KvBlendSettings& blend = m_session.state.blend;
    blend.end = end;
    if (blend.start > end)
        setBackCrossedEdge(blend.end, blend.start, source);
    m_session.refreshActiveLayer();
}

void KvBlendController::setAlignH(int align, const QObject* source)
{
    showChosenItemOnButton(align, source);
    m_session.state.blend.alignH = align;
    m_session.refreshActiveLayer();
}

void KvBlendController::setAlignV(int align, const QObject* source)
{
    showChosenItemOnButton(align, source);
    m_session.state.blend.alignV = align;
    m_session.refreshActiveLayer();
}

void KvBlendController::syncControls()
{
    const KvUpdateSuppressor suppress(m_session.state);
    // The sliders' own slots write back the very values they are given.
    const KvBlendSettings blend = m_session.state.blend;
    if (m_panel)
        m_panel->showSettings(blend);
    // Restoring the copy undoes whatever the sliders' reports wrote on the way, so showing the
    // settings cannot change them.
    m_session.state.blend = blend;
}
