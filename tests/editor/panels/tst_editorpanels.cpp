// The Render Editor's adjustment pages, blend panel and filters page, driven
// through their real controls on a real editor.
#include "editing/editlayer.h"
#include "editor/edittexturedlg.h"
#include "editor/filterlistview.h"
#include "editor/histogramgraphwgt.h"
#include "editor/idmenu.h"
#include "editor/layerresultview.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolveranged.h"
#include "imaging/histogramdata.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvimagewgt.h"
#include "tests/common/editoraccess.h"
#include "tests/common/kvtestfixture.h"
#include "tests/editor/panels/panelsuites.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>

#include <memory>

namespace {

// 4 x 4, opaque: black, red, green and grey in the first row, so that the
// Value and Red histograms differ and levels at their defaults change nothing.
QImage fixtureImage(QRgb background = 0xFFFFFFFF)
{
    // Of the 16 pixels five are set one by one, which leaves 11 of the background. The black pixel
    // at (1, 2) breaks the symmetry between the rows below the first.
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(background);
    image.setPixel(0, 0, 0xFF000000);
    image.setPixel(1, 0, 0xFFFF0000);
    image.setPixel(2, 0, 0xFF00FF00);
    image.setPixel(3, 0, 0xFF808080);
    image.setPixel(1, 2, 0xFF000000);
    return image;
}

bool samePixels(const QImage& a, const QImage& b)
{
    // The sizes come first because the loops run over the bounds of a and would read outside a
    // smaller b. QImage::pixel() gives the colour as ARGB whatever the format, so images of
    // different formats can still be equal.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// The source through a layer of its own with only this filter set.
QImage filtered(KvImageFilter* filter, const QImage& source)
{
    // The layer lives only for this call, so the result is copied deeply before it is destroyed.
    // Position 0 is passed for whichever filter is given, since the filter itself is what gets
    // applied here. Callers use this as the expected picture for a layer with no other adjustment
    // set.
    KvEditLayer layer(&source);
    layer.setFilter(filter, 0);
    return layer.applyAdjustments()->copy();
}

// Counts the rebuilds of the result on a shown editor: each rebuild shows
// the result anew, and showing it first gives the display widget the size
// of the view's viewport, then the size of the picture.
class ResultRebuildCounter : public QObject
{
public:
    ResultRebuildCounter(QWidget* display, QWidget* viewport) : display(display), viewport(viewport)
    {
        // Qt drops an event filter by itself when the filter object is destroyed, so the counter
        // may go before the display does.
        display->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // With a viewport of 500 x 300 and a square picture, a rebuild sends a Resize to 500 x
        // 300, which counts, and then one to a square size, which does not: one count for each
        // rebuild. The viewport size is read at the time of the event, so a later resize of the
        // window is followed.
        if (watched == display && event->type() == QEvent::Resize
            && static_cast<QResizeEvent*>(event)->size() == viewport->size())
            ++count;
        // False passes the event on, so that watching does not change how the display behaves.
        return false;
    }

private:
    QWidget* display;
    QWidget* viewport;
};

} // namespace

// Each test function gets a new application fixture and a new editor from init(), so no setting
// carries over from one test to the next. The helpers reach the editor's inner widgets and state
// through acc(), and mostly act by clicking, choosing or sliding, so that the dialog's own slots
// do the work being checked.
class EditorPanelsTest : public QObject
{
    Q_OBJECT
private:
    // Members are destroyed in reverse order, so with this order the dialog goes before the
    // application even if cleanup() has not run.
    std::unique_ptr<KvTestApp> app;
    std::unique_ptr<KvEditTextureDlg> dlg;

    KvEditTextureDlgTest acc() const { return KvEditTextureDlgTest(*dlg); }

    // The layers are looked up on every call and not kept, because blendChannelsSwap() exchanges
    // them: afterwards primary() gives the layer that secondary() gave before.
    KvEditLayer* primary() const { return acc().state().primaryLayer.get(); }
    KvEditLayer* secondary() const { return acc().state().secondaryLayer.get(); }
    KvEditLayer* active() const { return acc().activeEditLayer(); }

