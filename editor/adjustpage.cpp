// Layout pieces the adjustment pages share, and the page builder.
#include "editor/adjustpage.h"

#include "editing/adjustments.h"
#include "editing/layersettings.h"
#include "editor/idmenu.h"
#include "editor/radiogroupbox.h"
#include "editor/settingslider.h"
#include "kvcore/kvfloatslider.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstring>

// Turns an adjustment's field table into Qt controls and maps those controls back to fields. The
// builder looks the adjustment up by id and makes sliders from its number fields and radio boxes
// from its choice fields. The page runs the builder over every field at construction, then reports
// edits as signals that carry a running index rather than a field. A receiver passes that index to
// the page's lookup methods to find the field, so construction and lookup have to walk the fields
// in the same order with the same filters.
QVBoxLayout* makePageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    return layout;
}

QLabel* addSliderRow(QGridLayout* grid, int row, const QString& text, KvFloatSlider* slider)
{
    auto* label = new QLabel(text, grid->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(slider, row, 1);
    return label;
}

void addPageSpacer(QVBoxLayout* layout)
{
    // The item has no size of its own but expands both ways, so it takes the leftover height and
    // keeps the boxes above it at the top.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

QString adjustmentsWhatsThis()
{
    return QCoreApplication::translate(
        "KvEditTextureDlg",
        "<b>Adjustments:</b><br>Drag the sliders to make adjustments to the settings.<br>");
}

// The lookup result is dereferenced at once, so id must name a registered adjustment. Only a
// reference is kept, so the descriptor has to outlive the builder.
KvAdjustPageBuilder::KvAdjustPageBuilder(const char* id) : m_adjustment(*adjustmentById(id)) { }

// Keys are compared by their text, not by pointer. An unknown key stops a debug build at the
// assertion; with assertions compiled out, the first field is returned.
const KvField& KvAdjustPageBuilder::field(const char* key) const
{
    for (const KvField& f : m_adjustment.fields) {
        if (std::strcmp(f.key, key) == 0)
            return f;
    }
    Q_ASSERT_X(false, "KvAdjustPageBuilder", key);
    return *m_adjustment.fields.begin();
}

QVector<KvFloatSlider*>
KvAdjustPageBuilder::addSliderRows(QGridLayout* grid, int firstRow, const KvLayerSettings& settings,
                                   const std::function<void(int, float)>& changed,
                                   QVector<QLabel*>* labels) const
{
    QVector<KvFloatSlider*> sliders;
    for (const KvField& f : m_adjustment.fields) {
        if (!f.isNumber())
            continue;
        for (int i = 0; i < f.count(); ++i) {
            // Read before the slider is appended, so the number runs on across fields: a Triple
            // followed by a single number gives 0, 1, 2 and then 3.
            const int index = sliders.size();
            auto* slider = createSettingSlider(grid->parentWidget(), f.range,
                                               f.numberAt(settings, i));
            const char* text = f.partLabels ? f.partLabels[i] : f.label;
            QLabel* label = addSliderRow(grid, firstRow + index, QString::fromLatin1(text), slider);
            // Connected after the slider has its starting value, so building a row calls nothing.
            // The callback is captured by copy because it outlives this call.
            QObject::connect(slider, &KvFloatSlider::valueChanged, slider,
                             [changed, index](float value) { changed(index, value); });
            sliders << slider;
            if (labels)
                *labels << label;
        }
    }
    return sliders;
}

KvRadioGroupBox* KvAdjustPageBuilder::makeChoiceBox(const char* key, Qt::Orientation orientation,
                                                    QWidget* parent,
                                                    const QStringList& whatsThis) const
{
    const KvField& f = field(key);
    auto* box = new KvRadioGroupBox(QString::fromLatin1(f.label), orientation, parent);
    int index = 0;
    for (const KvChoice& choice : *f.choices) {
        // Help is matched by position; entries beyond the end of a shorter list get none.
        box->addButton(QString::fromLatin1(choice.menuText), choice.id,
                       index < whatsThis.size() ? whatsThis[index] : QString());
        ++index;
    }
    box->selectId(f.choiceOf(KvLayerSettings()));
    return box;
}

void KvAdjustPageBuilder::fillMenu(const char* key, KvIdMenu* menu) const
{
    menu->insertChoices(*field(key).choices);
}

KvAdjustPage::KvAdjustPage(const char* id, QWidget* parent)
    : QWidget(parent), m_adjustment(*adjustmentById(id))
{
    setObjectName(QStringLiteral("Kv%1Widget")
                      .arg(QString::fromLatin1(m_adjustment.title).remove(QLatin1Char(' '))));
    QVBoxLayout* layout = makePageLayout(this);
    const KvAdjustPageBuilder builder(id);
    for (const KvField& f : m_adjustment.fields) {
        if (f.kind != KvFieldKind::Choice || !f.choices)
            continue;
        KvRadioGroupBox* box = builder.makeChoiceBox(f.key, Qt::Horizontal, this);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Counts only the choice fields that have a table, the same test choiceField() applies.
        const int index = m_groups.size();
        // idClicked answers user clicks only, so the setChecked() in showSettings() does not come
        // back as choiceChanged.
        connect(box->group(), &QButtonGroup::idClicked, this,
                [this, index](int choice) { emit choiceChanged(index, choice); });
        m_groups << box->group();
        layout->addWidget(box);
    }
    auto* box = new QGroupBox(QStringLiteral("Adjustments"), this);
    box->setWhatsThis(adjustmentsWhatsThis());
    auto* grid = new QGridLayout(box);
    m_sliders = builder.addSliderRows(grid, 0, KvLayerSettings(),
                                      [this](int i, float value) { emit valueChanged(i, value); });
    // The box is already a child of the page, so an empty one is deleted rather than just left out
    // of the layout.
    if (m_sliders.isEmpty())
        delete box;
    else
        layout->addWidget(box);
    addPageSpacer(layout);
}

void KvAdjustPage::showSettings(const KvLayerSettings& settings)
{
    for (int i = 0; i < m_groups.size(); ++i) {
        // An id without a button leaves the group's current selection as it is.
        if (QAbstractButton* button = m_groups[i]->button(choiceField(i).choiceOf(settings)))
            button->setChecked(true);
    }
    for (int i = 0; i < m_sliders.size(); ++i) {
        int part = 0;
        const KvField& f = numberField(i, part);
        m_sliders[i]->setValue(f.numberAt(settings, part));
    }
}

const KvField& KvAdjustPage::numberField(int index, int& part) const
{
    for (const KvField& f : m_adjustment.fields) {
        if (!f.isNumber())
            continue;
        if (index < f.count()) {
            part = index;
            return f;
        }
        // Skips the parts of this field. With a Triple, a single number and another Triple, index
        // 4 becomes 1, then 0, which is part 0 of the last field.
        index -= f.count();
    }
    Q_ASSERT_X(false, "KvAdjustPage", "no such number");
    return *m_adjustment.fields.begin();
}

const KvField& KvAdjustPage::choiceField(int index) const
{
    for (const KvField& f : m_adjustment.fields) {
        // The decrement comes last in the condition, so fields that fail the first two tests do
        // not use up the index.
        if (f.kind == KvFieldKind::Choice && f.choices && index-- == 0)
            return f;
    }
    Q_ASSERT_X(false, "KvAdjustPage", "no such choice");
    return *m_adjustment.fields.begin();
}
