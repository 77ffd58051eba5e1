// The Levels page of the Render Editor: the histogram type, the Min, Mid
// Point and Max sliders and the graph of the active layer's histogram.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editor/histogramgraphwgt.h"
#include "editor/idmenu.h"
#include "kvcore/kvfloatslider.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

QWidget* KvEditTextureDlg::buildLevelsTab(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("KvLevelsWidget"));
    page->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->setAlignment(Qt::AlignTop);

    auto* box = new QGroupBox(QStringLiteral("Adjustments"), page);
    box->setObjectName(QStringLiteral("KvLevelsWidgetGB"));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(5, 5, 5, 5);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);
    boxLayout->addLayout(grid);

    const QString typeWhatsThis = tr(
        "<b>Type:</b><br>The Histogram can display color information using a variety of different "
        "color "
        "sets. Select the type of color information to display using the drop menu.<br>");
    const QString slidersWhatsThis = tr("<b>Histogram Adjustments:</b><br>Use the sliders to "
                                        "adjust the minimum, mid-point and maximum "
                                        "settings. The image will be updated and the histogram "
                                        "adjusted to display the revised color "
                                        "densities.");

    auto* typeLabel = new QLabel(QStringLiteral("Type "), box);
    typeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    typeLabel->setWhatsThis(typeWhatsThis);
    grid->addWidget(typeLabel, 0, 0);

    levelTypeButton = new QPushButton(tr("Histogram Type"), box);
    levelTypeButton->setAutoDefault(false);
    levelTypeButton->setWhatsThis(typeWhatsThis);
    levelTypeMenu = new KvIdMenu(levelTypeButton);
    levelTypeMenu->insertChoices(kLevelTypeChoices);
    levelTypeButton->setMenu(levelTypeMenu);
    connect(levelTypeMenu, &KvIdMenu::activated, this, &KvEditTextureDlg::levelTypeChanged);
    grid->addWidget(levelTypeButton, 0, 1);
    const int defaultType = KvLevelSettings().type;
    levelTypeButton->setText(levelTypeMenu->text(defaultType));
    levelTypeChanged(defaultType);

    auto* graphColumn = new QVBoxLayout();
    graphColumn->setContentsMargins(0, 0, 0, 0);
    graphColumn->setSpacing(0);
    histogramGraph = new KvHistogramGraphWgt(box, "");
    histogramGraph->setFixedHeight(80);
    histogramGraph->setFixedWidth(258); // 256 columns inside the one-pixel frame
    histogramGraph->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    histogramGraph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    histogramGraph->setWhatsThis(tr("<b>Histogram Display:</b><br>Displays the histogram for the "
                                    "active image using the current type "
                                    "and slider settings."));
    // The graph points at the active layer's record from the start, not only
    // after the first levels change (a new layer's empty record shows "No Image").
    histogramGraph->setHistogram(activeEditLayer()->displayHistogram(), false);
    graphColumn->addWidget(histogramGraph);
    // The alignment goes with addLayout, which would otherwise reset it.
    grid->addLayout(graphColumn, 1, 1, Qt::AlignCenter);

    const KvEditLayer* layer = activeEditLayer();
    struct Row
    {
        const char* text;
        const KvFloatRange& range;
        float value;
        KvFloatSlider*& slider;
        void (KvEditTextureDlg::*slot)(float);
    };
    const Row rows[] = {
        {"Min", KvLevelSettings::minRange, layer->levelMin(), levelMinSlider,
         &KvEditTextureDlg::levelMinChanged},
        {"Mid Point", KvLevelSettings::midRange, layer->levelMidpoint(), levelMidSlider,
         &KvEditTextureDlg::levelMidpointChanged},
        {"Max", KvLevelSettings::maxRange, layer->levelMax(), levelMaxSlider,
         &KvEditTextureDlg::levelMaxChanged},
    };
    int gridRow = 2;
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.text), box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setWhatsThis(slidersWhatsThis);
        row.slider = createPercentSlider(box, row.range, row.value);
        row.slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row.slider->setWhatsThis(slidersWhatsThis);
        connect(row.slider, &KvFloatSlider::valueChanged, this, row.slot);
        grid->addWidget(label, gridRow, 0);
        grid->addWidget(row.slider, gridRow, 1);
        ++gridRow;
    }

    layout->addWidget(box);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    return page;
}

void KvEditTextureDlg::showLevelTypeOnButton(int type)
{
    if (levelTypeMenu && levelTypeButton)
        levelTypeButton->setText(levelTypeMenu->text(type));
}

void KvEditTextureDlg::levelTypeChanged(int type)
{
    {
        const KvUpdateSuppressor suppress(state);
        showLevelTypeOnButton(type);
    }
    KvEditLayer* layer = activeEditLayer();
    // A new measure starts from neutral levels and its own histogram.
    if (type != layer->levelType()) {
        layer->resetLevels();
        layer->setLevelType(type);
        layer->computeHistograms();
    }
    syncLevelsControls();
    refreshActiveLayer();
}

void KvEditTextureDlg::levelMinChanged(float value)
{
    activeEditLayer()->setLevelMin(value);
    syncLevelsControls();
    refreshActiveLayer();
}

void KvEditTextureDlg::levelMaxChanged(float value)
{
    activeEditLayer()->setLevelMax(value);
    syncLevelsControls();
    refreshActiveLayer();
}

void KvEditTextureDlg::levelMidpointChanged(float value)
{
    activeEditLayer()->setLevelMidpoint(value);
    syncLevelsControls();
    refreshActiveLayer();
}

void KvEditTextureDlg::syncLevelsControls()
{
    if (!histogramGraph)
        return;
    const KvEditLayer* layer = activeEditLayer();
    const KvUpdateSuppressor suppress(state);
    showLevelTypeOnButton(layer->levelType());
    histogramGraph->clearHistogram();
    histogramGraph->setHistogram(layer->displayHistogram(), false);
    if (levelMinSlider) {
        levelMinSlider->setValue(layer->levelMin());
        levelMaxSlider->setValue(layer->levelMax());
        levelMidSlider->setValue(layer->levelMidpoint());
    }
    histogramGraph->update();
}
