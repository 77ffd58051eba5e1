// KvBrightnessPanel: the Brightness page's controls.
#include "editor/brightnesspanel.h"

#include "editor/adjustpage.h"
#include "kvcore/kvfloatslider.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

// Lays out three adjustment sliders and forwards their changes as an index and a value. One index
// serves the slider array, the signal and the settings' values alike, so the three orders have to
// stay the same. The panel stores no settings: the owner pushes them in with showSettings and
// listens to valueChanged.
KvBrightnessPanel::KvBrightnessPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvBrightnessWidget"));
    QVBoxLayout* layout = makePageLayout(this);

    auto* box = new QGroupBox(QStringLiteral("Adjustments"), this);
    box->setWhatsThis(adjustmentsWhatsThis());
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(20, 20, 20, 20);
    const QVector<KvFloatSlider*> sliders = KvAdjustPageBuilder("brightness")
                                                .addSliderRows(grid, 0, KvLayerSettings(),
                                                               [this](int i, float value) {
                                                                   emit valueChanged(i, value);
                                                               });
    // The builder's rows must yield at least three sliders, in the order of
    // KvBrightSettings::values.
    for (int i = 0; i < 3; ++i)
        m_sliders[i] = sliders[i];
    m_sliders[0]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(box);
    addPageSpacer(layout);
}

// May send valueChanged for sliders that move, so a caller that only wants to display values must
// expect those reports.
void KvBrightnessPanel::showSettings(const KvBrightSettings& settings)
{
    for (int i = 0; i < 3; ++i)
        m_sliders[i]->setValue(settings.values[i]);
}
