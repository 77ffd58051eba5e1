// KvLevelsPanel: the Levels page's controls.
#include "editor/levelspanel.h"

#include "editor/adjustpage.h"
#include "editor/histogramgraphwgt.h"
#include "editor/idmenu.h"
#include "editor/radiogroupbox.h"
#include "kvcore/kvfloatslider.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Builds the Levels page: the histogram type menu, the graph, three sliders and the output range
// choice. The menu, slider rows and range box come from one KvAdjustPageBuilder for "levels", so
// their entries follow that adjustment's definition. User changes leave as typeChosen,
// valueChanged and rangeChosen, and the panel stores no levels itself. The show methods work the
// other way and put a layer's settings into the controls. The graph draws from the histogram
// record it is given, so showSettings has to be called with the new record when another layer
// becomes active.
KvLevelsPanel::KvLevelsPanel(QWidget* parent, const KvLevelSettings& levels,
                             KvHistogramData* display)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KvLevelsWidget"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->setAlignment(Qt::AlignTop);

    auto* box = new QGroupBox(QStringLiteral("Adjustments"), this);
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

    m_typeButton = new QPushButton(tr("Histogram Type"), box);
    m_typeButton->setAutoDefault(false);
    m_typeButton->setWhatsThis(typeWhatsThis);
    m_typeMenu = new KvIdMenu(m_typeButton);
    // The builder is local to the constructor, while the widgets it makes are kept in members or
    // owned by their parents.
    const KvAdjustPageBuilder builder("levels");
    builder.fillMenu("type", m_typeMenu);
    m_typeButton->setMenu(m_typeMenu);
    connect(m_typeMenu, &KvIdMenu::activated, this, &KvLevelsPanel::typeChosen);
    grid->addWidget(m_typeButton, 0, 1);
    // The button starts with the name of the default type, not that of the levels passed in;
    // showType or showSettings puts up a layer's own type.
    m_typeButton->setText(m_typeMenu->text(KvLevelSettings().type));

    auto* graphColumn = new QVBoxLayout();
    graphColumn->setContentsMargins(0, 0, 0, 0);
    graphColumn->setSpacing(0);
    m_graph = new KvHistogramGraphWgt(box, "");
    m_graph->setFixedHeight(80);
    m_graph->setFixedWidth(258); // 256 columns inside the one-pixel frame
    m_graph->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_graph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_graph->setWhatsThis(tr("<b>Histogram Display:</b><br>Displays the histogram for the "
                             "active image using the current type "
                             "and slider settings."));
    // The graph points at the active layer's record from the start, not only
    // after the first levels change (a new layer's empty record shows "No Image").
    m_graph->setHistogram(display, false);
    graphColumn->addWidget(m_graph);
    // The alignment goes with addLayout, which would otherwise reset it.
    grid->addLayout(graphColumn, 1, 1, Qt::AlignCenter);

    // The rows below the graph start from the levels the panel is made with.
    KvLayerSettings start;
    // Just the levels are copied in; the rest of start keeps its defaults.
    start.levels = levels;
    QVector<QLabel*> labels;
    // The rows begin at grid row 2, below the type menu in row 0 and the graph in row 1. The
    // slider's index is passed on in valueChanged: 0 for min, 1 for mid, 2 for max.
    const QVector<KvFloatSlider*> sliders = builder.addSliderRows(
        grid, 2, start, [this](int i, float value) { emit valueChanged(i, value); }, &labels);
    // Relies on the builder returning at least three rows, ordered min, mid, max, because
    // showValues and showSettings address the sliders by these positions.
    for (int i = 0; i < 3; ++i) {
        labels[i]->setWhatsThis(slidersWhatsThis);
        m_sliders[i] = sliders[i];
        m_sliders[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_sliders[i]->setWhatsThis(slidersWhatsThis);
    }

    layout->addWidget(box);

    m_range = builder.makeChoiceBox(
        "outputRange", Qt::Horizontal, this,
        {tr("<b>Source Range:</b><br>Min and Max go to the lowest and highest values the image "
            "holds, so an image that reaches neither black nor white is drawn toward the "
            "middle even at the default settings."),
         tr("<b>Full Range:</b><br>Min and Max go to black and white: at the default settings "
            "the image is unchanged.")});
    m_range->setObjectName(QStringLiteral("KvLevelsRangeGB"));
    m_range->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Selected before the connection is made, so the starting choice cannot be reported as a
    // user's choice.
    m_range->selectId(levels.outputRange);
    connect(m_range->group(), &QButtonGroup::idClicked, this, &KvLevelsPanel::rangeChosen);
    layout->addWidget(m_range);
    // The expanding spacer takes up the spare height, which keeps the controls together at the
    // top.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

// The name is looked up in the menu by id, so type has to be one of the ids that fillMenu gave the
// entries.
void KvLevelsPanel::showType(int type)
{
    m_typeButton->setText(m_typeMenu->text(type));
}

// Updates the sliders alone; the type, range and graph stay as they are.
void KvLevelsPanel::showValues(const KvLevelSettings& levels)
{
    // Each value is read when its slider is set: a slider's report may
    // write the layer these settings belong to.
    m_sliders[0]->setValue(levels.min);
    m_sliders[1]->setValue(levels.mid);
    m_sliders[2]->setValue(levels.max);
}

QButtonGroup* KvLevelsPanel::rangeGroup() const
{
    return m_range->group();
}

void KvLevelsPanel::showRange(int outputRange)
{
    // Selecting by id from code is not a click, and rangeChosen is tied to idClicked, so showing a
    // layer's range does not report it back as a change.
    m_range->selectId(outputRange);
}

// Brings the whole page to another layer's settings. levels is a reference and a slider may report
// while it is being set, so each value is read at its own call, as in showValues.
void KvLevelsPanel::showSettings(const KvLevelSettings& levels, KvHistogramData* display)
{
    showType(levels.type);
    showRange(levels.outputRange);
    // The old histogram is dropped before the graph is pointed at the new record, so nothing of
    // the previous layer's graph is carried over.
    m_graph->clearHistogram();
    m_graph->setHistogram(display, false);
    m_sliders[0]->setValue(levels.min);
    m_sliders[2]->setValue(levels.max);
    // The mid-point is set last, when both ends already hold the new layer's values.
    m_sliders[1]->setValue(levels.mid);
    m_graph->update();
}
