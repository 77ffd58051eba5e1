// The editor's controllers on a bare session, with no dialog around them:
// what one controller changes reaches the others only through the session.
#include "editing/editlayer.h"
#include "editor/albumstripcontroller.h"
#include "editor/editorpreferences.h"
#include "editor/editorsession.h"
#include "editor/imagesourcescontroller.h"
#include "tests/common/adjustmentsaccess.h"
#include "tests/common/imagewords.h"
#include "tests/common/kvtestfixture.h"

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

class TestEditorControllers : public QObject
{
    Q_OBJECT

private slots:
    void adjustmentsEditTheActiveLayerAndAskForOneRefresh();
    void replacedSettingsReachThePages();
    void swapTellsTheViewsAfterTheResult();
    void levelsRangeFollowsThePreference();
};

// A slider's edit lands in the active layer alone and asks once for the
// result; Reset Current Tab puts the page's adjustment back.
void TestEditorControllers::adjustmentsEditTheActiveLayerAndAskForOneRefresh()
{
    KvTestApp host;
    KvEditorSession session;
    createStandardFilters(session.filterList0, nullptr, nullptr);
    createStandardFilters(session.filterList1, nullptr, nullptr);
    KvAdjustmentsController adjustments(session);
    KvBlendController blend(session);
    QWidget page;
    adjustments.buildTabs(&page);
    KvAdjustmentsAccess a(adjustments, blend);

    QSignalSpy stale(&session, &KvEditorSession::resultStale);
    a.colorSlider2()->setValue(1.5f);
    QCOMPARE(session.state.primaryLayer->colorValues()[1], 1.5f);
    QCOMPARE(session.state.secondaryLayer->colorValues()[1], 1.0f);
    QCOMPARE(stale.count(), 1);
    QCOMPARE(stale.at(0).at(0).toBool(), false);

    a.adjustTabs()->setCurrentIndex(0);
    adjustments.resetCurrentTab();
    QCOMPARE(session.state.primaryLayer->colorValues()[1], 1.0f);
    QCOMPARE(a.colorSlider2()->getValue(), 1.0f);
}

// Settings replaced behind the pages (another active layer) are shown once
// the session says so, without the pages writing them back changed.
void TestEditorControllers::replacedSettingsReachThePages()
{
    KvTestApp host;
    KvEditorSession session;
    KvAdjustmentsController adjustments(session);
    KvBlendController blend(session);
    QWidget page;
    adjustments.buildTabs(&page);
    KvAdjustmentsAccess a(adjustments, blend);

    session.state.secondaryLayer->setBrightValues(1.25f, 0.5f, 2.0f);
    session.state.activeLayer = SecondaryLayer;
    QCOMPARE(a.contrastSlider()->getValue(), 1.0f);
    session.showActiveSettings();
    QCOMPARE(a.contrastSlider()->getValue(), 1.25f);
    QCOMPARE(a.brightnessSlider()->getValue(), 0.5f);
    QCOMPARE(a.gammaSlider()->getValue(), 2.0f);
    QCOMPARE(session.state.secondaryLayer->brightValues()[2], 2.0f);
    QCOMPARE(session.state.primaryLayer->brightValues()[2], 1.0f);
}

// The swap recomposes first; only then are views of a layer's image told,
// so that they follow the layer with its new result in place.
void TestEditorControllers::swapTellsTheViewsAfterTheResult()
{
    KvTestApp host;
    KvEditorSession session;
    KvAlbumStripController album(session, nullptr);
    KvImageSourcesController sources(session, album);
    session.state.primaryLayer->setImage(filled(4, 2, 0xFF102030u, QImage::Format_RGB32));
    const KvEditLayer* wasPrimary = session.state.primaryLayer.get();

    QStringList heard;
    connect(&session, &KvEditorSession::resultStale, &session, [&] { heard << "result"; });
    connect(&session, &KvEditorSession::settingsReplaced, &session, [&] { heard << "settings"; });
    connect(&session, &KvEditorSession::layersSwapped, &session, [&] {
        heard << "swapped";
        QCOMPARE(session.state.secondaryLayer.get(), wasPrimary);
    });
    sources.swapLayers();
    QCOMPARE(heard, QStringList({"settings", "result", "swapped"}));
    QCOMPARE(session.state.secondaryLayer->sourceImage()->size(), QSize(4, 2));
}

// With "New Layers Use Full Levels Range" on, a loaded image starts at the
// full range, so the first change leaves it as it is; a new type keeps the
// range chosen and a reset goes back to the preference's.
void TestEditorControllers::levelsRangeFollowsThePreference()
{
    KvTestApp host;
    QVERIFY(!KvEditorPreferences::newLayersUseFullLevelsRange());
    QVERIFY(KvEditorPreferences::setNewLayersUseFullLevelsRange(true));
    KvEditorSession session;
    KvAdjustmentsController adjustments(session);
    KvBlendController blend(session);
    QWidget page;
    adjustments.buildTabs(&page);
    KvAdjustmentsAccess a(adjustments, blend);
    KvEditLayer& layer = *session.state.primaryLayer;
    const auto range = [&] { return layer.settings().levels.outputRange; };
    const auto shown = [&] { return pixelWords(*layer.adjustedImage()); };
    const std::vector<QRgb> flat(4, 0xFFC86432), compressed(4, 0xFFA8542A);

    layer.setImage(wordsImage(2, flat));
    session.showActiveSettings();
    QCOMPARE(range(), int(LevelsFullRange));
    QVERIFY(a.levelRangeGroup()->button(LevelsFullRange)->isChecked());
    a.levelMidSlider()->setValue(0.25f);
    a.levelMidSlider()->setValue(0.5f);
    QCOMPARE(hexWords(shown()), hexWords(flat));

    a.levelTypeMenu()->actionForId(LevelRed)->trigger();
    QCOMPARE(range(), int(LevelsFullRange));
    a.levelRangeGroup()->button(LevelsSourceRange)->click();
    QCOMPARE(range(), int(LevelsSourceRange));
    a.levelTypeMenu()->actionForId(LevelValue)->trigger();
    QCOMPARE(hexWords(shown()), hexWords(compressed));

    a.adjustTabs()->setCurrentIndex(3);
    adjustments.resetCurrentTab();
    QCOMPARE(range(), int(LevelsFullRange));
    QVERIFY(a.levelRangeGroup()->button(LevelsFullRange)->isChecked());
    QCOMPARE(hexWords(shown()), hexWords(flat));

    // Off again: the next image loaded starts at the source range.
    QVERIFY(KvEditorPreferences::setNewLayersUseFullLevelsRange(false));
    session.applyNewLayerPreferences();
    layer.setImage(wordsImage(2, flat));
    QCOMPARE(range(), int(LevelsSourceRange));
}

QTEST_MAIN(TestEditorControllers)
#include "tst_editorcontrollers.moc"
