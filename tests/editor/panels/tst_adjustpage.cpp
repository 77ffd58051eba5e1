// The page an adjustment gets from its descriptor alone: its controls
// follow the registry, and its reports written through the layer's
// field setters reach the settings.
#include "editing/adjustments.h"
#include "editing/editlayer.h"
#include "editing/layersettings.h"
#include "editor/adjustpage.h"
#include "kvcore/kvfloatslider.h"
#include "tests/editor/panels/panelsuites.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>

namespace {

class AdjustPageTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsFollowTheDescriptor()
    {
        const KvLayerSettings defaults;
        for (const KvAdjustment* adj : adjustments()) {
            if (adj->ownFormat || !adj->hasTab)
                continue; // the filter list is a page of its own, the mapping on the sources
            // The id is all the page is given, so what the checks below find on it must come from
            // the registry entry; without a parent, the page lives on the stack for one round.
            KvAdjustPage page(adj->id, nullptr);
            QCOMPARE(page.objectName(),
                     QStringLiteral("Kv%1Widget").arg(QLatin1String(adj->title)));
            QStringList labels;
            for (const QLabel* label : page.findChildren<QLabel*>())
                labels << label->text();
            // Sliders and choice groups are numbered apart, each from 0 in field order, and a
            // field with several parts takes one slider index per part. Fields of one choice and
            // then three numbers would use choiceGroup(0) and slider(0) to slider(2).
            int numbers = 0;
            int choices = 0;
            for (const KvField& f : adj->fields) {
                if (f.kind == KvFieldKind::Choice) {
                    QButtonGroup* group = page.choiceGroup(choices++);
                    QVERIFY2(group, f.key);
                    QList<int> ids;
                    for (QAbstractButton* b : group->buttons())
                        ids << group->id(b);
                    QList<int> tableIds;
                    for (const KvChoice& c : *f.choices)
                        tableIds << c.id;
                    // Comparing lists in button order checks the sequence of the choices as well
                    // as their ids.
                    QCOMPARE(ids, tableIds);
                    QVERIFY(group->button(f.choiceOf(defaults))->isChecked());
                    continue;
                }
                for (int i = 0; i < f.count(); ++i) {
                    KvFloatSlider* slider = page.slider(numbers++);
                    QVERIFY2(slider, f.key);
                    QCOMPARE(slider->getMin(), f.range.min);
                    QCOMPARE(slider->getMax(), f.range.max);
                    QCOMPARE(slider->getValue(), f.numberAt(defaults, i));
                    const char* label = f.partLabels ? f.partLabels[i] : f.label;
                    QVERIFY2(labels.contains(QLatin1String(label)), label);
                }
            }
            // Both counters now stand one past the last index used, so null here proves that the
            // page has no control beyond its fields.
            QVERIFY(!page.slider(numbers) && !page.choiceGroup(choices));
        }
    }

    void reportsReachTheLayer()
    {
        KvEditLayer layer;
        const auto wire = [&layer](KvAdjustPage& page) {
            connect(&page, &KvAdjustPage::valueChanged, [&](int index, float value) {
                int part = 0;
                // The page's flat slider index is turned back into a field and, through the
                // out-parameter, the part within it; the setter needs both.
                const KvField& f = page.numberField(index, part);
                layer.setNumber(f, part, value);
            });
            connect(&page, &KvAdjustPage::choiceChanged,
                    [&](int index, int id) { layer.setChoice(page.choiceField(index), id); });
        };
        KvAdjustPage levels("levels", nullptr);
        KvAdjustPage orientation("orientation", nullptr);
        wire(levels);
        wire(orientation);

        // The levels sliders run min, mid, max, so index 1 is the midpoint and index 2, read
        // further down, the maximum.
        levels.slider(1)->setValue(0.25f);
        levels.choiceGroup(0)->button(LevelBlue)->click();
        orientation.choiceGroup(1)->button(Rotate180)->click();
        QCOMPARE(layer.settings().levels.mid, 0.25f);
        QCOMPARE(layer.settings().levels.type, int(LevelBlue));
        QCOMPARE(layer.settings().orientation.rotStep, int(Rotate180));
        // Each of the three controls moved must report exactly once; a doubled signal would make
        // this higher.
        QCOMPARE(layer.changeCount(), 3);

        KvLayerSettings other;
        other.levels.max = 0.75f;
        other.orientation.flipDir = FlipVertical;
        // The other direction: settings that never passed through the layer are put on the
        // controls.
        levels.showSettings(other);
        orientation.showSettings(other);
        QCOMPARE(levels.slider(2)->getValue(), 0.75f);
        QVERIFY(orientation.choiceGroup(0)->button(FlipVertical)->isChecked());
    }
};

} // namespace

KV_PANEL_SUITE(AdjustPageTest)
#include "tst_adjustpage.moc"
