// The Color and Brightness pages' slots: the panels' reports written into
// the active layer.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editor/brightnesspanel.h"
#include "editor/colorpanel.h"

// Builds the Color and Brightness pages and writes their reports into whichever layer is active
// when a report arrives. A single factor goes through setColorComponent or setBrightComponent,
// which replace one of three values; a type change goes through slotColorTypeChanged, which
// handles all three together. The numbered slots are fixed-index entries to the same two setters.
QWidget* KvEditTextureDlg::buildColorTab(QWidget* parent)
{
    colorPanel = new KvColorPanel(parent);
    connect(colorPanel, &KvColorPanel::typeChosen, this, &KvEditTextureDlg::slotColorTypeChanged);
    connect(colorPanel, &KvColorPanel::valueChanged, this,
            [this](int index, float value) { setColorComponent(index, value); });
    // Labels follow the layer's colour type ("Red", "Green", "Blue" for a new editor).
    slotColorTypeChanged(activeEditLayer()->colorType());
    return colorPanel;
}

QWidget* KvEditTextureDlg::buildBrightnessTab(QWidget* parent)
{
    brightnessPanel = new KvBrightnessPanel(parent);
    connect(brightnessPanel, &KvBrightnessPanel::valueChanged, this,
            [this](int index, float value) { setBrightComponent(index, value); });
    return brightnessPanel;
}

void KvEditTextureDlg::slotColorTypeChanged(int type)
{
    // An unknown type counts as RGB, so the labels and the layer agree on one of two types.
    if (type != ColorHsv)
        type = ColorRgb;
    if (colorPanel)
        colorPanel->showTypeLabels(type);

    // The stored type must be compared before setColorType runs, or the types would match and old
    // factors would carry over. RGB factors of 0.5, 1, 1 become 1, 1, 1 on a change to HSV, but
    // choosing RGB again keeps them.
    KvEditLayer* layer = activeEditLayer();
    // A new colour space starts neutral; the same one keeps its factors.
    const KvVec3 values = layer->colorType() == type ? layer->colorValues()
                                                     : KvVec3(1.0f, 1.0f, 1.0f);
    {
        // The layer gets its values before the sliders move, because a slider's report makes
        // setColorComponent read the other two factors from the layer. The inner scope ends the
        // suppression before the refresh.
        const KvUpdateSuppressor suppress(state);
        layer->setColorType(type);
        layer->setColorValues(values[0], values[1], values[2]);
        if (colorPanel)
            colorPanel->showValues(values);
    }
    refreshActiveLayer();
}

void KvEditTextureDlg::setColorComponent(int index, float value)
{
    KvEditLayer* layer = activeEditLayer();
    KvVec3 values = layer->colorValues();
    // The index must be 0 to 2. From 1, 1, 1, index 1 with 0.5 gives 1, 0.5, 1.
    values[index] = value;
    layer->setColorValues(values[0], values[1], values[2]);
    refreshActiveLayer();
}

void KvEditTextureDlg::setBrightComponent(int index, float value)
{
    KvEditLayer* layer = activeEditLayer();
    KvVec3 values = layer->brightValues();
    values[index] = value;
    layer->setBrightValues(values[0], values[1], values[2]);
    refreshActiveLayer();
}

void KvEditTextureDlg::slotColorChange1(float value)
{
    setColorComponent(0, value);
}
void KvEditTextureDlg::slotColorChange2(float value)
{
    setColorComponent(1, value);
}
void KvEditTextureDlg::slotColorChange3(float value)
{
    setColorComponent(2, value);
}
void KvEditTextureDlg::slotBrightChange1(float value)
{
    setBrightComponent(0, value);
}
void KvEditTextureDlg::slotBrightChange2(float value)
{
    setBrightComponent(1, value);
}
void KvEditTextureDlg::slotBrightChange3(float value)
{
    setBrightComponent(2, value);
}