    // The button ids are the layer indices, 0 for the primary and 1 for the secondary layer. The
    // click takes the same path as a user's, so the pages are refreshed for the new layer too.
    void makeActive(int layer) { acc().imageSourceGroup()->button(layer)->click(); }
    void loadBoth()
    {
        // The two backgrounds differ, so a result taken from the wrong layer shows up in a pixel
        // comparison. Loading names the layer and leaves the active one as it is.
        const QImage a = fixtureImage();
        const QImage b = fixtureImage(0xFF3060A0);
        acc().loadImageIntoLayer(&a, primary());
        acc().loadImageIntoLayer(&b, secondary());
    }
    static QString buttonText(KvIdMenu* menu)
    {
        // The menu must have a push button as its parent; with another parent the cast gives null
        // and the call crashes the test.
        return qobject_cast<QPushButton*>(menu->parentWidget())->text();
    }
    // Triggering the action reports the choice without opening the popup, which would wait for
    // input. The id must be one that the menu holds.
    static void choose(KvIdMenu* menu, int id) { menu->actionForId(id)->trigger(); }
    void chooseFilter(int pos)
    {
        // The position must name an existing row, 0 to 6, since itemAtPosition() gives null
        // outside it. Selecting the row is what sets the filter on the active layer and builds its
        // options panel.
        acc().filterListView()->setSelected(acc().itemAtPosition(pos), true);
    }
    KvFloatSlider* optionsSlider() const
    {
        // Null both when no filter is chosen and when the panel has no slider, so callers can test
        // it. The panel is rebuilt on a change of filter or layer, so the slider is fetched anew
        // each time and not held.
        return acc().optionsWidget() ? acc().optionsWidget()->findChild<KvFloatSlider*>() : nullptr;
    }
    // Shows the editor with both images loaded, so that rebuilds can be
    // counted; the square picture never takes the viewport's wide shape.
    std::unique_ptr<ResultRebuildCounter> showAndCountRebuilds()
    {
        dlg->resize(900, 700);
        dlg->show();
        if (!QTest::qWaitForWindowExposed(dlg.get()))
            return nullptr;
        // The images are loaded after the window is exposed and before the counter exists, so the
        // rebuilds this causes are not in the count, which starts at 0.
        loadBoth();
        QWidget* viewport = acc().resultsScrollView()->viewport();
        // Two cases in which counting would be wrong: in a square viewport the picture's own
        // resize could match as well, and a display that already has the viewport's size gets no
        // Resize event from Qt when it is given that size again. Null makes the caller's QVERIFY
        // fail instead of trusting a false count.
        if (viewport->width() == viewport->height()
            || acc().resultsDisplay()->size() == viewport->size())
            return nullptr;
        return std::make_unique<ResultRebuildCounter>(acc().resultsDisplay(), viewport);
    }

private slots:
    void init()
    {
        app = std::make_unique<KvTestApp>();
        dlg = std::make_unique<KvEditTextureDlg>(app->mainWindow(), -1);
    }

    void cleanup()
    {
        // The dialog was built on the main window of the application fixture, so it has to be gone
        // before that window is.
        dlg.reset();
        app.reset();
    }

    void newEditorShowsDefaults()
    {
        QCOMPARE(acc().colorTypeGroup()->checkedId(), 0);
        QCOMPARE(acc().colorLabel1()->text(), QStringLiteral("Red"));
        QCOMPARE(acc().colorLabel2()->text(), QStringLiteral("Green"));
        QCOMPARE(acc().colorLabel3()->text(), QStringLiteral("Blue"));
        for (KvFloatSlider* s :
             {acc().colorSlider1(), acc().colorSlider2(), acc().colorSlider3(),
              acc().contrastSlider(), acc().brightnessSlider(), acc().gammaSlider()})
            QCOMPARE(s->getText(), QStringLiteral("100%"));

        QCOMPARE(acc().levelTypeButton()->text(), QStringLiteral("Value"));
        QCOMPARE(acc().levelMinSlider()->getValue(), 0.0f);
        QCOMPARE(acc().levelMidSlider()->getValue(), 0.5f);
        QCOMPARE(acc().levelMaxSlider()->getValue(), 1.0f);
        // The pointers are compared, not the bins: the graph shows the layer's own histogram
        // object, and must be handed another one whenever the active layer changes.
        QCOMPARE(acc().histogramGraph()->getHistogram(), primary()->displayHistogram());
        QVERIFY(
            !KvHistogramGraphWgt::isDrawable(acc().histogramGraph()->getHistogram())); // "No Image"
        // The ids are listed in menu order, which is not numeric: 8 is Value and comes first, 1 is
        // Red. Id 6 is missing, and levelsFollowActiveLayer() relies on that gap.
        QCOMPARE(acc().levelTypeMenu()->ids(), (QList<int>{8, 1, 2, 3, 0, 4, 5, 7}));

        QCOMPARE(acc().flipGroup()->checkedId(), 0);
        QCOMPARE(acc().rotateGroup()->checkedId(), 0);

        QCOMPARE(buttonText(acc().blendTypeMenu()), QStringLiteral("None"));
        QCOMPARE(buttonText(acc().blendAlignVMenu()), QStringLiteral("Align Top"));
        QCOMPARE(buttonText(acc().blendAlignHMenu()), QStringLiteral("Align Left"));
        QCOMPARE(acc().blendStrengthSlider()->getValue(), 1.0f);
        QCOMPARE(acc().blendStartSlider()->getValue(), 0.25f);
        QCOMPARE(acc().blendEndSlider()->getValue(), 0.75f);
        // isHidden() is asked because the dialog is not shown here: isVisible() would be false for
        // every child, hidden on purpose or not.
        QVERIFY(acc().startEndWidget()->isHidden());
        QCOMPARE(acc().state().blend.alignH, 1);
        QCOMPARE(acc().state().blend.alignV, 32);
        // The count must be back at 0 once the editor is built. The same check ends many tests
        // below, where a step that raised it without lowering it again would show.
        QCOMPARE(acc().state().suppressUpdates, 0);

        QVERIFY(acc().filterListView()->selectedItems().isEmpty());
        QVERIFY(!acc().optionsWidget());
    }

