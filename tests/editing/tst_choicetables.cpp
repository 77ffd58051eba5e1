// Every entry of every choice table, through the editor and through kvedit:
// the editor's control shows the entry's text for its id, in table order,
// and choosing it there gives the same result words as kvedit given the
// entry's command-line name.
#include "editing/editorstate.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"
#include "filters/standardfilters.h"
#include "imaging/blend.h"
#include "imaging/coloradjust.h"
#include "imaging/levels.h"
#include "imaging/orientation.h"
#include "tests/common/editoraccess.h"
#include "tests/common/imagewords.h"
#include "tests/common/kvtestfixture.h"

#include <QAbstractButton>
#include <QTreeWidgetItem>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// KV_BIN_DIR wins over the path compiled in as KVEDIT_PATH. An unset variable and an empty one
// count alike, since qEnvironmentVariable gives an empty string for both.
QString kveditPath()
{
    const QString dir = qEnvironmentVariable("KV_BIN_DIR");
    return dir.isEmpty() ? QStringLiteral(KVEDIT_PATH) : dir + QStringLiteral("/kvedit");
}

QImage noise(int w, int h, quint32 seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The state is unsigned, so the product wraps at 32 bits; the same seed therefore
            // gives the same pixels on each run.
            seed = seed * 1664525u + 1013904223u;
            // The shift drops the low eight bits, the least random ones of such a sequence, and
            // clears the top byte, so the alpha of 0xFF goes in without touching the colour.
            image.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    }
    return image;
}

// Row by row through pixel(), which gives a QRgb whatever the image's format. A PNG read back from
// disk can thus be compared with the editor's result even when the two are stored differently.
std::vector<QRgb> words(const QImage& image)
{
    std::vector<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.push_back(image.pixel(x, y));
    return out;
}

// The table's order is kept, because the checks compare whole lists: two entries swapped in a
// control fail just as a missing one does.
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

// One value for each choice table. A new table needs a value here, a row in the array of
// sameIdSameResult_data() and a case in sameIdSameResult().
enum class Kind {
    ColorType,
    Flip,
    Rotation,
    LevelType,
    BlendType,
    AlignH,
    AlignV,
    Filter,
    Strength,
    GrayMode,
    Layer
};

} // namespace

// Lets a Kind travel in a QVariant, as addColumn and QFETCH need. The macro has to stand at global
// scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Kind)

class TestChoiceTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameIdSameResult_data();
    void sameIdSameResult();

private:
    QTemporaryDir m_dir;
    QString m_primary;
    QString m_secondary;
    // The pixels of the two PNG files, handed to the editor directly while kvedit reads the files,
    // so both routes start from the same data.
    QImage m_primaryImage;
    QImage m_secondaryImage;
};

void TestChoiceTables::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // 9 by 7 is not square, so a quarter turn changes the size. The secondary is smaller both
    // ways, which leaves an alignment room to matter.
    m_primaryImage = noise(9, 7, 21);
    m_secondaryImage = noise(5, 4, 5);
    m_primary = m_dir.filePath(QStringLiteral("primary.png"));
    m_secondary = m_dir.filePath(QStringLiteral("secondary.png"));
    QVERIFY(m_primaryImage.save(m_primary));
    QVERIFY(m_secondaryImage.save(m_secondary));
}

// One row for each entry. The index is the entry's position in its table, not its id, and the test
// uses it to fetch the entry again with begin()[index].
void TestChoiceTables::sameIdSameResult_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("index");

    const struct
    {
        Kind kind;
        const char* name;
        KvChoiceTable table;
    } tables[] = {
        {Kind::ColorType, "color", kColorTypeChoices},
        {Kind::Flip, "flip", kFlipChoices},
        {Kind::Rotation, "rotate", kRotationChoices},
        {Kind::LevelType, "levels", kLevelTypeChoices},
        {Kind::BlendType, "blend", kBlendTypeChoices},
        {Kind::AlignH, "align-h", kBlendAlignHChoices},
        {Kind::AlignV, "align-v", kBlendAlignVChoices},
        {Kind::Filter, "filter", kFilterChoices},
        {Kind::Strength, "strength", kStrengthChoices},
        {Kind::GrayMode, "gray", kGrayModeChoices},
        {Kind::Layer, "active", kLayerChoices},
    };
    for (const auto& t : tables) {
        int index = 0;
        for (const KvChoice& c : t.table) {
            QTest::addRow("%s %s", t.name, c.cliName) << t.kind << index;
            ++index;
        }
    }
}

