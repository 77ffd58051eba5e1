// Every entry of every choice table, through the editor and through kvedit:
// the editor's control shows the entry's text for its id, in table order,
// and choosing it there gives the same result words as kvedit given the
// entry's command-line name.
#include "editing/adjustmentoptions.h"
#include "editing/adjustments.h"
#include "editing/editorstate.h"
#include "editing/lookpreset.h"
#include "editor/adjustpage.h"
#include "tests/common/editoraccess.h"
#include "tests/common/imagewords.h"
#include "tests/common/kvtestfixture.h"

#include <QAbstractButton>
#include <QTreeWidgetItem>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// Checks that a choice means the same in the editor and in a kvedit process. The data function
// makes one row per table entry, holding the table's name and the entry's position; the test
// function finds the table by that name, picks the entry in a fresh editor, builds the matching
// kvedit arguments and compares the two results pixel by pixel. Both sides start from the same two
// images, made once in initTestCase and saved as PNG for kvedit.
QString kveditPath()
{
    const QString dir = qEnvironmentVariable("KV_BIN_DIR");
    return dir.isEmpty() ? QStringLiteral(KVEDIT_PATH) : dir + QStringLiteral("/kvedit");
}

// Repeatable opaque noise: the same size and seed give the same image on each run, as unsigned
// overflow simply wraps.
QImage noise(int w, int h, quint32 seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The shift drops the low bits of the sequence, which repeat soonest (the lowest just
            // alternates), and leaves 24 bits of colour under a full alpha.
            image.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    }
    return image;
}

// Goes through pixel() rather than scan lines, so images of different formats yield comparable
// ARGB words and row padding stays out. The size is not part of the result: 9x7 and 7x9 both give
// 63 words.
std::vector<QRgb> words(const QImage& image)
{
    std::vector<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.push_back(image.pixel(x, y));
    return out;
}

// Keeps the table's order, because the callers compare the list with a control's ids and a
// reordered control has to fail.
QList<int> tableIds(KvChoiceTable table)
{
    QList<int> ids;
    for (const KvChoice& c : table)
        ids << c.id;
    return ids;
}

// The ids and texts of a button group, in the order its buttons were added.
QList<int> groupIds(QButtonGroup* group)
{
    QList<int> ids;
    for (QAbstractButton* b : group->buttons())
        ids << group->id(b);
    return ids;
}

// The filters' names as a table, in list order.
using FilterChoices = KvChoice[std::size(kFilterRows)];
const FilterChoices& filterChoices()
{
    // Static because a reference to it is returned; a local array would be gone by the time the
    // caller reads it.
    static FilterChoices choices = {};
    for (std::size_t i = 0; i < std::size(kFilterRows); ++i)
        choices[i] = kFilterRows[i].choice;
    return choices;
}

// A table by the name its rows carry: "<adjustment>.<field>" for every
// choice field of the registry, else one of the tables below.
std::optional<KvChoiceTable> tableNamed(const QString& name)
{
    // The registry is searched first. An adjustment "levels" with a field "type" answers to
    // "levels.type"; a field without choices is passed over.
    for (const KvAdjustment* adj : adjustments()) {
        for (const KvField& f : adj->fields) {
            if (f.choices && name == QLatin1String(adj->id) + '.' + QLatin1String(f.key))
                return f.choices;
        }
    }
    // These names must match the ones sameIdSameResult_data() appends by hand; a name in neither
    // place ends in nullopt.
    const std::pair<const char*, KvChoiceTable> others[] = {
        {"filters.name", filterChoices()},
        {"filters.strength", kStrengthChoices},
        {"filters.grayMode", kGrayModeChoices},
        {"blend.type", kBlendTypeChoices},
        {"blend.alignH", kBlendAlignHChoices},
        {"blend.alignV", kBlendAlignVChoices},
        {"active", kLayerChoices},
    };
    for (const auto& [n, table] : others) {
        if (name == QLatin1String(n))
            return table;
    }
    return std::nullopt;
}

} // namespace

class TestChoiceTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameIdSameResult_data();
    void sameIdSameResult();

private:
    // Removed together with the test object, so the PNG files stay available to all rows.
    QTemporaryDir m_dir;
    QString m_primary;
    QString m_secondary;
    QImage m_primaryImage;
    QImage m_secondaryImage;
};

// PNG is lossless, so kvedit loads the same pixels that the editor is given in memory. The two
// sizes are unequal, 9x7 and 5x4.
void TestChoiceTables::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_primaryImage = noise(9, 7, 21);
    m_secondaryImage = noise(5, 4, 5);
    m_primary = m_dir.filePath(QStringLiteral("primary.png"));
    m_secondary = m_dir.filePath(QStringLiteral("secondary.png"));
    QVERIFY(m_primaryImage.save(m_primary));
    QVERIFY(m_secondaryImage.save(m_secondary));
}