    void pagesCarryTheirObjectNames()
    {
        // Host scripts and style sheets find the panels by these names.
        const char* const pages[] = {"KvColorWidget", "KvBrightnessWidget", "KvEffectsWidget",
                                     "KvLevelsWidget", "KvOrientationWidget"};
        // This also fixes the order of the tabs, which other tests use by number: 2 is the filters
        // page and 3 the levels page.
        for (int index = 0; index < 5; ++index)
            QCOMPARE(acc().adjustTabs()->widget(index)->objectName(),
                     QString::fromLatin1(pages[index]));
        QVERIFY(dlg->findChild<QGroupBox*>(QStringLiteral("KvLevelsWidgetGB")));
        auto* blend = dlg->findChild<QWidget*>(QStringLiteral("KvBlendWidget"));
        QVERIFY(blend);
        auto* blendBox = blend->findChild<QGroupBox*>(QStringLiteral("KvBlendWidgetGB"));
        QVERIFY(blendBox);
        QCOMPARE(blendBox->title(), QStringLiteral("Blend Options"));
        QCOMPARE(blendBox->height(), 180);
        QCOMPARE(acc().blendTypeMenu()->ids(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        // Alignment ids are not row numbers: 32 is Align Top, 128 Center Vertical, 1 Align Left
        // and 31 Fit Horizontal. The list gives the order of the rows.
        QCOMPARE(acc().blendAlignVMenu()->ids(), (QList<int>{32, 128, 64, 224}));
        QCOMPARE(acc().blendAlignHMenu()->ids(), (QList<int>{1, 4, 2, 31}));
        QCOMPARE(acc().colorTypeGroup()->id(acc().colorTypeGroup()->buttons().at(1)), 1);
        QCOMPARE(acc().rotateGroup()->buttons().size(), 4);
        QCOMPARE(acc().rotateGroup()->id(acc().rotateGroup()->buttons().at(3)), 3);
        QCOMPARE(acc().rotateGroup()->buttons().at(3)->text(), QStringLiteral("270 degrees"));
    }

    void colorTypeChangeResetsFactors()
    {
        acc().colorSlider1()->setValue(1.5f);
        acc().contrastSlider()->setValue(2.0f);
        // The first slider is the first component of the colour factors, and contrast is the first
        // of the brightness factors; the others stay at 1, the neutral value shown as 100%.
        QCOMPARE(active()->colorValues(), KvVec3(1.5f, 1.0f, 1.0f));
        QCOMPARE(active()->brightValues(), KvVec3(2.0f, 1.0f, 1.0f));

        // A factor for red means nothing as a factor for hue, so a change of type sets all three
        // back to 1: the 1.5 must vanish from the layer and from the slider alike.
        acc().colorTypeGroup()->button(1)->click();
        QCOMPARE(active()->colorType(), 1);
        QCOMPARE(active()->colorValues(), KvVec3(1.0f, 1.0f, 1.0f));
        QCOMPARE(acc().colorSlider1()->getValue(), 1.0f);
        QCOMPARE(acc().colorLabel1()->text(), QStringLiteral("Hue"));
        QCOMPARE(acc().colorLabel2()->text(), QStringLiteral("Saturation"));
        QCOMPARE(acc().colorLabel3()->text(), QStringLiteral("Value"));
        QCOMPARE(active()->brightValues(), KvVec3(2.0f, 1.0f, 1.0f)); // untouched by colour

        // 1.2 differs from the neutral 1, so a reset wrongly done by the repeated click would be
        // seen in the comparison.
        acc().colorSlider2()->setValue(1.2f);
        acc().colorTypeGroup()->button(1)->click(); // the type already set keeps the factors
        QCOMPARE(active()->colorValues(), KvVec3(1.0f, 1.2f, 1.0f));
        QCOMPARE(acc().colorSlider2()->getValue(), 1.2f);
        QCOMPARE(acc().state().suppressUpdates, 0);
    }

    void typedColorValueIsClamped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("stored");
        // The text is a percentage: it is divided by 100 and held within 0 to 3. So 400 would be
        // 4.0 and becomes 3.0, -10 becomes 0, and 250 lies inside and gives 2.5.
        QTest::newRow("above 300%") << "400" << 3.0f;
        QTest::newRow("below 0%") << "-10" << 0.0f;
        QTest::newRow("within") << "250" << 2.5f;
    }

    void typedColorValueIsClamped()
    {
        QFETCH(QString, typed);
        QFETCH(float, stored);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        KvFloatSlider* red = acc().colorSlider1();
        // The click lands 8 pixels inside the right edge at half height; on a slider 200 wide and
        // 20 high that is (192, 10). The line edit is looked up only after it.
        QTest::mouseClick(red, Qt::LeftButton, Qt::NoModifier,
                          QPoint(red->width() - 8, red->height() / 2));
        auto* editor = red->findChild<QLineEdit*>();
        QVERIFY(editor);
        // With the old text selected the typed digits replace it; otherwise they would be added to
        // the value already there. Return then commits the entry.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(red->getValue(), stored);
        QCOMPARE(active()->colorValues(), KvVec3(stored, 1.0f, 1.0f));
    }

    void layersKeepTheirOwnColorType()
    {
        acc().colorTypeGroup()->button(1)->click();
        // The switch back must show the stored type without running the reset that goes with a
        // user's change of type, or this 0.5 would turn into 1.0. The slider and the layer are
        // both checked for it at the end.
        acc().colorSlider3()->setValue(0.5f);
        makeActive(1);
        QCOMPARE(secondary()->colorType(), 0);
        QCOMPARE(acc().colorTypeGroup()->checkedId(), 0);
        QCOMPARE(acc().colorLabel1()->text(), QStringLiteral("Red"));
        QCOMPARE(acc().colorSlider3()->getValue(), 1.0f);
        makeActive(0);
        QCOMPARE(acc().colorTypeGroup()->checkedId(), 1);
        QCOMPARE(acc().colorLabel1()->text(), QStringLiteral("Hue"));
        QCOMPARE(acc().colorSlider3()->getValue(), 0.5f);
        QCOMPARE(primary()->colorValues(), KvVec3(1.0f, 1.0f, 0.5f));
    }

    void levelTypeChoiceResetsAndRecomputes()
    {
        const QImage image = fixtureImage();
        acc().loadImageIntoActiveLayer(image);
        QVERIFY(KvHistogramGraphWgt::isDrawable(acc().histogramGraph()->getHistogram()));
        acc().levelMinSlider()->setValue(0.2f);
        // The levels pages put no order on Min and Max, unlike Start and End of the blend panel:
        // 0.2 and 0.1 are both kept. They also give the reset below something to undo.
        acc().levelMaxSlider()->setValue(0.1f); // Min above Max is stored as it is
        QCOMPARE(active()->levelMin(), 0.2f);
        QCOMPARE(active()->levelMax(), 0.1f);

        choose(acc().levelTypeMenu(), 1);
        QCOMPARE(acc().levelTypeButton()->text(), QStringLiteral("Red"));
        QCOMPARE(active()->levelType(), 1);
        QCOMPARE(active()->levelMin(), 0.0f);
        QCOMPARE(active()->levelMidpoint(), 0.5f);
        QCOMPARE(active()->levelMax(), 1.0f);
        QCOMPARE(acc().levelMinSlider()->getValue(), 0.0f);
        QCOMPARE(acc().levelMidSlider()->getValue(), 0.5f);
        QCOMPARE(acc().levelMaxSlider()->getValue(), 1.0f);
        // Red: black, green and the black pixel below in bin 0, red in 255.
        const KvHistogramData* shown = acc().histogramGraph()->getHistogram();
        QCOMPARE(shown, active()->displayHistogram());
        QCOMPARE(shown->bin(0), 3.0f);
        // Grey 0x80 is 128. Bin 255 holds the red pixel and the 11 white ones, so 3 + 1 + 12
        // accounts for all 16 pixels.
        QCOMPARE(shown->bin(128), 1.0f);
        QCOMPARE(shown->bin(255), 12.0f);

        acc().levelMinSlider()->setValue(0.3f);
        choose(acc().levelTypeMenu(), 1); // the same type keeps the levels
        QCOMPARE(active()->levelMin(), 0.3f);
        QCOMPARE(acc().state().suppressUpdates, 0);
    }

    void levelsFollowActiveLayer()
    {
        loadBoth();
        acc().levelMinSlider()->setValue(0.2f);
        acc().levelMidSlider()->setValue(0.6f);
        acc().levelMaxSlider()->setValue(0.9f);
        // The sliders written for the other layer write only that layer's own
        // values back into it, never the ones they showed before.
        makeActive(1);
        // Showing the secondary layer's values moves the sliders, and each move may report back.
        // If the active layer and the sliders were out of step at that moment, 0.2, 0.6 and 0.9
        // would land here in place of the defaults.
        QCOMPARE(secondary()->levelMin(), 0.0f);
        QCOMPARE(secondary()->levelMidpoint(), 0.5f);
        QCOMPARE(secondary()->levelMax(), 1.0f);
        QCOMPARE(acc().levelMinSlider()->getValue(), 0.0f);
        QCOMPARE(acc().levelMidSlider()->getValue(), 0.5f);
        QCOMPARE(acc().levelMaxSlider()->getValue(), 1.0f);
        QCOMPARE(acc().histogramGraph()->getHistogram(), secondary()->displayHistogram());
        makeActive(0);
        QCOMPARE(primary()->levelMin(), 0.2f);
        QCOMPARE(primary()->levelMidpoint(), 0.6f);
        QCOMPARE(primary()->levelMax(), 0.9f);
        QCOMPARE(acc().levelMaxSlider()->getValue(), 0.9f);
        QCOMPARE(acc().histogramGraph()->getHistogram(), primary()->displayHistogram());
        QCOMPARE(acc().state().suppressUpdates, 0);

        // A type the menu does not offer (hue) leaves the button without text.
        QVERIFY(QMetaObject::invokeMethod(dlg.get(), "levelTypeChanged", Q_ARG(int, 6)));
        // The slot stores the type it is given even though 6 is not among the menu's ids; only the
        // text on the button has nothing to show.
        QCOMPARE(primary()->levelType(), 6);
        QCOMPARE(acc().levelTypeButton()->text(), QString());
    }

    void graphCentredUnderTypeButton()
    {
        // The levels page has to be the current tab when the window is shown, since Qt does not
        // lay out a page that stays hidden and the geometries below would mean nothing.
        acc().adjustTabs()->setCurrentIndex(3);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const QRect button = acc().levelTypeButton()->geometry();
        const QRect graph = acc().histogramGraph()->geometry();
        QCOMPARE(graph.size(), QSize(258, 80));
        // The button must be clearly wider, or a graph aligned to the left would pass too. With a
        // button of 300, such a graph would have its centre about 21 pixels off. One pixel is
        // allowed below because the centres are rounded to whole numbers.
        QVERIFY(button.width() > graph.width() + 2);
        QVERIFY(qAbs(graph.center().x() - button.center().x()) <= 1);
    }

    void resetLevelsTabRecomputesValueHistogram()
    {
        const QImage image = fixtureImage();
        acc().loadImageIntoActiveLayer(image);
        // The reset button acts on the current tab, so the levels page is chosen first.
        acc().adjustTabs()->setCurrentIndex(3);
        const float trueBin5 = active()->sourceHistogram()->bin(5);
        // The image has 16 pixels, so 40 cannot be a true count. It can go away only if the reset
        // computes the bins again from the image; putting the sliders back would not be enough.
        active()->sourceHistogram()->setBin(5, 40.0f); // stale contents
        acc().levelMidSlider()->setValue(0.7f);
        dlg->findChild<QPushButton*>(QStringLiteral("cmdResetCurrent"))->click();
        QCOMPARE(active()->levelType(), 8);
        QCOMPARE(active()->sourceHistogram()->bin(5), trueBin5);
        QCOMPARE(acc().levelMidSlider()->getValue(), 0.5f);
        QCOMPARE(acc().levelTypeButton()->text(), QStringLiteral("Value"));
        QCOMPARE(acc().histogramGraph()->getHistogram(), active()->displayHistogram());
    }

    void orientationFollowsActiveLayer()
    {
        const QImage image = fixtureImage();
        acc().loadImageIntoActiveLayer(image);
        acc().flipGroup()->button(1)->click();
        acc().rotateGroup()->button(1)->click();
        QCOMPARE(primary()->flipDir(), 1);
        QCOMPARE(primary()->rotStep(), 1);
        makeActive(1);
        QCOMPARE(acc().flipGroup()->checkedId(), 0);
        QCOMPARE(acc().rotateGroup()->checkedId(), 0);
        makeActive(0);
        QCOMPARE(acc().flipGroup()->checkedId(), 1);
        QCOMPARE(acc().rotateGroup()->checkedId(), 1);
        // A swap carries each layer's orientation; the groups show the one now active.
        dlg->blendChannelsSwap();
        // The active index stays at 0 through the swap, so the groups now show the layer that has
        // just come into that place, with its defaults. The second swap brings the first layer and
        // its 1 and 1 back.
        QCOMPARE(secondary()->flipDir(), 1);
        QCOMPARE(secondary()->rotStep(), 1);
        QCOMPARE(acc().flipGroup()->checkedId(), 0);
        QCOMPARE(acc().rotateGroup()->checkedId(), 0);
        dlg->blendChannelsSwap();
        QCOMPARE(acc().flipGroup()->checkedId(), 1);
        QCOMPARE(acc().rotateGroup()->checkedId(), 1);

        // The step is stored, not added: 180 degrees twice turns the image once.
        acc().flipGroup()->button(0)->click();
        // The flip was taken off just before, so the turn is tested alone. Half a turn of a 4 x 4
        // picture moves (x, y) to (3 - x, 3 - y): (0, 0) goes to (3, 3) and (1, 0) to (2, 3).
        // Added steps would make 360 degrees and leave the pixels where they were.
        acc().rotateGroup()->button(2)->click();
        acc().rotateGroup()->button(2)->click();
        QCOMPARE(primary()->adjustedImage()->pixel(3, 3), image.pixel(0, 0));
        QCOMPARE(primary()->adjustedImage()->pixel(2, 3), image.pixel(1, 0));
    }

    void blendMenuChoices_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("startEndShown");
        // Every row starts from a new editor with type 0, horizontal 1 and vertical 32, so the
        // rows do not depend on each other. Start and End belong to the two gradient types, 1 and
        // 2; the alignment rows keep type 0 and so leave them hidden.
        QTest::newRow("Vertical shows Start and End") << "type" << 2 << "Vertical" << true;
        QTest::newRow("Horizontal") << "type" << 1 << "Horizontal" << true;
        QTest::newRow("Multiply hides them") << "type" << 3 << "Multiply" << false;
        QTest::newRow("None again, the value held") << "type" << 0 << "None" << false;
        QTest::newRow("Overlay") << "type" << 7 << "Overlay" << false;
        QTest::newRow("Fit Horizontal") << "h" << 31 << "Fit Horizontal" << false;
        QTest::newRow("Align Left, the value held") << "h" << 1 << "Align Left" << false;
        QTest::newRow("Center Vertical") << "v" << 128 << "Center Vertical" << false;
    }