void TestChoiceTables::sameIdSameResult()
{
    QFETCH(Kind, kind);
    QFETCH(int, index);

    KvTestApp host;
    // The editor takes the host's main window, so the host is made first; locals go in reverse
    // order, so the editor is also gone before its host.
    auto editor = std::make_unique<KvEditTextureDlg>(host.mainWindow(), -1);
    KvEditTextureDlgTest a(*editor);
    a.loadLayer(0, m_primaryImage);
    a.loadLayer(1, m_secondaryImage);

    const auto name = [](const KvChoice& c) { return QString::fromLatin1(c.cliName); };
    // Each row compares the full list of ids and then the one text, and triggers the action as a
    // user's choice would.
    const auto checkMenu = [](KvIdMenu* menu, KvChoiceTable table, const KvChoice& c) {
        QCOMPARE(menu->ids(), tableIds(table));
        QCOMPARE(menu->text(c.id), QString::fromLatin1(c.menuText));
        menu->actionForId(c.id)->trigger();
    };
    const auto checkGroup = [](QButtonGroup* group, KvChoiceTable table, const KvChoice& c) {
        QCOMPARE(groupIds(group), tableIds(table));
        QVERIFY(group->button(c.id));
        QCOMPARE(group->button(c.id)->text(), QString::fromLatin1(c.menuText));
        group->button(c.id)->click();
    };
    const auto chooseFilter = [&](int pos) {
        QTreeWidgetItem* item = a.filterItem(pos);
        QVERIFY(item);
        a.filterListView()->setSelected(item, true);
        // Invert is the only filter accepted without an options panel; for another one a missing
        // panel is a failure.
        QVERIFY(a.filterOptions() || pos == KvFilterInvertColors);
    };
    // Call it after chooseFilter(), since it searches the panel of the filter chosen last. It
    // gives null when there is no panel or no button group in it.
    const auto optionsGroup = [&]() {
        return a.filterOptions() ? a.filterOptions()->findChild<QButtonGroup*>() : nullptr;
    };

    QStringList args{"--primary", m_primary};
    switch (kind) {
    case Kind::ColorType: {
        const KvChoice& c = KvChoiceTable(kColorTypeChoices).begin()[index];
        checkGroup(a.colorTypeGroup(), kColorTypeChoices, c);
        // Two values are moved away from 1 so that the type has something to act on. The third is
        // left alone in the editor and spelled out as 1 for kvedit.
        editor->slotColorChange1(0.5f);
        editor->slotColorChange2(1.5f);
        args << "--color" << name(c) + QStringLiteral(":0.5,1.5,1");
        break;
    }
    case Kind::Flip: {
        const KvChoice& c = KvChoiceTable(kFlipChoices).begin()[index];
        checkGroup(a.flipGroup(), kFlipChoices, c);
        args << "--flip" << name(c);
        break;
    }
    case Kind::Rotation: {
        const KvChoice& c = KvChoiceTable(kRotationChoices).begin()[index];
        checkGroup(a.rotateGroup(), kRotationChoices, c);
        args << "--rotate" << name(c);
        break;
    }
    case Kind::LevelType: {
        const KvChoice& c = KvChoiceTable(kLevelTypeChoices).begin()[index];
        checkMenu(a.levelTypeMenu(), kLevelTypeChoices, c);
        editor->levelMinChanged(0.2f);
        editor->levelMidpointChanged(0.3f);
        args << "--levels" << name(c) + QStringLiteral(":0.2,0.3,1");
        break;
    }
    case Kind::BlendType: {
        const KvChoice& c = KvChoiceTable(kBlendTypeChoices).begin()[index];
        // Strength is set before the type here and after it in the alignment case; the command
        // line follows the same order each time.
        editor->blendStrengthChanged(0.7f);
        checkMenu(a.blendTypeMenu(), kBlendTypeChoices, c);
        args << "--secondary" << m_secondary << "--strength"
             << "0.7"
             << "--blend" << name(c);
        break;
    }
    case Kind::AlignH:
    case Kind::AlignV: {
        const bool h = kind == Kind::AlignH;
        // Both tables are wrapped as KvChoiceTable so that the two arms of the conditional have
        // one type.
        const KvChoiceTable table = h ? KvChoiceTable(kBlendAlignHChoices)
                                      : KvChoiceTable(kBlendAlignVChoices);
        const KvChoice& c = table.begin()[index];
        // An alignment shows only when the layers are blended, so a blend type is chosen first.
        a.blendTypeMenu()->actionForId(BlendAdd)->trigger();
        editor->blendStrengthChanged(0.7f);
        checkMenu(h ? a.blendAlignHMenu() : a.blendAlignVMenu(), table, c);
        args << "--secondary" << m_secondary << "--blend"
             << "add"
             << "--strength"
             << "0.7" << (h ? "--align-h" : "--align-v") << name(c);
        break;
    }
    case Kind::Filter: {
        const KvChoice& c = KvChoiceTable(kFilterChoices).begin()[index];
        chooseFilter(c.id);
        QCOMPARE(a.filterItem(c.id)->text(0).trimmed(), QString::fromLatin1(c.menuText));
        args << "--filter" << name(c);
        break;
    }
    case Kind::Strength:
    case Kind::GrayMode: {
        const bool gray = kind == Kind::GrayMode;
        const KvChoiceTable table = gray ? KvChoiceTable(kGrayModeChoices)
                                         : KvChoiceTable(kStrengthChoices);
        const KvChoice& c = table.begin()[index];
        // The options exist only while a filter that uses them is chosen: gray modes under the
        // gray filter, strengths under sharpen.
        chooseFilter(gray ? KvFilterConvertToGray : KvFilterSharpen);
        QButtonGroup* group = optionsGroup();
        QVERIFY(group);
        QVERIFY(group->button(c.id));
        QCOMPARE(group->button(c.id)->text(), QString::fromLatin1(c.menuText));
        group->button(c.id)->click();
        args << "--filter"
             << (gray ? QStringLiteral("gray:") : QStringLiteral("sharpen:")) + name(c);
        break;
    }
    case Kind::Layer: {
        const KvChoice& c = KvChoiceTable(kLayerChoices).begin()[index];
        QCOMPARE(a.imageSourceGroup()->button(c.id)->text(), QString::fromLatin1(c.menuText));
        a.imageSourceGroup()->button(c.id)->click();
        // Only a changed setting rebuilds the result.
        editor->slotFlipDirChanged(FlipVertical);
        // The flip in the editor lands on the layer just made active, so kvedit must flip that one
        // too: before --secondary the option belongs to the primary, after it to the secondary.
        if (c.id == PrimaryLayer)
            args << "--flip"
                 << "vertical"
                 << "--secondary" << m_secondary;
        else
            args << "--secondary" << m_secondary << "--flip"
                 << "vertical";
        args << "--active" << name(c);
        break;
    }
    }
    a.refreshActiveLayer();
    const QImage shown = *a.state().resultImage;
    QVERIFY(!shown.isNull());

    const QString out = m_dir.filePath(QStringLiteral("out.png"));
    args << "--output" << out;
    QProcess process;
    process.start(kveditPath(), args);
    // False as well when kvedit could not be started, not just after 60 seconds.
    QVERIFY(process.waitForFinished(60000));
    // Checked before out.png is read, because the rows share that name and an earlier row's file
    // may still be there.
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    COMPARE_WORDS(words(QImage(out)), words(shown));
}

// The test drives real widgets, so it needs the full application object that this macro makes.
QTEST_MAIN(TestChoiceTables)
#include "tst_choicetables.moc"
