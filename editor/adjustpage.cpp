// Layout pieces the adjustment pages share, and the page builder.
#include "editor/adjustpage.h"

#include "editing/adjustments.h"
#include "editing/layersettings.h"
#include "editor/idmenu.h"
#include "editor/radiogroupbox.h"
#include "editor/settingslider.h"
#include "kvcore/kvfloatslider.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstring>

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
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

QString adjustmentsWhatsThis()
{
    return QCoreApplication::translate(
        "KvEditTextureDlg",
        "<b>Adjustments:</b><br>Drag the sliders to make adjustments to the settings.<br>");
}

KvAdjustPageBuilder::KvAdjustPageBuilder(const char* id) : m_adjustment(*adjustmentById(id)) { }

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
        if (f.kind == KvFieldKind::Choice)
            continue;
        for (int i = 0; i < f.count(); ++i) {
            const int index = sliders.size();
            auto* slider = createSettingSlider(grid->parentWidget(), f.range,
                                               f.numberAt(settings, i));
            const char* text = f.partLabels ? f.partLabels[i] : f.label;
            QLabel* label = addSliderRow(grid, firstRow + index, QString::fromLatin1(text), slider);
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