    void blendMenuChoices()
    {
        QFETCH(QString, menu);
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(bool, startEndShown);
        const auto rebuilds = showAndCountRebuilds();
        QVERIFY(rebuilds);
        KvIdMenu* chosen = menu == "type" ? acc().blendTypeMenu()
            : menu == "h"                 ? acc().blendAlignHMenu()
                                          : acc().blendAlignVMenu();
        choose(chosen, id);
        QCOMPARE(buttonText(chosen), text);
        QCOMPARE(menu == "type"    ? acc().state().blend.type
                     : menu == "h" ? acc().state().blend.alignH
                                   : acc().state().blend.alignV,
                 id);
        QCOMPARE(!acc().startEndWidget()->isHidden(), startEndShown);
        // One choice gives one rebuild, and that holds for the rows whose value was already set:
        // choosing None or Align Left again still rebuilds once.
        QCOMPARE(rebuilds->count, 1);
        QCOMPARE(acc().state().suppressUpdates, 0);
        // The other settings stay.
        if (menu != "v")
            QCOMPARE(acc().state().blend.alignV, 32);
        if (menu != "type")
            QCOMPARE(acc().state().blend.type, 0);
        // The blend settings are kept in the editor's state, not in the layers, so a choice leaves
        // no change counted on either layer.
        QCOMPARE(primary()->changeCount(), 0);
        QCOMPARE(secondary()->changeCount(), 0);
    }

