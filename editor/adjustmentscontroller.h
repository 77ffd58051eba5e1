// KvAdjustmentsController: the adjustment tabs (Color, Brightness, Filters,
// Levels, Orientation): user edits written into the active layer one field at
// a time, and the controls brought in line with a layer all at once.
#pragma once

#include <QObject>
#include <QVector>

class KvAdjustPage;
struct KvAdjustment;
class KvBrightnessPanel;
class KvColorPanel;
class KvEditLayer;
class KvEditorSession;
class KvExtendedTabWidget;
class KvFiltersPanel;
class KvImageFilter;
class KvLevelsPanel;
class KvOrientationPanel;
class QTreeWidgetItem;
class QWidget;

class KvAdjustmentsController : public QObject
{
    Q_OBJECT
public:
    explicit KvAdjustmentsController(KvEditorSession& session);

    // The tab widget of one page per adjustment, in the registry's order.
    KvExtendedTabWidget* buildTabs(QWidget* parent);

    void setColorType(int type);
    // Component 0, 1 or 2 of the active layer's colour or brightness values.
    void setColorComponent(int index, float value);
    void setBrightComponent(int index, float value);
    void setLevelType(int type);
    // 0 Min, 1 Mid Point, 2 Max.
    void setLevelValue(int index, float value);
    void setLevelRange(int outputRange);
    void setFlip(int id);
    void setRotation(int id);
    void chooseFilter(QTreeWidgetItem* item);
    // A filter's options changed: the active layer is the one shown with options.
    void filterOptionsChanged();
    KvImageFilter* filterAt(int pos);
    // Apply on the Filters page: the filters work as they are chosen.
    void explainFilterApply();

    // Reset Current Tab: the adjustment of the page showing back to its defaults.
    void resetCurrentTab();
    // Reset All Tabs: every adjustment of the active layer.
    void resetAll();
    // Every page shows `layer`'s settings.
    void syncControls(KvEditLayer* layer);
    void syncLevelsControls();

    KvExtendedTabWidget* tabs() const { return m_tabs; }
    KvColorPanel* colorPanel() const { return m_color; }
    KvBrightnessPanel* brightnessPanel() const { return m_brightness; }
    KvLevelsPanel* levelsPanel() const { return m_levels; }
    KvOrientationPanel* orientationPanel() const { return m_orientation; }
    KvFiltersPanel* filtersPanel() const { return m_filters; }
    QTreeWidgetItem* itemAtPosition(int pos) const;

private:
    QWidget* buildPage(const KvAdjustment& adjustment, QWidget* parent);
    QWidget* buildColorTab(QWidget* parent);
    QWidget* buildBrightnessTab(QWidget* parent);
    QWidget* buildFiltersTab(QWidget* parent);
    QWidget* buildLevelsTab(QWidget* parent);
    QWidget* buildOrientationTab(QWidget* parent);
    // Clears the filter list's selection and the active layer's filter.
    void clearFilterChoice();
    void syncFilterControls(KvEditLayer* layer);

    KvEditorSession& m_session;
    KvExtendedTabWidget* m_tabs = nullptr;
    KvColorPanel* m_color = nullptr;
    KvBrightnessPanel* m_brightness = nullptr;
    KvLevelsPanel* m_levels = nullptr;
    KvOrientationPanel* m_orientation = nullptr;
    KvFiltersPanel* m_filters = nullptr;
    // Pages made from a descriptor alone.
    QVector<KvAdjustPage*> m_pages;
};
