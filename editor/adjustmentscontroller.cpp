// KvAdjustmentsController: the adjustment pages' reports written into the
// active layer, and the resets.
#include "editor/adjustmentscontroller.h"

#include "editing/adjustments.h"
#include "editing/editlayer.h"
#include "editor/adjustpage.h"
#include "editor/brightnesspanel.h"
#include "editor/colorpanel.h"
#include "editor/editorsession.h"
#include "editor/filterlistview.h"
#include "editor/filterspanel.h"
#include "editor/levelspanel.h"
#include "editor/orientationpanel.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvextendedtabwidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMessageBox>
#include <QTreeWidgetItem>

KvAdjustmentsController::KvAdjustmentsController(KvEditorSession& session) : m_session(session)
{
    connect(&session, &KvEditorSession::settingsReplaced, this,
            [this] { syncControls(m_session.activeEditLayer()); });
    connect(&session, &KvEditorSession::levelsReplaced, this,
            &KvAdjustmentsController::syncLevelsControls);
}

KvExtendedTabWidget* KvAdjustmentsController::buildTabs(QWidget* parent)
{
    m_tabs = new KvExtendedTabWidget(parent, true);
    m_tabs->setFixedWidth(400);
    // One tab per adjustment, in the registry's order, which resetCurrentTab()
    // reads back by index.
    for (const KvAdjustment* adjustment : adjustments()) {
        if (adjustment->hasTab)
            m_tabs->addTab(buildPage(*adjustment, m_tabs), QString::fromLatin1(adjustment->title));
    }
    return m_tabs;
}

// The adjustments with a panel of their own; any other gets the page its
// descriptor makes.
QWidget* KvAdjustmentsController::buildPage(const KvAdjustment& adjustment, QWidget* parent)
{
    using Builder = QWidget* (KvAdjustmentsController::*)(QWidget*);
    static const struct
    {
        const char* id;
        Builder build;
    } panels[] = {{"color", &KvAdjustmentsController::buildColorTab},
                  {"brightness", &KvAdjustmentsController::buildBrightnessTab},
                  {"filters", &KvAdjustmentsController::buildFiltersTab},
                  {"levels", &KvAdjustmentsController::buildLevelsTab},
                  {"orientation", &KvAdjustmentsController::buildOrientationTab}};
    for (const auto& panel : panels) {
        if (qstrcmp(panel.id, adjustment.id) == 0)
            return (this->*panel.build)(parent);
    }
    auto* page = new KvAdjustPage(adjustment.id, parent);
    connect(page, &KvAdjustPage::valueChanged, this, [this, page](int index, float value) {
        int part = 0;
        const KvField& field = page->numberField(index, part);
        m_session.activeEditLayer()->setNumber(field, part, value);
        m_session.refreshActiveLayer();
    });
    connect(page, &KvAdjustPage::choiceChanged, this, [this, page](int index, int id) {
        m_session.activeEditLayer()->setChoice(page->choiceField(index), id);
        m_session.refreshActiveLayer();
    });
    m_pages.append(page);
    return page;
}

// --- Color and Brightness ---

QWidget* KvAdjustmentsController::buildColorTab(QWidget* parent)
{
    m_color = new KvColorPanel(parent);
    connect(m_color, &KvColorPanel::typeChosen, this, &KvAdjustmentsController::setColorType);
    connect(m_color, &KvColorPanel::valueChanged, this,
            &KvAdjustmentsController::setColorComponent);
    // Labels follow the layer's colour type ("Red", "Green", "Blue" for a new editor).
    setColorType(m_session.activeEditLayer()->colorType());
    return m_color;
}

QWidget* KvAdjustmentsController::buildBrightnessTab(QWidget* parent)
{
    m_brightness = new KvBrightnessPanel(parent);
    connect(m_brightness, &KvBrightnessPanel::valueChanged, this,
            &KvAdjustmentsController::setBrightComponent);
    return m_brightness;
}

void KvAdjustmentsController::setColorType(int type)
{
    if (type != ColorHsv)
        type = ColorRgb;
    if (m_color)
        m_color->showTypeLabels(type);

    KvEditLayer* layer = m_session.activeEditLayer();
    // A new colour space starts neutral; the same one keeps its factors.
    const KvVec3 values = layer->colorType() == type ? layer->colorValues()
                                                     : KvVec3(1.0f, 1.0f, 1.0f);
    {
        const KvUpdateSuppressor suppress(m_session.state);
        layer->setColorType(type);
        layer->setColorValues(values[0], values[1], values[2]);
        if (m_color)
            m_color->showValues(values);
    }
    m_session.refreshActiveLayer();
}