    void longBlendChoiceShownWhole()
    {
        // The type button keeps its fixed width: with a large font the
        // choice is shortened on the button and given whole as its tool tip.
        QPushButton* type = qobject_cast<QPushButton*>(acc().blendTypeMenu()->parentWidget());
        QFont large = type->font();
        large.setPixelSize(30);
        type->setFont(large);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        choose(acc().blendTypeMenu(), 1);
        QCOMPARE(type->width(), 90);
        // text() still gives the whole word, so the shortening is a matter of drawing and code
        // that reads the button is not affected by it.
        QCOMPARE(type->text(), QStringLiteral("Horizontal"));
        const QPoint inside = type->rect().center();
        // Sending the help event directly spares the wait for the hover delay. It needs the point
        // twice, in the button's own coordinates and on the screen.
        QHelpEvent help(QEvent::ToolTip, inside, type->mapToGlobal(inside));
        QApplication::sendEvent(type, &help);
        QCOMPARE(QToolTip::text(), QStringLiteral("Horizontal"));
        // The tool tip is shared by the whole application, so it is taken down before another test
        // can meet its text.
        QToolTip::hideText();
    }

    void startNeverPassesEnd_data()
    {
        QTest::addColumn<bool>("moveStart");
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("end");
        // The value that was moved gives way and the other one stays. Start 0.9 is cut to the End
        // of 0.75, and End 0.1 is raised to the Start of 0.25. Equal values are allowed, so 0.75
        // against 0.75 is stored unchanged.
        QTest::newRow("Start 0.9 over End 0.75") << true << 0.9f << 0.75f << 0.75f;
        QTest::newRow("End 0.1 under Start 0.25") << false << 0.1f << 0.25f << 0.25f;
        QTest::newRow("Start equal to End") << true << 0.75f << 0.75f << 0.75f;
        QTest::newRow("End within range") << false << 0.5f << 0.25f << 0.5f;
    }

