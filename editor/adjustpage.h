// Layout pieces the adjustment pages share, and the builder that makes a
// page's controls from its adjustment's descriptor.
#pragma once

#include <QStringList>
#include <QVector>
#include <QWidget>
#include <Qt>

#include <functional>

class KvFloatSlider;
class KvIdMenu;
class KvRadioGroupBox;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QString;
class QVBoxLayout;
struct KvAdjustment;
struct KvField;
struct KvLayerSettings;

// A page of the adjustment tab widget: a vertical layout with margin 5 and spacing 5.
QVBoxLayout* makePageLayout(QWidget* page);
// One row of an "Adjustments" box: the label right-aligned, then its slider.
QLabel* addSliderRow(QGridLayout* grid, int row, const QString& text, KvFloatSlider* slider);
void addPageSpacer(QVBoxLayout* layout);
// "Drag the sliders to make adjustments": the help of every Adjustments box.
QString adjustmentsWhatsThis();

// The controls of one adjustment, made from its descriptor: its sliders
// and its choices. A page lays the pieces out as it shows them; a page
// that needs more (Levels and its histogram graph) places its own widgets
// between them.
class KvAdjustPageBuilder
{
public:
    // The adjustment registered under id.
    explicit KvAdjustPageBuilder(const char* id);

    // One row per number (a Triple's three), in field order, from firstRow
    // of grid: the label its field declares, then a slider over the field's
    // range at the value settings hold. changed gets the number's index and
    // the slider's value. The sliders in order; their labels into labels.
    QVector<KvFloatSlider*> addSliderRows(QGridLayout* grid, int firstRow,
                                          const KvLayerSettings& settings,
                                          const std::function<void(int, float)>& changed,
                                          QVector<QLabel*>* labels = nullptr) const;
    // The entries of the choice field key as radio buttons carrying their
    // ids, in a box titled with the field's label; the default checked.
    // whatsThis holds each entry's help, in table order.
    KvRadioGroupBox* makeChoiceBox(const char* key, Qt::Orientation orientation, QWidget* parent,
                                   const QStringList& whatsThis = QStringList()) const;
    // The entries of the choice field key as the items of menu.
    void fillMenu(const char* key, KvIdMenu* menu) const;

private:
    const KvField& field(const char* key) const;

    const KvAdjustment& m_adjustment;
};

// The page of an adjustment that has no panel of its own, made from its
// descriptor alone: a row of radio buttons per choice field, then an
// Adjustments box with a slider per number. Its object name is "Kv" and
// the adjustment's title without spaces, then "Widget".
class KvAdjustPage : public QWidget
{
    Q_OBJECT
public:
    KvAdjustPage(const char* id, QWidget* parent);

    const KvAdjustment& adjustment() const { return m_adjustment; }
    // The controls show these settings; the controls report what changes.
    void showSettings(const KvLayerSettings& settings);
    // Where a report belongs: the field and the part of it.
    const KvField& numberField(int index, int& part) const;
    const KvField& choiceField(int index) const;

    QButtonGroup* choiceGroup(int index) const { return m_groups.value(index); }
    KvFloatSlider* slider(int index) const { return m_sliders.value(index); }

signals:
    // index counts the choice fields, in field order.
    void choiceChanged(int index, int id);
    // index counts the numbers, a Triple's three in turn.
    void valueChanged(int index, float value);

private:
    const KvAdjustment& m_adjustment;
    QVector<QButtonGroup*> m_groups;
    QVector<KvFloatSlider*> m_sliders;
};