void KvAdjustmentsController::setColorComponent(int index, float value)
{
    KvEditLayer* layer = m_session.activeEditLayer();
    KvVec3 values = layer->colorValues();
    values[index] = value;
    layer->setColorValues(values[0], values[1], values[2]);
    m_session.refreshActiveLayer();
}

void KvAdjustmentsController::setBrightComponent(int index, float value)
{
    KvEditLayer* layer = m_session.activeEditLayer();
    KvVec3 values = layer->brightValues();
    values[index] = value;
    layer->setBrightValues(values[0], values[1], values[2]);
    m_session.refreshActiveLayer();
}

// --- Levels ---

namespace {

const KvField& levelsRangeField()
{
    for (const KvField& f : adjustmentById("levels")->fields) {
        if (qstrcmp(f.key, "outputRange") == 0)
            return f;
    }
    Q_UNREACHABLE();
}

} // namespace

QWidget* KvAdjustmentsController::buildLevelsTab(QWidget* parent)
{
    const KvEditLayer* layer = m_session.activeEditLayer();
    auto* panel = new KvLevelsPanel(parent, layer->settings().levels, layer->displayHistogram());
    connect(panel, &KvLevelsPanel::typeChosen, this, &KvAdjustmentsController::setLevelType);
    connect(panel, &KvLevelsPanel::valueChanged, this, &KvAdjustmentsController::setLevelValue);
    connect(panel, &KvLevelsPanel::rangeChosen, this, &KvAdjustmentsController::setLevelRange);
    // Before the panel is the editor's: the first type reaches the layer alone.
    setLevelType(KvLevelSettings().type);
    m_levels = panel;
    return panel;
}

void KvAdjustmentsController::setLevelType(int type)
{
    if (m_levels) {
        const KvUpdateSuppressor suppress(m_session.state);
        m_levels->showType(type);
    }
    KvEditLayer* layer = m_session.activeEditLayer();
    // A new measure starts from neutral levels and its own histogram; the
    // output range stays as chosen.
    if (type != layer->levelType()) {
        const int range = layer->settings().levels.outputRange;
        layer->resetLevels();
        layer->setLevelType(type);
        layer->setChoice(levelsRangeField(), range);
        layer->computeHistograms();
    }
    syncLevelsControls();
    m_session.refreshActiveLayer();
}

void KvAdjustmentsController::setLevelValue(int index, float value)
{
    KvEditLayer* layer = m_session.activeEditLayer();
    if (index == 0)
        layer->setLevelMin(value);
    else if (index == 1)
        layer->setLevelMidpoint(value);
    else
        layer->setLevelMax(value);
    syncLevelsControls();
    m_session.refreshActiveLayer();
}

void KvAdjustmentsController::setLevelRange(int outputRange)
{
    m_session.activeEditLayer()->setChoice(levelsRangeField(), outputRange);
    syncLevelsControls();
    m_session.refreshActiveLayer();
}

void KvAdjustmentsController::syncLevelsControls()
{
    if (!m_levels)
        return;
    const KvEditLayer* layer = m_session.activeEditLayer();
    const KvUpdateSuppressor suppress(m_session.state);
    m_levels->showSettings(layer->settings().levels, layer->displayHistogram());
}

// --- Orientation ---

QWidget* KvAdjustmentsController::buildOrientationTab(QWidget* parent)
{
    m_orientation = new KvOrientationPanel(parent);
    connect(m_orientation, &KvOrientationPanel::flipChosen, this,
            &KvAdjustmentsController::setFlip);
    connect(m_orientation, &KvOrientationPanel::rotationChosen, this,
            &KvAdjustmentsController::setRotation);
    const KvOrientationSettings defaults;
    setFlip(defaults.flipDir);
    setRotation(defaults.rotStep);
    return m_orientation;
}

void KvAdjustmentsController::setFlip(int id)
{
    m_session.activeEditLayer()->setFlipDir(id);
    m_session.refreshActiveLayer();
}

void KvAdjustmentsController::setRotation(int id)
{
    m_session.activeEditLayer()->setRotStep(id);
    m_session.refreshActiveLayer();
}

// --- Filters: each layer index has filter objects of its own, so a
// position picks that layer's filter ---