    void startNeverPassesEnd()
    {
        QFETCH(bool, moveStart);
        QFETCH(float, value);
        QFETCH(float, start);
        QFETCH(float, end);
        const auto rebuilds = showAndCountRebuilds();
        QVERIFY(rebuilds);
        KvFloatSlider* moved = moveStart ? acc().blendStartSlider() : acc().blendEndSlider();
        KvFloatSlider* other = moveStart ? acc().blendEndSlider() : acc().blendStartSlider();
        // Read before the move, because a correction that pushed the other slider along would also
        // keep Start and End in order, and the stored pair alone would not tell which control was
        // touched.
        const float otherBefore = other->getValue();
        moved->setValue(value);
        QCOMPARE(acc().state().blend.start, start);
        QCOMPARE(acc().state().blend.end, end);
        QCOMPARE(moved->getValue(), moveStart ? start : end); // the moved slider is set back
        QCOMPARE(other->getValue(), otherBefore);
        QCOMPARE(rebuilds->count, 1); // the slider set back rebuilds nothing of its own
        QCOMPARE(acc().state().suppressUpdates, 0);
    }

    void crossingWithoutSenderIsStoredCorrected()
    {
        QVERIFY(QMetaObject::invokeMethod(dlg.get(), "blendMinChanged", Q_ARG(float, 0.9f)));
        // Called by name, the slot has no sender, so it has no slider to set back. The stored
        // value is still cut from 0.9 to the End of 0.75, while the slider keeps its 0.25.
        QCOMPARE(acc().state().blend.start, 0.75f);
        QCOMPARE(acc().blendStartSlider()->getValue(), 0.25f);
    }

    void senderDrivenBlendSlots()
    {
        QSpinBox typeSource;
        QDoubleSpinBox strengthSource;
        // Both slots take no argument, so the new value has to be read from the object that sent
        // the signal. Plain spin boxes show that the sender need not be one of the panel's own
        // controls. The old string form of connect lets the signal's argument be dropped.
        connect(&typeSource, SIGNAL(valueChanged(int)), dlg.get(), SLOT(blendTypeChanged()));
        connect(&strengthSource, SIGNAL(valueChanged(double)), dlg.get(),
                SLOT(blendPropStrengthChanged()));
        // A spin box reports only a real change; it starts at 0, so going to 2 sends the signal.
        typeSource.setValue(2);
        QCOMPARE(acc().state().blend.type, 2);
        QVERIFY(!acc().startEndWidget()->isHidden());
        QCOMPARE(buttonText(acc().blendTypeMenu()), QStringLiteral("None")); // no menu spoke
        strengthSource.setValue(0.4);
        QCOMPARE(acc().state().blend.strength, 0.4f);

        // Without a sender nothing is read.
        QVERIFY(QMetaObject::invokeMethod(dlg.get(), "blendPropStrengthChanged"));
        QVERIFY(QMetaObject::invokeMethod(dlg.get(), "blendTypeChanged"));
        QCOMPARE(acc().state().blend.strength, 0.4f);
        // Neither value falls back to a default: the calls without a sender leave the 0.4 and the
        // 2 set above in place.
        QCOMPARE(acc().state().blend.type, 2);
    }