void TestChoiceTables::sameIdSameResult_data()
{
    QTest::addColumn<QString>("table");
    // The entry's position in its table, not its id; the test function indexes the table with it.
    QTest::addColumn<int>("index");

    QStringList names;
    for (const KvAdjustment* adj : adjustments()) {
        for (const KvField& f : adj->fields) {
            if (f.choices)
                names << QLatin1String(adj->id) + '.' + QLatin1String(f.key);
        }
    }
    names << "filters.name"
          << "filters.strength"
          << "filters.grayMode"
          << "blend.type"
          << "blend.alignH"
          << "blend.alignV"
          << "active";
    for (const QString& name : names) {
        int index = 0;
        // Dereferenced without a check: a name comes either from the same registry walk that
        // tableNamed() does or from the list above, whose seven names it knows.
        const KvChoiceTable table = *tableNamed(name);
        for (const KvChoice& c : table) {
            QTest::addRow("%s %s", qPrintable(name), c.cliName) << name << index;
            ++index;
        }
    }
}

// The table's name picks one branch below. A branch selects the entry in the editor and appends
// the options that ask kvedit for the same thing; the common end then renders on both sides and
// compares.
void TestChoiceTables::sameIdSameResult()
{
    QFETCH(QString, table);
    QFETCH(int, index);

    KvTestApp host;
    auto editor = std::make_unique<KvEditTextureDlg>(host.mainWindow(), -1);
    KvEditTextureDlgTest a(*editor);
    a.loadLayer(0, m_primaryImage);
    a.loadLayer(1, m_secondaryImage);

    const auto name = [](const KvChoice& c) { return QString::fromLatin1(c.cliName); };
    // The QCOMPARE macros return from the lambda alone, so after a failure here the failure is
    // recorded but the calling test function carries on.
    const auto checkMenu = [](KvIdMenu* menu, KvChoiceTable table, const KvChoice& c) {
        QCOMPARE(menu->ids(), tableIds(table));
        QCOMPARE(menu->text(c.id), QString::fromLatin1(c.menuText));
        menu->actionForId(c.id)->trigger();
    };
    const auto checkGroup = [](QButtonGroup* group, KvChoiceTable table, const KvChoice& c) {
        QCOMPARE(groupIds(group), tableIds(table));
        QVERIFY(group->button(c.id));
        QCOMPARE(group->button(c.id)->text(), QString::fromLatin1(c.menuText));
        // click() emits the signals a user's click would; setChecked() would not emit clicked().
        group->button(c.id)->click();
    };
    // Takes a position in the filter list. Callers pass a filter's id, which works as long as ids
    // and positions agree; the text check in the filters.name branch fails when they do not.
    const auto chooseFilter = [&](int pos) {
        QTreeWidgetItem* item = a.filterItem(pos);
        QVERIFY(item);
        a.filterListView()->setSelected(item, true);
        // Invert Colors is the one filter allowed to show no options; for the others, missing
        // options mean that the selection did not take effect.
        QVERIFY(a.filterOptions() || pos == KvFilterInvertColors);
    };
    // Looks the group up anew on each call, since the options belong to the filter chosen last;
    // call it after chooseFilter().
    const auto optionsGroup = [&]() {
        return a.filterOptions() ? a.filterOptions()->findChild<QButtonGroup*>() : nullptr;
    };

    // The registry's choices: the editor's control for each, and what it
    // needs besides for the choice to show (a type reads the values).
    const std::map<QString, std::function<void(KvChoiceTable, const KvChoice&)>> controls = {
        {"color.type",
         [&](KvChoiceTable t, const KvChoice& c) {
             checkGroup(a.colorTypeGroup(), t, c);
             editor->slotColorChange1(0.5f);
             editor->slotColorChange2(1.5f);
         }},
        {"levels.type",
         [&](KvChoiceTable t, const KvChoice& c) {
             checkMenu(a.levelTypeMenu(), t, c);
             editor->levelMinChanged(0.2f);
             editor->levelMidpointChanged(0.3f);
         }},
        {"levels.outputRange",
         [&](KvChoiceTable t, const KvChoice& c) {
             checkGroup(a.levelRangeGroup(), t, c);
             editor->levelMinChanged(0.2f);
         }},
        {"orientation.flip",
         [&](KvChoiceTable t, const KvChoice& c) { checkGroup(a.flipGroup(), t, c); }},
        {"orientation.rotate",
         [&](KvChoiceTable t, const KvChoice& c) { checkGroup(a.rotateGroup(), t, c); }},
    };

    const KvChoiceTable choices = *tableNamed(table);
    const KvChoice& c = choices.begin()[index];
    // The editor has both layers loaded in each row, while kvedit gets --secondary only from the
    // blend and active branches.
    QStringList args{"--primary", m_primary};
    if (table == QLatin1String("filters.name")) {
        chooseFilter(c.id);
        QCOMPARE(a.filterItem(c.id)->text(0).trimmed(), QString::fromLatin1(c.menuText));
        args << "--filter" << name(c);
    } else if (table == QLatin1String("filters.strength")
               || table == QLatin1String("filters.grayMode")) {
        // The two tables live in the options of different filters: gray modes under Convert to
        // Gray, strengths under Sharpen. kvedit takes the entry after a colon, as in "sharpen:"
        // plus its name.
        const bool gray = table.endsWith(QLatin1String("grayMode"));
        chooseFilter(gray ? KvFilterConvertToGray : KvFilterSharpen);
        QButtonGroup* group = optionsGroup();
        QVERIFY(group);
        QVERIFY(group->button(c.id));
        QCOMPARE(group->button(c.id)->text(), QString::fromLatin1(c.menuText));
        group->button(c.id)->click();
        args << "--filter"
             << (gray ? QStringLiteral("gray:") : QStringLiteral("sharpen:")) + name(c);
    } else if (table == QLatin1String("blend.type")) {
        // Must equal the value given to --strength below, or the two results differ for a reason
        // other than the blend type.
        editor->blendStrengthChanged(0.7f);
        checkMenu(a.blendTypeMenu(), choices, c);
        args << "--secondary" << m_secondary << "--strength"
             << "0.7"
             << "--blend" << name(c);
    } else if (table.startsWith(QLatin1String("blend.align"))) {
        const bool h = table.endsWith(QLatin1Char('H'));
        // Alignment rows blend with Add on both sides, so the alignment is the only thing that
        // varies between them.
        a.blendTypeMenu()->actionForId(BlendAdd)->trigger();
        editor->blendStrengthChanged(0.7f);
        checkMenu(h ? a.blendAlignHMenu() : a.blendAlignVMenu(), choices, c);
        args << "--secondary" << m_secondary << "--blend"
             << "add"
             << "--strength"
             << "0.7" << (h ? "--align-h" : "--align-v") << name(c);
    } else if (table == QLatin1String("active")) {
        QCOMPARE(a.imageSourceGroup()->button(c.id)->text(), QString::fromLatin1(c.menuText));
        a.imageSourceGroup()->button(c.id)->click();
        // Only a changed setting rebuilds the result.
        editor->slotFlipDirChanged(FlipVertical);
        // The place of --flip decides which layer it changes: before --secondary it acts on the
        // primary image, after it on the secondary. The editor flips whichever layer was just made
        // active.
        if (c.id == PrimaryLayer)
            args << "--flip"
                 << "vertical"
                 << "--secondary" << m_secondary;
        else
            args << "--secondary" << m_secondary << "--flip"
                 << "vertical";
        args << "--active" << name(c);
    } else {
        const auto control = controls.find(table);
        if (control != controls.end()) {
            control->second(choices, c);
        } else {
            // An adjustment without a panel of its own has the page its
            // descriptor makes.
            const QString id = table.section(QLatin1Char('.'), 0, 0);
            KvAdjustPage* page = nullptr;
            for (KvAdjustPage* p : editor->findChildren<KvAdjustPage*>()) {
                if (id == QLatin1String(p->adjustment().id))
                    page = p;
            }
            // A choice field new to the registry, with neither an entry in controls nor a page,
            // fails here instead of going untested.
            if (!page)
                QFAIL(qPrintable(QStringLiteral("no editor control is known for %1").arg(table)));
            // Steps through the page's groups until one's field gives the table's name. The null
            // test comes first, so choiceField() is not asked about a group past the last; running
            // out leaves null for the check below.
            int group = 0;
            while (page->choiceGroup(group)
                   && table != id + '.' + QLatin1String(page->choiceField(group).key))
                ++group;
            QVERIFY(page->choiceGroup(group));
            checkGroup(page->choiceGroup(group), choices, c);
        }
        // kvedit is given the options the layer's settings make.
        KvLookLayer layer;
        // Read back from the editor, so the entry's command-line name reaches kvedit through
        // adjustmentArguments() rather than being written here.
        layer.settings = a.primary().settings();
        args << adjustmentArguments(layer);
    }
    a.refreshActiveLayer();
    const QImage shown = *a.state().resultImage;
    QVERIFY(!shown.isNull());

    const QString out = m_dir.filePath(QStringLiteral("out.png"));
    args << "--output" << out;
    QProcess process;
    process.start(kveditPath(), args);
    // Also false when the program could not be started, so a wrong path fails here.
    QVERIFY(process.waitForFinished(60000));
    // Checked before the output is read: out.png is shared by all rows, and after a failed run it
    // could still hold an earlier row's image.
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    COMPARE_WORDS(words(QImage(out)), words(shown));
}

QTEST_MAIN(TestChoiceTables)
#include "tst_choicetables.moc"