QWidget* KvAdjustmentsController::buildFiltersTab(QWidget* parent)
{
    // Both lists hold the same filters in the same order: the names come from index 0's.
    QStringList names;
    for (const auto& filter : m_session.filterList0)
        names << filter->getName();
    m_filters = new KvFiltersPanel(parent, names);
    connect(m_filters, &KvFiltersPanel::filterChosen, this, &KvAdjustmentsController::chooseFilter);
    return m_filters;
}

void KvAdjustmentsController::chooseFilter(QTreeWidgetItem* item)
{
    const int pos = item ? item->text(1).toInt(nullptr, 10) : -1;
    if (m_filters)
        m_filters->setOptionsPanel(nullptr);
    KvImageFilter* filter = filterAt(pos);
    m_session.activeEditLayer()->setFilter(filter, pos);
    // Clearing the choice: the caller refreshes on its own.
    if (!filter)
        return;
    // A convolution filter reports its options while its panel is built,
    // which recomputes the layer already (filterOptionsChanged).
    if (m_filters)
        m_filters->setOptionsPanel(filter->getOptionsWidget(m_filters));
    m_session.refreshActiveLayer();
}

void KvAdjustmentsController::filterOptionsChanged()
{
    // Whichever filter spoke, the active layer is the one shown with options.
    m_session.activeEditLayer()->reapplyAdjustments();
    // As any other setting: a hidden Compare page is drawn when it shows.
    m_session.refreshActiveLayer();
}

void KvAdjustmentsController::explainFilterApply()
{
    QMessageBox::information(
        kvApp ? kvApp->getDialogParent() : nullptr, QStringLiteral("Image Filters"),
        QStringLiteral("Filters are currently under development, and are not yet activated."),
        QMessageBox::Ok);
}

KvImageFilter* KvAdjustmentsController::filterAt(int pos)
{
    return filterAtPosition(m_session.activeFilterList(), pos);
}

QTreeWidgetItem* KvAdjustmentsController::itemAtPosition(int pos) const
{
    return m_filters ? m_filters->itemAtPosition(pos) : nullptr;
}

void KvAdjustmentsController::clearFilterChoice()
{
    if (m_filters)
        m_filters->listView()->clearSelection();
    chooseFilter(nullptr);
}

void KvAdjustmentsController::syncFilterControls(KvEditLayer* layer)
{
    if (!m_filters)
        return;
    const int pos = layer ? layer->filterPos() : -1;
    // Selecting anew makes the list report the item, which attaches the
    // active index's own filter and rebuilds its panel.
    m_filters->showFilterPos(pos >= 0 && filterAt(pos) ? pos : -1);
}

// --- Resets and the controls brought in line with a layer ---

void KvAdjustmentsController::resetCurrentTab()
{
    KvEditLayer* layer = m_session.activeEditLayer();
    if (const KvAdjustment* adjustment = adjustmentAt(m_tabs ? m_tabs->currentIndex() : -1)) {
        layer->resetAdjustment(*adjustment);
        if (adjustment == adjustmentById("filters"))
            clearFilterChoice();
        if (adjustment == adjustmentById("levels")) {
            // A stored type that differs makes setLevelType recompute the
            // histogram even when the type already was Value.
            layer->setLevelType(-layer->levelType());
            setLevelType(KvLevelSettings().type);
        }
    }
    syncControls(m_session.activeEditLayer());
    m_session.refreshActiveLayer();
}

void KvAdjustmentsController::resetAll()
{
    KvEditLayer* layer = m_session.activeEditLayer();
    const bool typeChanged = layer->levelType() != KvLevelSettings().type;
    layer->resetSettings();
    // The sync below finds Value already stored and so would leave the
    // histograms of the old type in place under the Value label.
    if (typeChanged)
        layer->computeHistograms();
    clearFilterChoice();
    syncControls(m_session.activeEditLayer());
    m_session.refreshActiveLayer();
}

void KvAdjustmentsController::syncControls(KvEditLayer* layer)
{
    if (!layer)
        return;
    const KvUpdateSuppressor suppress(m_session.state);
    if (m_levels)
        m_levels->showValues(layer->settings().levels);
    setLevelType(layer->levelType());

    if (m_color) {
        if (QAbstractButton* button = m_color->typeGroup()->button(layer->colorType()))
            button->setChecked(true);
    }
    setColorType(layer->colorType());
    if (m_color)
        m_color->showValues(layer->colorValues());
    if (m_brightness)
        m_brightness->showSettings(layer->settings().bright);

    if (m_orientation)
        m_orientation->showSettings(layer->settings().orientation);
    for (KvAdjustPage* page : m_pages)
        page->showSettings(layer->settings());
    syncFilterControls(layer);
}