    void filterListShowsSevenRows()
    {
        const QStringList names{"Blur",   "Soften",          "Sharpen",      "Edge Detect",
                                "Emboss", "Convert To Gray", "Invert Colors"};
        KvFilterListView* view = acc().filterListView();
        QCOMPARE(view->topLevelItemCount(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(view->topLevelItem(i)->text(0), QStringLiteral("  ") + names[i]);
            // The second column holds the position as text, and the position is also the index
            // into both filter lists; the tests below use the two as one number.
            QCOMPARE(view->topLevelItem(i)->text(1), QString::number(i));
            QCOMPARE(acc().itemAtPosition(i), view->topLevelItem(i));
        }
        QVERIFY(!acc().itemAtPosition(7));
        QVERIFY(!acc().itemAtPosition(-1));
        QVERIFY(view->isHeaderHidden());
        // Sorting would move the rows away from their filter positions.
        QVERIFY(!view->isSortingEnabled());
    }

    void sharpenOnPrimaryOnly()
    {
        loadBoth();
        // A deep copy taken before the filter is chosen, so a later change of the secondary
        // layer's picture cannot change it too.
        const QImage secondaryBefore = secondary()->adjustedImage()->copy();
        chooseFilter(2);
        QCOMPARE(primary()->filter(), acc().filterList0()[2].get());
        QCOMPARE(primary()->filterPos(), 2);
        QVERIFY(acc().optionsWidget());
        QCOMPARE(acc().filtersRow()->indexOf(acc().optionsWidget()), 1); // right of the list
        QCOMPARE(acc().optionsWidget()->findChildren<QRadioButton*>().size(), 4);
        QVERIFY(optionsSlider());
        QVERIFY(samePixels(*primary()->adjustedImage(),
                           filtered(acc().filterList0()[2].get(), *primary()->sourceImage())));
        // Without this the comparison above would also hold for a filter that does nothing to the
        // picture.
        QVERIFY(!samePixels(*primary()->adjustedImage(), *primary()->sourceImage()));
        QVERIFY(samePixels(*secondary()->adjustedImage(), secondaryBefore));
        QVERIFY(!secondary()->filter());

        // Invert Colors puts the "(no options)" panel in its place.
        chooseFilter(6);
        QCOMPARE(acc().optionsWidget()->objectName(), QStringLiteral("Invert ColorsOptsWgt"));
        // The old panel must be gone from the page by the time the choice returns; one still
        // parented there while waiting for its deletion would be found.
        QCOMPARE(
            acc().filtersPage()->findChildren<QWidget*>(QStringLiteral("SharpenOptsWgt")).size(),
            0);
    }

    void eachLayerUsesItsOwnFilters()
    {
        loadBoth();
        chooseFilter(2); // Primary: Sharpen
        makeActive(1);
        QVERIFY(acc().filterListView()->selectedItems().isEmpty());
        QVERIFY(!acc().optionsWidget());
        QVERIFY(!secondary()->filter());

        chooseFilter(0); // Secondary: its own Blur at half strength
        // Each layer index has a list of filter objects of its own. The same position therefore
        // gives two separate Blur objects, each with its own strength: 0.5 here leaves the other
        // at 1.0.
        QCOMPARE(secondary()->filter(), acc().filterList1()[0].get());
        optionsSlider()->setValue(0.5f);
        // The static casts rest on position 0 being a filter of this class in both lists; nothing
        // checks it at run time.
        auto* blur1 = static_cast<KvImageFilterConvolveRanged*>(acc().filterList1()[0].get());
        auto* blur0 = static_cast<KvImageFilterConvolveRanged*>(acc().filterList0()[0].get());
        QCOMPARE(blur1->getStrength(), 0.5f);
        QCOMPARE(blur0->getStrength(), 1.0f);
        QVERIFY(samePixels(*secondary()->adjustedImage(),
                           filtered(blur1, *secondary()->sourceImage())));

        makeActive(0);
        // Going back selects the row from the layer's stored filter position, and the panel of
        // that filter is built again with it.
        QCOMPARE(acc().filterListView()->selectedItems(),
                 QList<QTreeWidgetItem*>{acc().itemAtPosition(2)});
        QCOMPARE(acc().optionsWidget()->objectName(), QStringLiteral("SharpenOptsWgt"));
        QCOMPARE(primary()->filter(), acc().filterList0()[2].get());
        makeActive(1);
        // The panel was torn down in between, so the 0.5 must have come from the filter object and
        // not from the old slider.
        QCOMPARE(optionsSlider()->getValue(), 0.5f);
        QCOMPARE(secondary()->filter(), acc().filterList1()[0].get());

        QCOMPARE(dlg->getActiveFilterByPos(0), acc().filterList1()[0].get());
        makeActive(0);
        QCOMPARE(dlg->getActiveFilterByPos(0), acc().filterList0()[0].get());
        QVERIFY(dlg->getActiveFilterByPos(0) != acc().filterList1()[0].get());
        // Positions just past either end, 7 and -1, give null and not a filter.
        QVERIFY(!dlg->getActiveFilterByPos(7));
        QVERIFY(!dlg->getActiveFilterByPos(-1));
        KvImageFilter* viaMeta = nullptr;
        // The call by name must find the slot with this exact return type; a renamed type or slot
        // would make invokeMethod return false.
        QVERIFY(QMetaObject::invokeMethod(dlg.get(), "getActiveFilterByPos",
                                          Q_RETURN_ARG(KvImageFilter*, viaMeta), Q_ARG(int, 5)));
        QCOMPARE(viaMeta, acc().filterList0()[5].get());
    }

    void samePositionOnBothLayersShowsEachOwnPanel()
    {
        loadBoth();
        chooseFilter(0);
        optionsSlider()->setValue(0.5f); // the Primary's Blur at half strength
        makeActive(1);
        chooseFilter(0);
        // The new panel belongs to the secondary layer's Blur, which is still at full strength;
        // 0.5 here would mean that it shows the other layer's filter.
        QCOMPARE(optionsSlider()->getValue(), 1.0f);
        // The same row stays selected, yet the panel is rebuilt for the
        // active layer's own filter: moving it leaves the other one alone.
        makeActive(0);
        QCOMPARE(optionsSlider()->getValue(), 0.5f);
        optionsSlider()->setValue(0.25f);
        QCOMPARE(
            static_cast<KvImageFilterConvolveRanged*>(acc().filterList0()[0].get())->getStrength(),
            0.25f);
        QCOMPARE(
            static_cast<KvImageFilterConvolveRanged*>(acc().filterList1()[0].get())->getStrength(),
            1.0f);
        QCOMPARE(acc().filtersPage()->findChildren<KvFloatSlider*>().size(),
                 1); // one panel at a time
    }

    void swapChoosesFilterFromActiveIndexList()
    {
        loadBoth();
        makeActive(1);
        chooseFilter(6);
        QCOMPARE(secondary()->filter(), acc().filterList1()[6].get());
        makeActive(0);
        // The pointer is taken before the swap, so it can be told afterwards that the layer object
        // itself moved and was not copied.
        KvEditLayer* moving = secondary();
        dlg->blendChannelsSwap();
        QCOMPARE(primary(), moving);
        QCOMPARE(primary()->filterPos(), 6);
        // The layer keeps its position 6, but the filter at that position is taken from the list
        // of the index it now has. Keeping the object from the second list would tie the primary
        // layer to the secondary layer's options.
        QCOMPARE(primary()->filter(), acc().filterList0()[6].get());
        QCOMPARE(acc().filterListView()->selectedItems(),
                 QList<QTreeWidgetItem*>{acc().itemAtPosition(6)});
        QVERIFY(acc().optionsWidget());
    }

    void resetFiltersTabDetaches()
    {
        loadBoth();
        chooseFilter(4);
        // The reset button works on the current tab, and 2 is the filters page. Without this it
        // would reset another page and leave the filter set.
        acc().adjustTabs()->setCurrentIndex(2);
        dlg->findChild<QPushButton*>(QStringLiteral("cmdResetCurrent"))->click();
        QVERIFY(!primary()->filter());
        // -1 stands for no filter, since 0 is a real position, that of Blur.
        QCOMPARE(primary()->filterPos(), -1);
        QVERIFY(acc().filterListView()->selectedItems().isEmpty());
        QVERIFY(!acc().optionsWidget());
        QVERIFY(samePixels(*primary()->adjustedImage(), *primary()->sourceImage()));
    }

    void grayModeChangeRecomputes()
    {
        const auto rebuilds = showAndCountRebuilds();
        QVERIFY(rebuilds);
        chooseFilter(5);
        auto* gray = static_cast<KvImageFilterColorGray*>(acc().filterList0()[5].get());
        QSignalSpy spy(gray, &KvImageFilter::parmsChanged);
        QAbstractButton* hue = nullptr;
        for (QRadioButton* button : acc().optionsWidget()->findChildren<QRadioButton*>())
            if (button->text() == QStringLiteral("Hue"))
                hue = button;
        QVERIFY(hue);
        // Choosing the filter has already rebuilt the result, so the count is cleared to measure
        // the click on the mode alone.
        rebuilds->count = 0;
        hue->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(rebuilds->count, 1);
        QCOMPARE(gray->getGrayMode(), int(KvImageFilterColorGray::Hue));
        // Computed after the click, as it uses the filter object with its current mode; taken
        // earlier it would show the old one.
        const QImage expected = filtered(gray, *primary()->sourceImage());
        QVERIFY(samePixels(*primary()->adjustedImage(), expected));
        QCOMPARE(primary()->changeCount(), 0);
        // The blend type is None, so the final result must equal the filtered primary picture even
        // though a secondary one is loaded.
        QVERIFY(samePixels(*acc().state().resultImage, expected));
    }

    void filterApplyOnlyInforms()
    {
        QString title;
        QString text;
        // The message box blocks in selFilterApply() with an event loop of its own, so the step
        // that reads and closes it has to be queued first and runs inside that loop. Without it
        // the test would hang. If no box appears, title and text stay empty and the comparisons
        // fail.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                box->accept();
            }
        });
        dlg->selFilterApply();
        QCOMPARE(title, QStringLiteral("Image Filters"));
        QCOMPARE(
            text,
            QStringLiteral("Filters are currently under development, and are not yet activated."));
        QVERIFY(!primary()->filter());
    }
};

KV_PANEL_SUITE(EditorPanelsTest)
#include "tst_editorpanels.moc"
