// Layout pieces the adjustment pages share, and the builder that makes a
// page's controls from its adjustment's descriptor.
#pragma once

#include <QStringList>
#include <QVector>
#include <Qt>

#include <functional>

class KvFloatSlider;
class KvIdMenu;
class KvRadioGroupBox;
class QGridLayout;
class QLabel;
class QString;
class QVBoxLayout;
class QWidget;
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
