// The Render Editor dialog on the offscreen platform: its start state, the
// update routines, zoom, the Compare view, the image sources and opening.
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <memory>

#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"
#include "albumlink/albumdrag.h"
#include "imaging/comparecanvas.h"
#include "filters/imagefilter.h"
#include "imaging/imagediff.h"
#include "imaging/levels.h"
#include "imaging/pixel.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvdisplayscale.h"
#include "kvcore/kvpanemgr.h"
#include "tests/common/editoraccess.h"
#include "tests/common/imagewords.h"
#include "tests/common/kvtestfixture.h"
#include "tests/editor/messagecatcher.h"

namespace {

// Red 32, green 64, blue 96. Three unequal channels let a test tell them apart: the red histogram
// puts this colour in bin 0x20, while its value, the largest channel, falls in bin 0x60.
const QRgb kColourA = 0xFF204060u;
const QRgb kColourB = 0xFFA0C0E0u;
// The two greys of the checkerboard the Compare canvas shows where a picture does not reach.
// Squares are 16 pixels wide and the one at (0, 0) is dark, so a pixel is dark when x / 16 + y /
// 16, both cut to whole numbers, is even: (80, 50) gives 5 + 3 and is dark, (90, 10) gives 5 + 0
// and is light.
const QRgb kLight = 0xFFC0C0C0u;
const QRgb kDark = 0xFF808080u;


// Busy cursors still set when the last rig went; every test checks it.
int busyDepthAtEnd = 0;

// A host, a shown editor, and a Results view whose contents are 500 x 500.
struct EditorRig
{
    // Order matters here. The main window is sized first because the editor takes its maximum size
    // from it on opening, and the album is filled before the editor is built because albumIndex is
    // looked up during construction. An index of -1 opens the editor with no image; withAlbum adds
    // two entries whatever the index is.
    explicit EditorRig(int albumIndex = -1, bool withAlbum = false)
    {
        host.mainWindow()->resize(1600, 1200);
        if (withAlbum) {
            pane = new KvRendAlbumPane;
            host.mainWindow()->getPaneMgr()->addPane(pane);
            // One wide and one tall entry, so that a size alone tells which of them was loaded: 64
            // x 32 is entry 0, 32 x 64 is entry 1.
            QImage first = filled(64, 32, kColourA, QImage::Format_RGB32);
            QImage second = filled(32, 64, kColourB, QImage::Format_RGB32);
            QString name0 = QStringLiteral("First");
            QString name1 = QStringLiteral("Second");
            pane->addImage(&first, name0);
            pane->addImage(&second, name1);
        }
        editor = std::make_unique<KvEditTextureDlg>(host.mainWindow(), albumIndex);
        // The frame is added on both sides so that the contents come to 500 x 500 whatever frame
        // the style draws. The zoom tests build on that number: a 2000 x 1000 picture first fits
        // at 0.25, as 500 x 250.
        for (const char* name : {"resultsScrollView", "compareScrollView"}) {
            auto* view = editor->findChild<KvLayerResultView*>(QString::fromLatin1(name));
            view->setFixedSize(500 + 2 * view->frameWidth(), 500 + 2 * view->frameWidth());
        }
        // The editor is shown and its pending events are run, so that layout and first paint are
        // over before a test reads a size or sends a mouse position.
        editor->show();
        QCoreApplication::processEvents();
    }
    ~EditorRig()
    {
        // The editor goes while the host still stands, and the cursor depth is read after that, so
        // a busy cursor that the editor's own destruction puts back is not counted as left over. A
        // test ends by leaving its scope, by a failed check too, so this runs before cleanup()
        // reads the number.
        editor.reset();
        busyDepthAtEnd = KvApp::busyCursorDepth();
    }

    KvLayerResultView* view(const char* name) const
    {
        // Gives null when no view has that object name; the tests use the result without asking,
        // so a renamed view shows up as a crash and not as a failed comparison.
        return editor->findChild<KvLayerResultView*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const
    {
        return editor->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString zoomText() { return access().zoomLabel()->text(); }
    KvEditTextureDlgTest access() { return KvEditTextureDlgTest(*editor); }
    // Reads the image handed to the display widget, not the screen. Coordinates are canvas pixels
    // as long as the canvas is shown at 100%, which holds for the small pictures used with it;
    // what the widget paints on top, such as the wipe line, is not in it.
    QRgb comparePixel(int x, int y) { return access().compareDisplay()->image().pixel(x, y); }
    void chooseCompareType(int id) { access().compareTypeMenu()->actionForId(id)->trigger(); }
    // The Compare menus list Primary, Secondary and Result, then the album.
    void chooseCompare(int side, int id)
    {
        // The menu is not really opened, so aboutToShow is sent by hand to let whatever fills it
        // on opening run before the id is looked up. Ids 0, 1 and 2 are Primary, Secondary and
        // Result; album entries follow from 3, so entry 1 is id 4.
        KvIdMenu* menu = access().compareMenu(side);
        emit menu->aboutToShow();
        menu->actionForId(id)->trigger();
    }

    // Members are destroyed in reverse order, so the host, declared first, outlives the editor.
    // The pane is a plain pointer because the rig does not delete it; a test that deletes it
    // itself must set this to null.
    KvTestApp host;
    KvRendAlbumPane* pane = nullptr;
    std::unique_ptr<KvEditTextureDlg> editor;
};

} // namespace

// Nearly every test builds its own rig on the stack, drives the editor through its slots, buttons
// or synthetic events, and reads the outcome through the access object or from named child
// widgets. Qt Test runs the private slots in the order declared here, pairs a slot with the one of
// the same name ending in _data, and calls cleanup() after each test and each data row.
class TestEditorDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The pixel limit is global and outlives the rig. A test that fails between setting and
        // clearing it would otherwise make the zooms of later tests fail too; 0 lifts the limit.
        setZoomPixelLimit(0);
        // Every busy cursor the editor set was cleared, early returns included.
        const int depth = busyDepthAtEnd;
        // Copied and cleared before the check, because a failing QCOMPARE returns at once and the
        // old depth would then be blamed on the next test as well.
        busyDepthAtEnd = 0;
        QCOMPARE(depth, 0);
    }

    void slotsKeepTheirDeclarationOrder();
    void newEditorStartState();
    void opensModalUnlessCtrlIsHeld();
    void destroysItsFiltersAndCopies();

    void resultLabelFollowsTheComposition();
    void pasteShowsItsOwnSize();
    void returnNeverClosesTheEditor_data();
    void returnNeverClosesTheEditor();
    void okAndEscapeStillClose();
    void fitsASmallScreen_data();
    void fitsASmallScreen();
    void opensLargeEnoughForARender();
    void remembersItsSizeAndPlace();
    void suppressedRefreshRecomputesButLeavesTheView();
    void resetAllKeepsTheOtherLayer();
    void resetAllRecomputesTheValueHistogram();
    void adjustTabChangeRefreshesCompare();

    void smallImageZoomsAboveTheFit();
    void zoomKeys();
    void ctrlWheelZoomsAboutTheCursor();
    void largeImageZoomsOutUntilItFits();
    void modifierSteps();
    void zoomLimitsSetTheButtons();
    void eachPageKeepsItsOwnZoom();
    void dragPansTheView();
    void refusedAllocationLowersTheZoomOnce();
    void refusedAllocationAtTheLowestZoomStops();

    void displayWidgetPaintsTheExposedPart();
    void checkerboardTiles();
    void compareCanvasWipe();
    void compareOpacity_data();
    void compareOpacity();
    void compareToggle();
    void compareOneSideEmpty();
    void resultsProbeLine();
    void compareProbeLine();
    void compareDifferenceTypes();
    void compareFiguresLine();
    void wipeLineDragsTheSplit();
    void compareResultFollowsChanges();
    void compareFollowsTheSwap();
    void albumChangeResetsAlbumSelectors();
    void albumGoesWhileTheEditorUsesIt();

    void thumbnailAcceptsAlbumDragsAndFiles();
    void dropFromAlbumLoadsTheOtherLayer();
    void dropFromElsewhereIsIgnored();
    void unreadableEntryChangesNothing();
    void albumIndexBecomesThePrimary();
    void openedOnAnEntryTheLabelDescribesTheResults();
    void albumStripChoosesSources();
    void activeImageRadioButtons();
    void swapTwiceRestoresEverything();
};

// Compares the class's public slots, as the meta-object lists them, with a fixed list in the same
// order. Adding, removing, renaming or moving a public slot, or changing its parameter types,
// therefore means editing this list, and the count below when the number changes.
void TestEditorDialog::slotsKeepTheirDeclarationOrder()
{
    const QStringList expected = {
        "fileSaveAs()",
        "fileOpen()",
        "saveToAlbum()",
        "editCopyToClipboard()",
        "editPasteFromClipboard()",
        "slotActiveImageChanged(int)",
        "adjustTabChanged(QWidget*)",
        "viewTabChanged(QWidget*)",
        "levelTypeChanged(int)",
        "levelMinChanged(float)",
        "levelMaxChanged(float)",
        "levelMidpointChanged(float)",
        "slotColorTypeChanged(int)",
        "slotColorChange1(float)",
        "slotColorChange2(float)",
        "slotColorChange3(float)",
        "slotBrightChange1(float)",
        "slotBrightChange2(float)",
        "slotBrightChange3(float)",
        "slotFlipDirChanged(int)",
        "slotRotStepChanged(int)",
        "selFilterChanged(QTreeWidgetItem*)",
        "filterParmsChanged()",
        "selFilterApply()",
        "getActiveFilterByPos(int)",
        "blendTypeChanged()",
        "blendTypeChanged(int)",
        "blendStrengthChanged(float)",
        "blendMinChanged(float)",
        "blendMaxChanged(float)",
        "blend0Changed()",
        "blend1Changed()",
        "blend0IconDropped(QWidget*)",
        "blend1IconDropped(QWidget*)",
        "blendChannelsSwap()",
        "blendPropStrengthChanged()",
        "blendAlignChangedH(int)",
        "blendAlignChangedV(int)",
        "rendAlbumDoubleClicked(QListWidgetItem*)",
        "rendAlbumContextMenuRequest(QListWidgetItem*,QPoint)",
        "rendAlbumSelectedToLayer(int)",
        "rendAlbumEditPrefsIconSize()",
        "rendAlbumEditPrefsRendCnt()",
        "rendAlbumEditPrefsRendSize()",
        "rendAlbumRemoveImage()",
        "resetTabValues()",
        "resetAll()",
        "zoomIn()",
        "zoomOut()",
        "zoomToFit()",
        "imageMenu0Build()",
        "imageMenu1Build()",
        "imageMenu0Changed(int)",
        "imageMenu1Changed(int)",
        "compareMenu0Build()",
        "compareMenu1Build()",
        "compareMenu0Changed(int)",
        "compareMenu1Changed(int)",
        "compareTypeChanged(int)",
        "compareSliderChanged(float)",
        "compareToggleChanged(bool)",
        "compareToggleClicked()",
        "compareSourceSwap()",
        "renderAlbumListChanged()",
    };
    const QMetaObject& meta = KvEditTextureDlg::staticMetaObject;
    QStringList declared;
    int signalCount = 0;
    // Starting at methodOffset() leaves out what the base classes declare; a loop from 0 would
    // bring in the slots and signals of QDialog, QWidget and QObject.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // Signatures come in Qt's normalised form, without const and reference marks, which is why
        // the list says QPoint where the declaration may say const QPoint&. Slots that are not
        // public are passed over and may change freely.
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public)
            declared << QString::fromLatin1(method.methodSignature());
        if (method.methodType() == QMetaMethod::Signal)
            ++signalCount;
    }
    // The length of the list is checked by itself first, so that a slip in editing the list is
    // told apart from a change in the class.
    QCOMPARE(expected.size(), 64);
    QCOMPARE(declared, expected);
    QCOMPARE(signalCount, 0);
    // A signature does not carry the return type, so the list above would not notice a change of
    // it. This slot hands back a filter that callers use, hence the separate check.
    QCOMPARE(QByteArray(meta.method(meta.indexOfSlot("getActiveFilterByPos(int)")).typeName()),
             QByteArray("KvImageFilter*"));
}

// Pins down what an editor opened without an image shows before anything is loaded. Other tests
// start from these values, for instance the Primary as active layer, the 50% wipe and the Results
// page in front.
void TestEditorDialog::newEditorStartState()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    QCOMPARE(rig.editor->windowTitle(), QStringLiteral("Render Editor"));
    QCOMPARE(rig.editor->objectName(), QStringLiteral("KvEditImage"));
    QCOMPARE(rig.editor->maximumSize(), QSize(1600, 1200));
    for (int i = 0; i < 2; ++i)
        QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(i))->text(),
                 QStringLiteral("(No Image)"));
    QCOMPARE(a.thumbnail(0)->text(), QStringLiteral("Primary"));
    QCOMPARE(a.thumbnail(1)->text(), QStringLiteral("Secondary"));
    // findChild returns the first radio button it meets in the child tree, so this also fixes the
    // order in which they are created: the Primary's comes before the Secondary's and before those
    // of the adjustment pages.
    auto* primaryRadio = rig.editor->findChild<QRadioButton*>();
    QVERIFY(primaryRadio && primaryRadio->text() == QStringLiteral("Primary")
            && primaryRadio->isChecked());
    QCOMPARE(a.state().activeLayer, 0);
    QCOMPARE(a.adjustTabs()->currentIndex(), 0);
    QCOMPARE(a.adjustTabs()->tabText(0), QStringLiteral("Color"));
    QCOMPARE(a.adjustTabs()->count(), 5);
    QCOMPARE(a.viewTabs()->tabText(0), QStringLiteral("Results"));
    QCOMPARE(a.viewTabs()->tabText(1), QStringLiteral("Compare"));

    // Compare: Primary against Secondary, Horizontal Wipe at 50%.
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(0))->text(), QStringLiteral("Primary"));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(1))->text(), QStringLiteral("Secondary"));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareTypeMenu())->text(),
             QStringLiteral("Horizontal Wipe"));
    // Menu order and ids differ. 1, 2 and 3 are Horizontal Wipe, Vertical Wipe and Toggle, and 0,
    // Opacity, comes after them. The ids are what the state stores and what chooseCompareType()
    // takes, so reordering the menu must leave them alone.
    QCOMPARE(a.compareTypeMenu()->ids(), QList<int>({1, 2, 3, 0, 4, 5}));
    QCOMPARE(a.state().compareType, 1);
    QCOMPARE(a.compareSlider()->getValue(), 0.5f);
    // isHidden() and not isVisible(): the Compare page is behind the Results page, so nothing on
    // it is visible at this point, while isHidden() tells whether the button itself was hidden.
    QVERIFY(a.compareToggleButton()->isHidden());
    QCOMPARE(a.state().compareChoice0, 0);
    QCOMPARE(a.state().compareChoice1, 1);
    // Pointers are compared, not pixels. For a live choice the Compare state refers to the layer's
    // own image and holds no copy, unlike an album choice, whose copy it owns.
    QCOMPARE(a.state().compareImage0, a.primary().adjustedImage());
    QCOMPARE(a.state().compareImage1, a.secondary().adjustedImage());
    QCOMPARE(a.compareMenu(0)->text(2), QStringLiteral("Result"));

    // Two empty layers make an empty canvas, shown by the fit rule at zoom 0.
    QCOMPARE(a.state().compareZoom, 0.0f);
    QCOMPARE(a.state().resultsZoom, 1.0f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 0% (0 X 0)"));
    QVERIFY(!rig.button("cmdZoomOutBtn")->isEnabled());
    QVERIFY(rig.button("cmdZoomInBtn")->isEnabled());
    // Nothing was composed after the label was built, nor displayed.
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("(image size)"));
    QCOMPARE(a.resultsDisplay()->size(), QSize(0, 0));
    // The lookups below go by object name, which the tests here rely on throughout; the checks
    // fail when a name has changed, even if the button is still there.
    for (const char* name : {"cmdResetAll", "cmdResetCurrent", "cmdZoomFitBtn"})
        QVERIFY(rig.button(name));
    for (const char* name : {"tbSaveAs", "tbOpen", "tbRenderToAlbum", "tbCopy", "tbPaste"})
        QVERIFY(rig.editor->findChild<QToolButton*>(QString::fromLatin1(name)));
}

// Whether openEditor() makes the editor modal depends on the modifier keys the host reports at the
// moment of the call, which the test sets by hand. Both editors stay alive side by side until the
// loop at the end closes them.
void TestEditorDialog::opensModalUnlessCtrlIsHeld()
{
    KvTestApp host;
    host.mainWindow()->resize(1500, 1100);
    host.setModifiers(Qt::ControlModifier);
    std::unique_ptr<KvEditTextureDlg> modeless(KvEditTextureDlg::openEditor(-1));
    QVERIFY(modeless->isVisible());
    QVERIFY(!modeless->isModal());
    QCOMPARE(modeless->parentWidget(), static_cast<QWidget*>(host.mainWindow()));

    host.setModifiers(Qt::NoModifier);
    std::unique_ptr<KvEditTextureDlg> modal(KvEditTextureDlg::openEditor(-1));
    QVERIFY(modal->isModal());
    // Hidden, not closed: a modal window would keep input from the modeless editor, but closing it
    // here would delete it before the loop below can watch that happen.
    modal->hide();

    // The limit is the main window's size when the editor was opened.
    QCOMPARE(modeless->maximumSize(), QSize(1500, 1100));
    host.mainWindow()->resize(1800, 1300);
    QCOMPARE(modeless->maximumSize(), QSize(1500, 1100));

    // Closing an editor deletes it, the modal one too.
    for (KvEditTextureDlg* editor : {modeless.release(), modal.release()}) {
        // release() gave up the smart pointers' ownership because closing deletes the editor, and
        // a second delete would follow otherwise. The QPointer turns null when the object goes, so
        // it can be asked afterwards.
        QPointer<KvEditTextureDlg> watched(editor);
        editor->show();
        editor->close();
        // Deletion on close is posted as a deferred delete. An ordinary processEvents() with no
        // event loop running would leave that event waiting, so it is sent explicitly here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }
}

// Builds up what an editor may own, an album copy in Compare and filters with an options panel,
// and then destroys the editor alone while host and album stay.
void TestEditorDialog::destroysItsFiltersAndCopies()
{
    auto rig = std::make_unique<EditorRig>(0, true);
    rig->chooseCompare(0, 3); // an owned album copy
    auto* filters = rig->editor->findChild<QTreeWidget*>();
    QVERIFY(filters);
    // Choosing a list entry is what gives the active layer its filter. Position 0 is asked for
    // afterwards, so one watched filter is in use by the layer and the other merely waits in the
    // list; both have to go.
    filters->setCurrentItem(filters->topLevelItem(2)); // Sharpen, with its options panel
    QPointer<KvImageFilter> primaryBlur = rig->editor->getActiveFilterByPos(0);
    QPointer<KvImageFilter> sharpen = rig->access().primary().filter();
    // Without this check the two at the end would pass just as well if no filter had been found in
    // the first place.
    QVERIFY(primaryBlur && sharpen);
    rig->editor.reset();
    QVERIFY(!primaryBlur);
    QVERIFY(!sharpen);
}

// The label and the result image follow the active layer. Loading the other layer updates that
// layer's thumbnail but leaves the size shown as it was.
void TestEditorDialog::resultLabelFollowsTheComposition()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(640, 480, kColourA, QImage::Format_RGB32));
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 640 X 480"));
    QCOMPARE(a.state().resultImage->size(), QSize(640, 480));
    QCOMPARE(a.state().resultImage->pixel(5, 5), kColourA);

    // Loading the Secondary while the Primary is active keeps showing the Primary.
    a.loadLayer(1, filled(200, 100, kColourB, QImage::Format_RGB32));
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 640 X 480"));
    QVERIFY(a.thumbnail(1)->text().isEmpty());
    // Thumbnails are shrunk to at most 91 pixels with the proportions kept: 200 x 100 becomes 91
    // wide and 100 * 91 / 200 = 45.5 high, cut to 45.
    QCOMPARE(a.thumbnail(1)->pixmap(Qt::ReturnByValue).size(), QSize(91, 45));
}

// A pasted image replaces the result and not a layer. The 300 x 200 picture is shown with its own
// size until something composes the layers again.
void TestEditorDialog::pasteShowsItsOwnSize()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(640, 480, kColourA, QImage::Format_RGB32));
    QApplication::clipboard()->setImage(filled(300, 200, kColourB, QImage::Format_RGB32));
    rig.editor->editPasteFromClipboard();
    QCOMPARE(a.state().resultImage->size(), QSize(300, 200));
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 300 X 200"));
    // The next composition shows the Primary, and its size, again.
    rig.editor->slotRotStepChanged(1);
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 480 X 640"));
}

// One row for each kind of control that may have the focus when Return is pressed. The strings are
// keys that the test maps to a widget; a key ending in "menu" also tells it to expect a menu to
// open.
void TestEditorDialog::returnNeverClosesTheEditor_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("filter list") << "filters";
    QTest::newRow("radio button") << "radio";
    QTest::newRow("Histogram Type menu button") << "levels menu";
    QTest::newRow("blend type menu button") << "blend menu";
    QTest::newRow("slider") << "slider";
    QTest::newRow("the editor itself") << "editor";
}

// In a QDialog a Return that the focused control does not take goes on to the dialog, which may
// click a default button and close. The test sends Return and keypad Enter to each control and
// then checks that the editor is still open and its edit still there.
void TestEditorDialog::returnNeverClosesTheEditor()
{
    QFETCH(QString, control);
    EditorRig rig(0, true);
    QPointer<KvEditTextureDlg> editor = rig.editor.get();
    editor->slotColorChange1(2.0f); // an adjustment Return must not throw away

    // Finds the first push button with a menu inside the named container, or null if there is
    // none. The button's own text is no help, since it shows the current choice.
    const auto menuButtonIn = [&](const char* container) -> QPushButton* {
        auto* box = editor->findChild<QWidget*>(QString::fromLatin1(container));
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->menu())
                return button;
        }
        return nullptr;
    };
    // The "editor" row matches none of the branches below and keeps this value, so the keys then
    // go to the dialog itself.
    QWidget* target = editor;
    QRadioButton* radio = nullptr;
    if (control == QLatin1String("filters")) {
        target = editor->findChild<QTreeWidget*>();
    } else if (control == QLatin1String("radio")) {
        for (QRadioButton* r : editor->findChildren<QRadioButton*>()) {
            if (r->text() == QLatin1String("90 degrees"))
                radio = r;
        }
        target = radio;
    } else if (control == QLatin1String("levels menu")) {
        target = menuButtonIn("KvLevelsWidget");
    } else if (control == QLatin1String("blend menu")) {
        target = menuButtonIn("KvBlendWidget");
    } else if (control == QLatin1String("slider")) {
        target = editor->findChild<KvFloatSlider*>();
    }
    // Stops here if a label, container name or widget class searched for above no longer exists,
    // before the target is used.
    QVERIFY(target);
    KvExtendedTabWidget* tabs = rig.access().adjustTabs();
    // A widget on a page that is not in front cannot take the focus, so the page holding the
    // target is brought forward first. Targets outside the adjustment tabs leave the current page
    // alone.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(target))
            tabs->setCurrentIndex(i);
    }
    target->setFocus();
    QCOMPARE(editor->focusWidget(), target);

    // A menu that Return opens is closed again at once.
    bool menuShown = false;
    // A menu opened from a push button runs its own event loop, so keyClick() does not return
    // until the menu is gone. The timer keeps firing inside that loop and closes the popup;
    // without it the test would hang.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    closer.start(5);
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClick(target, Qt::Key_Enter);
    closer.stop();
    QCoreApplication::processEvents();

    // The QPointer comes first because the lines after it use the editor. A result of 0 rules out
    // acceptance but is also the value of a rejected dialog, so it is isVisible() that rules out
    // rejection.
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->result(), 0);
    QCOMPARE(rig.access().primary().colorValues()[0], 2.0f);
    if (radio) {
        // Return is not merely swallowed on a radio button: it selects it, and "90 degrees"
        // reaches the layer as one rotation step.
        QVERIFY(radio->isChecked());
        QCOMPARE(rig.access().primary().rotStep(), 1);
    }
    if (control.endsWith(QLatin1String("menu")))
        QVERIFY(menuShown);
}

// The counterpart of the Return test: the two intended ways out still work and report different
// results. A fresh rig is built for each round, because the first one's editor is closed by then.
void TestEditorDialog::okAndEscapeStillClose()
{
    for (const bool escape : {false, true}) {
        EditorRig rig;
        if (escape)
            QTest::keyClick(rig.editor.get(), Qt::Key_Escape);
        else
            rig.editor->okButton()->click();
        QVERIFY(!rig.editor->isVisible());
        QCOMPARE(rig.editor->result(), escape ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }
}

// A host with an album of two entries at the given thumbnail size, and a
// main window as large as a desktop's.
struct ScreenRig
{
    // The thumbnail size is stored before the pane and the editor exist, so neither can have
    // picked up another one. Unlike EditorRig this rig fixes no view's size, so the editor's own
    // layout decides the sizes under test.
    explicit ScreenRig(int iconSize = 91)
    {
        host.mainWindow()->resize(1920, 1080);
        KvAppSettings("KvRenderAlbum").setIntValue("IconSizeX", iconSize);
        KvAppSettings("KvRenderAlbum").setIntValue("IconSizeY", iconSize);
        pane = new KvRendAlbumPane;
        host.mainWindow()->getPaneMgr()->addPane(pane);
        for (const char* name : {"wide", "tall"}) {
            QImage image = filled(64, 32, kColourA, QImage::Format_RGB32);
            QString n = QString::fromLatin1(name);
            pane->addImage(&image, n);
        }
    }
    // Opens the editor on entry 0, shown and laid out. The caller owns it and has to let it go
    // before the rig, whose main window is its parent; a local declared after the rig does that by
    // itself.
    std::unique_ptr<KvEditTextureDlg> openEditor()
    {
        auto editor = std::make_unique<KvEditTextureDlg>(host.mainWindow(), 0);
        editor->show();
        QCoreApplication::processEvents();
        return editor;
    }

    KvTestApp host;
    KvRendAlbumPane* pane = nullptr;
};

void TestEditorDialog::fitsASmallScreen_data()
{
    QTest::addColumn<int>("iconSize");
    QTest::newRow("default thumbnails") << 91;
    QTest::newRow("largest thumbnails") << 400;
}

// Checks the least size the editor can be given, with normal and with the largest thumbnails. If
// the album strip grew with its thumbnails, the 400 pixel row would push the minimum height beyond
// the screen.
void TestEditorDialog::fitsASmallScreen()
{
    QFETCH(int, iconSize);
    ScreenRig rig(iconSize);
    auto editor = rig.openEditor();
    // 1024 x 700 less room for the window's title bar.
    const QSize least = editor->minimumSizeHint().expandedTo(editor->minimumSize());
    QVERIFY2(least.width() <= 1024 && least.height() <= 660,
             qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
    // The strip keeps to its share and scrolls.
    auto* strip = editor->findChild<QListWidget*>();
    QVERIFY(strip);
    // With the numbers put in, the bound is the larger of 91 + 37 = 128 and 600 / 5 = 120, so 128
    // pixels, and it holds for 400 pixel thumbnails too.
    QVERIFY(strip->maximumHeight() <= std::max(91 + 37, 600 / 5));
}

// preferredSize() takes the room available and returns the size to open at. It is tried with a
// desktop's room, where the view must reach 640 x 480, and with a small screen's, where the result
// must stay inside the room given.
void TestEditorDialog::opensLargeEnoughForARender()
{
    ScreenRig rig;
    auto editor = rig.openEditor();
    // On a 1920 x 1080 screen the Results view shows 640 x 480 at 100 %.
    editor->resize(editor->preferredSize(QSize(1920, 1040)));
    // A resize leaves the layout to be redone later by an event. Activating it now gives the view
    // its new size before the viewport is measured.
    editor->layout()->activate();
    const QSize viewport = editor
                               ->findChild<KvLayerResultView*>(QStringLiteral("resultsScrollView"))
                               ->viewport()
                               ->size();
    QVERIFY2(viewport.width() >= 640 && viewport.height() >= 480,
             qPrintable(QStringLiteral("%1 x %2").arg(viewport.width()).arg(viewport.height())));
    // A screen too small for that gets all of itself and no more.
    const QSize small = editor->preferredSize(QSize(1024, 660));
    QVERIFY(small.width() <= 1024 && small.height() <= 660);
}

// Closing stores the geometry and the next editor takes it up. The first editor lives in a block
// of its own so that it is gone before the second opens.
void TestEditorDialog::remembersItsSizeAndPlace()
{
    ScreenRig rig;
    QRect kept;
    {
        auto editor = rig.openEditor();
        // A little above the minimum, so that the window is not pushed back to a limit, and by odd
        // amounts, so that the size is unlikely to be matched by a default. The geometry is then
        // read back, and what the window really took is what must return.
        editor->setGeometry(QRect(QPoint(20, 30), editor->minimumSizeHint() + QSize(7, 5)));
        kept = editor->geometry();
        editor->close();
    }
    auto again = rig.openEditor();
    QCOMPARE(again->geometry(), kept);
}

// A refresh does two jobs: it brings the layer's adjusted image up to date, and it composes and
// displays the result. While suppressUpdates is above zero only the first is done.
void TestEditorDialog::suppressedRefreshRecomputesButLeavesTheView()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(640, 480, kColourA, QImage::Format_RGB32));
    const QImage shownBefore = a.resultsDisplay()->image();

    // Set on the layer directly, past the editor's controls, so nothing refreshes by itself and
    // the change waits. The suppression is a counter, not a flag, so each increment needs its
    // decrement or the view would stay frozen.
    a.primary().setRotStep(1);
    ++a.state().suppressUpdates;
    a.refreshActiveLayer();
    --a.state().suppressUpdates;
    // No change is pending any more and the adjusted image is turned to 480 x 640, yet label,
    // result and display still show the 640 x 480 from before.
    QCOMPARE(a.primary().changeCount(), 0);
    QCOMPARE(a.primary().adjustedImage()->size(), QSize(480, 640));
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 640 X 480"));
    QCOMPARE(a.state().resultImage->size(), QSize(640, 480));
    QCOMPARE(a.resultsDisplay()->image(), shownBefore);

    // The layer has nothing left to recompute this time, but composing and displaying still have
    // to happen, or the turn made under suppression would stay unseen.
    a.refreshActiveLayer();
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 480 X 640"));
}

// Both reset buttons work on the active layer, here the Primary. The Secondary's flip is set up
// front as the thing that has to survive them.
void TestEditorDialog::resetAllKeepsTheOtherLayer()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(40, 20, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(40, 20, kColourB, QImage::Format_RGB32));
    a.primary().setRotStep(2);
    a.primary().setFlipDir(1);
    a.secondary().setFlipDir(2);

    // Reset Current Tab on Orientation, then Reset All, act on the Primary only.
    a.adjustTabs()->setCurrentIndex(4);
    // A change on a page other than the one being reset: Reset Current Tab on page 4 clears
    // rotation and flip and must leave this 2.0, which Reset All then takes back to 1.0.
    a.primary().setColorValues(2.0f, 1.0f, 1.0f);
    rig.button("cmdResetCurrent")->click();
    QCOMPARE(a.primary().rotStep(), 0);
    QCOMPARE(a.primary().flipDir(), 0);
    QCOMPARE(a.primary().colorValues()[0], 2.0f);
    rig.button("cmdResetAll")->click();
    QCOMPARE(a.primary().colorValues()[0], 1.0f);
    QCOMPARE(a.secondary().flipDir(), 2);
    QCOMPARE(a.primary().changeCount(), 0);
}

// Reset All puts the histogram type back to value, and the histogram has to be counted again with
// it. Left as it was, it would still hold the red counts under the value type.
void TestEditorDialog::resetAllRecomputesTheValueHistogram()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    // Red 0x20 and value 0x60 fall in different bins.
    const QImage image = filled(8, 4, kColourA, QImage::Format_RGB32);
    a.loadLayer(0, image);
    // Type 1 counts the red channel. All 8 x 4 = 32 pixels have red 0x20, so that one bin holds
    // 32.
    rig.editor->levelTypeChanged(1);
    QCOMPARE(a.primary().sourceHistogram()->bin(0x20), 32.0f);

    rig.button("cmdResetAll")->click();
    QCOMPARE(a.primary().levelType(), 8);
    // The expected histogram is counted afresh from the same image and compared bin by bin. A
    // leftover red one would differ at bin 0x20, which is empty for value, and at 0x60, where the
    // 32 pixels belong.
    KvHistogramData value;
    histogramOf(image, 8, value);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(a.primary().sourceHistogram()->bin(i), value.bin(i));
}

// Both Compare sides show Result, so the canvas has exactly the result's size and a quarter turn
// can be read from it: 100 x 50 becomes 50 x 100. The turn is set without a refresh; changing the
// adjustment tab is what carries it through.
void TestEditorDialog::adjustTabChangeRefreshesCompare()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    rig.chooseCompare(0, 2); // Result
    rig.chooseCompare(1, 2);
    QCOMPARE(a.compareDisplay()->image().size(), QSize(100, 50));

    // The Results tab is showing, yet a tab change redraws the Compare view.
    a.primary().setRotStep(1);
    a.adjustTabs()->setCurrentIndex(1);
    QCOMPARE(a.viewTabs()->currentIndex(), 0);
    QCOMPARE(a.compareDisplay()->image().size(), QSize(50, 100));
}

// A picture smaller than the view fits at 100% and is not enlarged by the fit. The user may zoom
// above that, and the choice then has to hold although 400 x 300 and 480 x 360 still fit into 500
// x 500.
void TestEditorDialog::smallImageZoomsAboveTheFit()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    KvLayerResultView* view = rig.view("resultsScrollView");
    // All the sizes in this test rest on this area, so it is checked before anything else.
    QCOMPARE(view->contentsRect().size(), QSize(500, 500));
    a.loadLayer(0, filled(320, 240, kColourA, QImage::Format_RGB32));
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 100% (320 X 240)"));
    QVERIFY(!rig.button("cmdZoomOutBtn")->isEnabled());
    // Smaller than the view, the picture sits in its middle.
    QCOMPARE(a.resultsDisplay()->geometry().center(), view->viewport()->rect().center());

    // A zoom chosen above the fit holds, though the picture still fits.
    rig.button("cmdZoomInBtn")->click();
    QCOMPARE(a.state().resultsZoom, 1.25f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 125% (400 X 300)"));
    QVERIFY(rig.button("cmdZoomOutBtn")->isEnabled());
    rig.button("cmdZoomInBtn")->click();
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 150% (480 X 360)"));
    QCOMPARE(a.resultsDisplay()->size(), QSize(480, 360));
    // A new result keeps the chosen zoom.
    a.loadLayer(0, filled(320, 240, kColourB, QImage::Format_RGB32));
    QCOMPARE(a.state().resultsZoom, 1.5f);
    QCOMPARE(a.resultsDisplay()->size(), QSize(480, 360));

    // Fit gives up the chosen 150% and returns to 100%, the upper bound for a picture that fits.
    // Zoom Out goes off again, since there is nothing below the fit to go to.
    rig.button("cmdZoomFitBtn")->click();
    QCOMPARE(a.state().resultsZoom, 1.0f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 100% (320 X 240)"));
    QVERIFY(!rig.button("cmdZoomOutBtn")->isEnabled());

    // Zoom Out stops at the fit.
    rig.button("cmdZoomInBtn")->click();
    rig.button("cmdZoomOutBtn")->click();
    QCOMPARE(a.state().resultsZoom, 1.0f);
    QVERIFY(!rig.button("cmdZoomOutBtn")->isEnabled());
}

// The keys are sent to an ordinary button to show that they work wherever the focus is inside the
// editor. The zoom buttons use Ctrl for a step of 0.01, but Ctrl is part of these shortcuts, so a
// key has to move by the full 0.25.
void TestEditorDialog::zoomKeys()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(320, 240, kColourA, QImage::Format_RGB32));
    QWidget* focus = rig.button("cmdResetAll");
    focus->setFocus();
    // Ctrl is the keys' own modifier, not the fine step.
    rig.host.setModifiers(Qt::ControlModifier);
    // The steps build on one another: 1.0, 1.25, 1.5, back to 1.25, then the fit and actual
    // pixels. For a 320 x 240 picture the last two are both 1.0, so the larger picture below is
    // needed to tell them apart.
    const struct
    {
        int key;
        float zoom;
    } steps[] = {{Qt::Key_Plus, 1.25f},
                 {Qt::Key_Plus, 1.5f},
                 {Qt::Key_Minus, 1.25f},
                 {Qt::Key_0, 1.0f},
                 {Qt::Key_1, 1.0f}};
    for (const auto& step : steps) {
        QTest::keyClick(focus, Qt::Key(step.key), Qt::ControlModifier);
        QCOMPARE(a.state().resultsZoom, step.zoom);
    }
    // The toolkit remembers the last key's modifiers as the keyboard state.
    QTest::keyRelease(focus, Qt::Key_Control, Qt::NoModifier);
    QVERIFY(rig.button("cmdZoomInBtn")->toolTip().contains(QStringLiteral("Ctrl++")));
    QVERIFY(rig.button("cmdZoomFitBtn")->toolTip().contains(QStringLiteral("Ctrl+0")));

    // The keys act on the page showing, and Ctrl+1 gives actual pixels.
    a.loadLayer(0, filled(2000, 1000, kColourA, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    // The fit of a 2000 x 1000 canvas, 500 x 250. Ctrl+1 then goes to 1.0, which a fit would not
    // give, and the Results zoom stays as it was.
    QCOMPARE(a.state().compareZoom, 0.25f);
    QTest::keyClick(focus, Qt::Key_1, Qt::ControlModifier);
    QTest::keyRelease(focus, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(a.state().compareZoom, 1.0f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 100% (2000 X 1000)"));
    QCOMPARE(a.state().resultsZoom, 1.0f);
}

// Zooming with the wheel must keep the image pixel under the cursor in place. One pixel of another
// colour at (200, 150) makes this checkable both through the view's own mapping and in the picture
// drawn.
void TestEditorDialog::ctrlWheelZoomsAboutTheCursor()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    QImage image = filled(320, 240, kColourA, QImage::Format_RGB32);
    image.setPixel(200, 150, kColourB);
    a.loadLayer(0, image);
    KvLayerResultView* view = rig.view("resultsScrollView");
    // Writing the zoom into the state changes nothing by itself; displaying the result again
    // applies it. At 2.5 the picture is 800 x 600, larger than the view both ways, so there is
    // room to scroll.
    a.state().resultsZoom = 2.5f;
    a.displayResult(*a.state().resultImage, 1.0f);
    QCOMPARE(a.resultsDisplay()->size(), QSize(800, 600));

    const QPoint cursor = view->viewportPosOf(QPoint(200, 150));
    QVERIFY(view->viewport()->rect().contains(cursor));
    // A delta of 120 is one notch of a usual wheel and moves the zoom by 0.25, from 2.5 to 2.75.
    // The event goes to the viewport, where real wheel events over the picture arrive.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(cursor), QPointF(view->viewport()->mapToGlobal(cursor)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    QCOMPARE(a.state().resultsZoom, 2.75f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 275% (880 X 660)"));
    QCOMPARE(view->imagePixelAt(cursor), QPoint(200, 150));
    // The cursor is in viewport coordinates; subtracting the display widget's position gives the
    // place in the scaled picture. This check does not depend on imagePixelAt(), which could be
    // wrong in the same way as viewportPosOf().
    const QPoint shownAt = cursor - a.resultsDisplay()->pos();
    QCOMPARE(a.resultsDisplay()->image().pixel(shownAt), kColourB);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(a.state().resultsZoom, 2.5f);
    QCOMPARE(view->imagePixelAt(cursor), QPoint(200, 150));

    // The plain wheel scrolls.
    const int top = view->contentsY();
    wheel(-120, Qt::NoModifier);
    QCOMPARE(a.state().resultsZoom, 2.5f);
    QVERIFY(view->contentsY() > top);
}

// Zoom Out goes in steps of 0.25 until the whole picture is in view. At 0.5 it is still 1000 wide
// and the button stays on; at 0.25 it is 500 x 250, just fits, and the button goes off.
void TestEditorDialog::largeImageZoomsOutUntilItFits()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(2000, 1000, kColourA, QImage::Format_RGB32));
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 100% (2000 X 1000)"));
    QVERIFY(rig.view("resultsScrollView")->horizontalScrollBar()->maximum() > 0);

    const struct
    {
        float zoom;
        const char* label;
        bool zoomOutEnabled;
    } steps[] = {
        {0.75f, "Zoom Level : 75% (1500 X 750)", true},
        {0.5f, "Zoom Level : 50% (1000 X 500)", true},
        {0.25f, "Zoom Level : 25% (500 X 250)", false},
    };
    for (const auto& step : steps) {
        rig.button("cmdZoomOutBtn")->click();
        QCOMPARE(a.state().resultsZoom, step.zoom);
        QCOMPARE(rig.zoomText(), QString::fromLatin1(step.label));
        QCOMPARE(rig.button("cmdZoomOutBtn")->isEnabled(), step.zoomOutEnabled);
    }
    QCOMPARE(a.resultsDisplay()->size(), QSize(500, 250));

    // Zoom To Fit from a larger zoom comes back to the same fitted picture.
    a.state().resultsZoom = 2.0f;
    rig.button("cmdZoomFitBtn")->click();
    QCOMPARE(a.state().resultsZoom, 0.25f);
    QVERIFY(!a.state().fitRequest);
}

// With Ctrl a zoom button moves by 0.01 and with Alt by 0.1, in place of 0.25. From 1.0 that gives
// 1.01 and then 0.91.
void TestEditorDialog::modifierSteps()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(2000, 1000, kColourA, QImage::Format_RGB32));
    rig.host.setModifiers(Qt::ControlModifier);
    rig.button("cmdZoomInBtn")->click();
    QCOMPARE(a.state().resultsZoom, 1.0f + 0.01f);
    // The expected size is taken from the widget, because 2000 * 1.01 in float may come out just
    // under 2020 and lose a pixel. The label and the image still have to agree with it.
    const QSize shown = a.resultsDisplay()->size();
    QCOMPARE(rig.zoomText(),
             QStringLiteral("Zoom Level : 101% (%1 X %2)").arg(shown.width()).arg(shown.height()));
    QCOMPARE(a.resultsDisplay()->image().size(), shown);

    rig.host.setModifiers(Qt::AltModifier);
    rig.button("cmdZoomOutBtn")->click();
    QCOMPARE(a.state().resultsZoom, 1.0f + 0.01f - 0.1f);
}

// The zoom runs from 0.1 to 6.0 with the buttons, and a button goes off when its end is reached.
// The starting zooms are written into the state close to each end, so that one click crosses it.
void TestEditorDialog::zoomLimitsSetTheButtons()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    QPushButton* zoomIn = rig.button("cmdZoomInBtn");
    QPushButton* zoomOut = rig.button("cmdZoomOutBtn");

    a.loadLayer(0, filled(510, 510, kColourA, QImage::Format_RGB32));
    // A step of 0.25 would give 6.15 and is cut to 6.0. The way back starts from the cut value, so
    // one step down is 5.75 and not 5.9 again.
    a.state().resultsZoom = 5.9f;
    zoomIn->click();
    QCOMPARE(a.state().resultsZoom, 6.0f);
    QVERIFY(!zoomIn->isEnabled());
    zoomOut->click();
    QCOMPARE(a.state().resultsZoom, 5.75f);
    QVERIFY(zoomIn->isEnabled());

    // 0.1 is the floor: a picture that still does not fit keeps Zoom In on.
    a.loadLayer(0, filled(5010, 10, kColourA, QImage::Format_RGB32));
    // With Alt the step is 0.1, so 0.15 would go to 0.05 and is held at 0.1. There the picture is
    // 501 wide, one pixel more than the view, so the fit rule stays out of it and it is the floor
    // that switches Zoom Out off.
    a.state().resultsZoom = 0.15f;
    rig.host.setModifiers(Qt::AltModifier);
    zoomOut->click();
    QCOMPARE(a.state().resultsZoom, 0.1f);
    QVERIFY(!zoomOut->isEnabled());
    QVERIFY(zoomIn->isEnabled());
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 10% (501 X 1)"));
    zoomIn->click();
    QVERIFY(zoomOut->isEnabled());
}

// Results and Compare each have their own zoom, while the label and the two buttons are shared and
// describe the page in front. Switching pages therefore has to bring both up to date.
void TestEditorDialog::eachPageKeepsItsOwnZoom()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(2000, 1000, kColourA, QImage::Format_RGB32));
    rig.button("cmdZoomOutBtn")->click();
    QCOMPARE(a.state().resultsZoom, 0.75f);

    a.viewTabs()->setCurrentIndex(1);
    // The Compare canvas (2000 x 1000, the Secondary empty) took the fit rule.
    QCOMPARE(a.state().compareZoom, 0.25f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 25% (500 X 250)"));
    QVERIFY(!rig.button("cmdZoomOutBtn")->isEnabled());
    // The click acts on the Compare page alone: 0.25 becomes 0.5 there, and the Results page is
    // found at 0.75 on return.
    rig.button("cmdZoomInBtn")->click();
    QCOMPARE(a.state().compareZoom, 0.5f);
    QCOMPARE(a.state().resultsZoom, 0.75f);

    a.viewTabs()->setCurrentIndex(0);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 75% (1500 X 750)"));
    QVERIFY(rig.button("cmdZoomOutBtn")->isEnabled());
    a.viewTabs()->setCurrentIndex(1);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 50% (1000 X 500)"));
}

// The picture follows the mouse, so the scroll position runs against it: 10 to the right takes
// contentsX from 300 to 290, and 5 up takes contentsY from 200 to 205. A move after the release
// must change nothing.
void TestEditorDialog::dragPansTheView()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(2000, 1000, kColourA, QImage::Format_RGB32));
    KvLayerResultView* view = rig.view("resultsScrollView");
    QWidget* viewport = view->viewport();
    view->horizontalScrollBar()->setValue(300);
    view->verticalScrollBar()->setValue(200);

    auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(110, 100), Qt::LeftButton);
    QCOMPARE(view->contentsX(), 290);
    QCOMPARE(view->contentsY(), 200);
    send(QEvent::MouseMove, QPoint(110, 95), Qt::LeftButton);
    QCOMPARE(view->contentsY(), 205);
    send(QEvent::MouseButtonRelease, QPoint(110, 95), Qt::NoButton);
    send(QEvent::MouseMove, QPoint(150, 150), Qt::NoButton);
    QCOMPARE(view->contentsX(), 290);
}

// When the scaled picture cannot be had, the zoom is lowered and tried again, with one message for
// one refusal. The user ends at a zoom that works and both buttons stay usable.
void TestEditorDialog::refusedAllocationLowersTheZoomOnce()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(600, 300, kColourA, QImage::Format_RGB32));
    a.state().resultsZoom = 3.75f;
    // 600 x 300 at 4.0 needs 2400 * 1200 = 2880000 pixels, one more than allowed. The retry goes
    // down to 3.5, below the 3.75 it started from, and needs 2100 * 1050 = 2205000.
    setZoomPixelLimit(qint64(2400) * 1200 - 1); // refuses 4.0, allows 3.5
    // Set up before the click, so that the message it brings is collected here in place of a box
    // that would wait for an answer.
    MessageCatcher catcher;
    rig.button("cmdZoomInBtn")->click();
    QCOMPARE(catcher.seen, QStringList({"Clipboard: Memory limit reached for image scaling."}));
    QCOMPARE(a.state().resultsZoom, 3.5f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 350% (2100 X 1050)"));
    QCOMPARE(a.resultsDisplay()->size(), QSize(2100, 1050));
    QVERIFY(rig.button("cmdZoomInBtn")->isEnabled());
    QVERIFY(rig.button("cmdZoomOutBtn")->isEnabled());
}

// With every size refused, lowering the zoom must come to an end. At the floor of 0.01 the display
// gives up and leaves the old picture standing, rather than trying the same size for ever.
void TestEditorDialog::refusedAllocationAtTheLowestZoomStops()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    // Too wide for a 50 x 50 view even at the lowest zoom, where the fit
    // rule would otherwise take over, and high enough to scale to a row.
    KvLayerResultView* view = rig.view("resultsScrollView");
    view->setFixedSize(50 + 2 * view->frameWidth(), 50 + 2 * view->frameWidth());
    QCoreApplication::processEvents();
    // At 0.01 this is 60 x 1: still wider than the 50 pixel view, so it does not fit, and still
    // one row high, so there is something to scale. A lower picture would vanish at that zoom.
    a.loadLayer(0, filled(6000, 100, kColourA, QImage::Format_RGB32));
    const QImage shownBefore = a.resultsDisplay()->image();
    a.state().resultsZoom = 0.5f;
    // One pixel is all that is allowed, so even 60 x 1 is refused and both attempts fail.
    setZoomPixelLimit(1);
    MessageCatcher catcher;
    a.displayResult(*a.state().resultImage, 1.0f);
    // 0.5 fails, then 0.01 fails and the display gives up there.
    QCOMPARE(catcher.seen.size(), 2);
    QCOMPARE(a.state().resultsZoom, 0.01f);
    QCOMPARE(a.resultsDisplay()->image(), shownBefore);
    QCOMPARE(a.resultsDisplay()->size(), shownBefore.size());
    // Further displays at the floor fail quietly.
    a.displayResult(*a.state().resultImage, 0.01f);
    QCOMPARE(catcher.seen.size(), 2);

    // With the limit lifted the same call at the same zoom succeeds, so giving up left nothing
    // behind that would block later displays.
    setZoomPixelLimit(0);
    a.displayResult(*a.state().resultImage, 0.01f);
    QCOMPARE(a.resultsDisplay()->image().height(), 1);
    QVERIFY(a.resultsDisplay()->image().width() > 50);
}

// When part of the widget is painted, the matching part of the image has to be drawn, not its top
// left corner. The colour changes at column 45, and the part grabbed starts at column 40, so the
// change must show between its columns 4 and 5.
void TestEditorDialog::displayWidgetPaintsTheExposedPart()
{
    QImage image = filled(60, 20, kColourA, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 45; x < 60; ++x)
            image.setPixel(x, y, kColourB);
    KvImageWgt display(nullptr, QStringLiteral("display"));
    display.setImage(image);
    display.resize(image.size());
    const QImage part = display.grab(QRect(40, 5, 10, 10)).toImage();
    QCOMPARE(part.size(), QSize(10, 10));
    QCOMPARE(part.pixel(4, 0), kColourA);
    QCOMPARE(part.pixel(5, 9), kColourB);
}

void TestEditorDialog::checkerboardTiles()
{
    // 40 x 20 is no multiple of the 16 pixel squares, so the cut-off ones at the right and bottom
    // edges are covered too. In the table (31, 19) is 1 + 1, dark, and (39, 19) is 2 + 1, light.
    QImage canvas(40, 20, QImage::Format_RGB32);
    paintCheckerboard(canvas);
    const struct
    {
        int x, y;
        QRgb colour;
    } tiles[] = {
        {0, 0, kDark},   {15, 15, kDark}, {32, 0, kDark},  {39, 15, kDark},  {16, 16, kDark},
        {31, 19, kDark}, {16, 0, kLight}, {0, 16, kLight}, {32, 16, kLight}, {39, 19, kLight},
    };
    for (const auto& tile : tiles)
        QCOMPARE(canvas.pixel(tile.x, tile.y), tile.colour);
}

// The canvas takes the larger width and the larger height of the two pictures, here 100 x 100, and
// centres each on it: the Primary covers rows 25 to 74, the Secondary columns 25 to 74. The wipe
// then shows one canvas left of the split and the other right of it, each with its own
// checkerboard.
void TestEditorDialog::compareCanvasWipe()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, kColourB, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    QCOMPARE(a.compareDisplay()->image().size(), QSize(100, 100));
    QCOMPARE(rig.comparePixel(10, 50), kColourA); // Primary, centred vertically
    QCOMPARE(rig.comparePixel(10, 10), kDark); // above it, the checkerboard
    // The last column before the split at 50 and the last row of the Primary, so an error of one
    // pixel in either would show here.
    QCOMPARE(rig.comparePixel(49, 74), kColourA);
    QCOMPARE(rig.comparePixel(60, 10), kColourB); // Secondary, centred horizontally
    QCOMPARE(rig.comparePixel(80, 50), kDark);
    QCOMPARE(rig.comparePixel(90, 10), kLight);

    // The split is now row 50. (10, 60) lies below it and outside the Secondary's columns, so it
    // shows checkerboard although the Primary reaches there; (40, 10) lies above it and outside
    // the Primary's rows.
    rig.chooseCompareType(2); // Vertical Wipe: below the split the Secondary
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareTypeMenu())->text(),
             QStringLiteral("Vertical Wipe"));
    QCOMPARE(rig.comparePixel(10, 40), kColourA);
    QCOMPARE(rig.comparePixel(10, 60), kLight);
    QCOMPARE(rig.comparePixel(40, 60), kColourB);
    QCOMPARE(rig.comparePixel(40, 10), kDark);
}

void TestEditorDialog::compareOpacity_data()
{
    QTest::addColumn<float>("split");
    QTest::addColumn<QRgb>("expected");
    // Pixel (10, 50) is covered by the Primary only; the Secondary's canvas
    // shows the light checkerboard there.
    const auto mean = [](QRgb p, QRgb q, float t) {
        // The blend is worked out with the same float colours and packing as the editor's, so
        // rounding cannot make the two differ. At half, red is (0x20 + 0xC0) / 2 = 0x70.
        KvFloatColor c = floatColorOf(p) * (1.0f - t);
        c += floatColorOf(q) * t;
        return packFloatColor(c);
    };
    QTest::newRow("0%") << 0.0f << kColourA;
    QTest::newRow("50%") << 0.5f << mean(kColourA, kLight, 0.5f);
    QTest::newRow("100%") << 1.0f << kLight;
}

// Opacity blends whole canvases, checkerboard included. One pixel is checked where only the
// Primary lies, against the table, and one where both pictures lie: at half, red there is (0x20 +
// 0xA0) / 2 = 0x60.
void TestEditorDialog::compareOpacity()
{
    QFETCH(float, split);
    QFETCH(QRgb, expected);
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, kColourB, QImage::Format_RGB32));
    rig.chooseCompareType(0);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareTypeMenu())->text(),
             QStringLiteral("Opacity"));
    a.compareSlider()->setValue(split);
    QCOMPARE(rig.comparePixel(10, 50), expected);
    QCOMPARE(rig.comparePixel(50, 50),
             split == 0.0f ? kColourA
                 : split == 1.0f
                 ? kColourB
                 : packFloatColor(floatColorOf(kColourA) * 0.5f + floatColorOf(kColourB) * 0.5f));
}

// Toggle shows one side's whole canvas at a time, and a button takes the slider's place. Each side
// is checked at a pixel its picture covers and at one where only the other's does, which has to be
// checkerboard.
void TestEditorDialog::compareToggle()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, kColourB, QImage::Format_RGB32));
    rig.chooseCompareType(3);
    QVERIFY(a.compareSlider()->isHidden());
    QVERIFY(!a.compareToggleButton()->isHidden());
    QCOMPARE(a.compareToggleButton()->text(), QStringLiteral("Viewing Left Image"));
    QCOMPARE(rig.comparePixel(10, 50), kColourA);
    QCOMPARE(rig.comparePixel(50, 10), kLight);

    a.compareToggleButton()->click();
    QCOMPARE(a.compareToggleButton()->text(), QStringLiteral("Viewing Right Image"));
    QCOMPARE(rig.comparePixel(10, 50), kLight);
    QCOMPARE(rig.comparePixel(50, 10), kColourB);
    a.compareToggleButton()->click();
    QCOMPARE(a.compareToggleButton()->text(), QStringLiteral("Viewing Left Image"));
    QCOMPARE(rig.comparePixel(10, 50), kColourA);

    // Leaving Toggle must bring the slider back and hide the button, or the wipe would have
    // nothing to move its split.
    rig.chooseCompareType(1);
    QVERIFY(!a.compareSlider()->isHidden());
    QVERIFY(a.compareToggleButton()->isHidden());
}

namespace {

// Moves the mouse over an image pixel of a view, or presses there.
void mouseAt(KvLayerResultView* view, QEvent::Type type, const QPoint& viewportPos,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A press reports the left button as held, a release reports none. Moves are sent with no
    // button at all, as plain hovering; a drag made of these events works because the view
    // remembers the press until the release.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease
        ? Qt::NoButton
        : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, viewportPos, view->viewport()->mapToGlobal(viewportPos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::MouseButtons() : buttons, modifiers);
    QApplication::sendEvent(view->viewport(), &event);
}

// 100 x 50 layers on the Compare page; 10 x 10 of the Secondary at (20, 10)
// is off by (1, 4, 8).
void loadChangedPair(KvEditTextureDlgTest& a)
{
    // The block is 100 of the 5000 pixels, which the figures worked out in the tests build on. Its
    // last column is 29 and its last row 19.
    QImage changed = filled(100, 50, kColourA, QImage::Format_RGB32);
    for (int y = 10; y < 20; ++y)
        for (int x = 20; x < 30; ++x)
            changed.setPixel(x, y, 0xFF214468u);
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, changed);
    a.viewTabs()->setCurrentIndex(1);
}

// Finds an inspection label by object name; null if there is none of that name.
QLabel* inspectLine(const EditorRig& rig, const char* name)
{
    return rig.editor->findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

// The probe line describes the pixel under the mouse: its place, the result's colour in several
// forms, and the source's colour at the same coordinates. The source is not followed back through
// the rotation, which is why the odd pixel at (5, 7) has to turn up as the source.
void TestEditorDialog::resultsProbeLine()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    QImage image = filled(320, 240, kColourA, QImage::Format_RGB32);
    image.setPixel(5, 7, 0xFF336699u);
    a.loadLayer(0, image);
    // Turned a quarter, the result's (5, 7) comes from the source's (7, 234),
    // while the source's own (5, 7) is the odd pixel.
    a.primary().setRotStep(1);
    a.refreshActiveLayer();
    KvLayerResultView* view = rig.view("resultsScrollView");
    QLabel* line = inspectLine(rig, "resultsProbeLine");
    // The numbers belong together: 40, 79, 119 over 255 give 0.157, 0.310 and 0.467; the hue is
    // 240 - 60 * 39 / 79, about 210; the saturation is 79 / 119 of 255, about 169. The result
    // differs from the source's 32, 64, 96 because the refresh also ran the adjustments. The
    // source pixel is 0x336699, that is 51, 102, 153.
    const QString atFive = QStringLiteral("5, 7   R 40 G 79 B 119 (0.157 0.310 0.467) H 210 S 169 "
                                          "V 119   Source: R 51 G 102 B 153");
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(5, 7)));
    QCOMPARE(line->text(), atFive);
    // Beyond the source's 240 rows there is no source pixel.
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(5, 300)));
    QVERIFY(line->text().endsWith(QStringLiteral("Source: —")));

    // Shift+click copies the line of the pixel clicked.
    QGuiApplication::clipboard()->clear();
    mouseAt(view, QEvent::MouseButtonPress, view->viewportPosOf(QPoint(5, 7)), Qt::ShiftModifier);
    mouseAt(view, QEvent::MouseButtonRelease, view->viewportPosOf(QPoint(5, 7)));
    QCOMPARE(QGuiApplication::clipboard()->text(), atFive);

    // Sent by hand because no real pointer leaves the viewport here. The line has to be emptied
    // then, or it would go on describing a pixel nobody points at.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->viewport(), &leave);
    QVERIFY(line->text().isEmpty());
}

// Both sides are reported whichever of them the wipe shows at that point. Where a side has no
// picture it gets a dash, and the difference is left out.
void TestEditorDialog::compareProbeLine()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, 0xFF214468u, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    KvLayerResultView* view = rig.view("compareScrollView");
    QLabel* line = inspectLine(rig, "compareProbeLine");
    // On the 100 x 100 canvas the Primary covers rows 25 to 74, the
    // Secondary columns 25 to 74.
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(30, 40)));
    QCOMPARE(line->text(),
             QStringLiteral("30, 40   Primary: R 32 G 64 B 96   Secondary: R 33 G 68 "
                            "B 104   Difference: R 1 G 4 B 8"));
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(10, 40)));
    QCOMPARE(line->text(), QStringLiteral("10, 40   Primary: R 32 G 64 B 96   Secondary: —"));
    // Now both sides are 100 x 50 and the canvas shrinks to that, so (10, 10), which was above the
    // Primary before, lies inside the picture.
    rig.chooseCompare(1, 2); // Result, the Primary's own picture
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(10, 10)));
    QCOMPARE(line->text(),
             QStringLiteral("10, 10   Primary: R 32 G 64 B 96   Result: R 32 G 64 B "
                            "96   Difference: R 0 G 0 B 0"));
}

// The two difference views share the slider but read it differently: Difference takes it as a
// gain, Highlight as a threshold. The changed block is off by 1, 4 and 8 in red, green and blue.
void TestEditorDialog::compareDifferenceTypes()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    loadChangedPair(a);

    rig.chooseCompareType(KvCompareDifference);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareTypeMenu())->text(),
             QStringLiteral("Difference"));
    // Choosing a type gives the slider that type's own start value, so the 0.5 of the wipe does
    // not carry over as a gain.
    QCOMPARE(a.compareSlider()->getValue(), 0.0f); // x1
    QVERIFY(!a.compareSlider()->isHidden());
    // The gain grows as 64 to the power of the slider: 1 at 0, 8 at 0.5, 64 at 1. At 8 the block's
    // 1, 4, 8 become 8, 32, 64, which is 0x08, 0x20, 0x40; at 64 they would be 64, 256, 512, and
    // the last two are held at 255.
    const struct
    {
        float slider;
        QRgb changedWord;
        QRgb sameWord;
    } differences[] = {
        {0.0f, 0xFF010408u, 0xFF000000u},
        {0.5f, 0xFF082040u, 0xFF000000u}, // x8
        {1.0f, 0xFF40FFFFu, 0xFF000000u}, // x64, at most 255
    };
    for (const auto& step : differences) {
        a.compareSlider()->setValue(step.slider);
        // Two opposite corners inside the block, then the pixels just outside its right and left
        // edges, which were equal and so stay black at any gain.
        QCOMPARE(rig.comparePixel(20, 10), step.changedWord);
        QCOMPARE(rig.comparePixel(29, 19), step.changedWord);
        QCOMPARE(rig.comparePixel(30, 10), step.sameWord);
        QCOMPARE(rig.comparePixel(19, 19), step.sameWord);
    }

    // Highlight: the Primary's grey at half, the changed block above the
    // threshold in the strong colour.
    rig.chooseCompareType(KvCompareHighlight);
    // Half the grey of the Primary's colour: 32, 64, 96 weigh in at about 58, and half of that is
    // 29, or 0x1D. A changed pixel that is not above the threshold is drawn from the Primary as
    // well, so it looks like its surroundings.
    const QRgb dim = 0xFF1D1D1Du;
    // The threshold is the slider times 64, cut to a whole number: 0.1 gives 6.4 and so 6, 0.125
    // gives 8. The largest channel difference, 8, has to exceed it; being equal is not enough.
    const struct
    {
        float slider;
        QRgb changedWord;
    } highlights[] = {
        {0.1f, kHighlightColour}, // threshold 6, below the difference of 8
        {0.125f, dim}, // threshold 8: not above it
    };
    for (const auto& step : highlights) {
        a.compareSlider()->setValue(step.slider);
        QCOMPARE(rig.comparePixel(25, 15), step.changedWord);
        QCOMPARE(rig.comparePixel(60, 40), dim);
    }

    // Sizes that differ: the picture covers the overlap, the checkerboard
    // the rest.
    a.loadLayer(1, filled(50, 100, 0xFF214468u, QImage::Format_RGB32));
    rig.chooseCompareType(KvCompareDifference);
    // The overlap is columns and rows 25 to 74. (30, 10) lies on the Secondary but not on the
    // Primary, so there is nothing to subtract and the checkerboard shows.
    QCOMPARE(a.compareDisplay()->image().size(), QSize(100, 100));
    QCOMPARE(rig.comparePixel(30, 30), 0xFF010408u);
    QCOMPARE(rig.comparePixel(10, 10), kDark);
    QCOMPARE(rig.comparePixel(30, 10), kLight);
}

// The line of figures belongs to the two difference types and is hidden for the others. It has to
// follow the type, the slider and the images chosen.
void TestEditorDialog::compareFiguresLine()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    loadChangedPair(a);
    QLabel* figures = inspectLine(rig, "compareFiguresLine");
    QVERIFY(figures->isHidden());

    rig.chooseCompareType(KvCompareDifference);
    QVERIFY(!figures->isHidden());
    // Taken over three channels of 5000 pixels: the mean is 100 * (1 + 4 + 8) / 15000 = 0.087; the
    // root of 100 * (1 + 16 + 64) / 15000 = 0.54 is 0.735; 20 * log10(255 / 0.735) is 50.81 dB.
    // 100 of 5000 pixels is 2%.
    QCOMPARE(figures->text(),
             QStringLiteral("Gain ×1: largest difference 8 at (20, 10); mean 0.087; RMSE 0.735; "
                            "PSNR 50.81 dB; 100 of 5000 pixels differ (2.000%); changed region "
                            "(20, 10) to (29, 19), 10 × 10"));
    rig.chooseCompareType(KvCompareHighlight);
    // The threshold changes which pixels count as different, here none, since 8 is not above 8.
    // The largest difference and the mean are of the images themselves and stay as they were.
    a.compareSlider()->setValue(0.125f);
    QVERIFY(figures->text().startsWith(
        QStringLiteral("Threshold 8: largest difference 8 at (20, 10); mean 0.087")));
    QVERIFY(figures->text().contains(QStringLiteral("; 0 of 5000 pixels differ")));

    rig.chooseCompare(1, 0); // Primary against itself
    QCOMPARE(figures->text(), QStringLiteral("Identical"));
    a.loadLayer(1, filled(50, 100, kColourA, QImage::Format_RGB32));
    rig.chooseCompare(1, 1);
    // With sizes that differ, equal pixels do not make the images identical: the line names both
    // sizes and the overlap, and speaks of that alone.
    QVERIFY(figures->text().contains(
        QStringLiteral("Sizes differ (100 × 50 and 50 × 100), compared over the 50 × 50 overlap: "
                       "no pixel differs")));

    rig.chooseCompareType(KvCompareToggle);
    QVERIFY(figures->isHidden());
}

// Dragging the split line is another way to move the slider. The press is made on the line at
// column 50 and the release at 75 of 100, so the slider has to end at 0.75.
void TestEditorDialog::wipeLineDragsTheSplit()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(100, 50, kColourB, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    KvLayerResultView* view = rig.view("compareScrollView");
    QVERIFY(view->hasSplitMarker());
    // Drawn over the picture at the split column, not into it.
    QCOMPARE(a.compareDisplay()->grab(QRect(50, 40, 1, 1)).toImage().pixel(0, 0),
             qRgb(255, 255, 255));
    // The image itself keeps the Secondary's colour at that column. If the line were drawn into
    // it, pixel readings would pick up the white.
    QCOMPARE(rig.comparePixel(50, 40), kColourB);

    mouseAt(view, QEvent::MouseButtonPress, view->viewportPosOf(QPoint(50, 40)));
    mouseAt(view, QEvent::MouseMove, view->viewportPosOf(QPoint(75, 40)));
    mouseAt(view, QEvent::MouseButtonRelease, view->viewportPosOf(QPoint(75, 40)));
    QCOMPARE(a.compareSlider()->getValue(), 0.75f);
    QCOMPARE(rig.comparePixel(70, 40), kColourA);
    // The split column belongs to the right side: at 75 the Secondary begins, and 74 is the last
    // column of the Primary.
    QCOMPARE(rig.comparePixel(75, 40), kColourB);

    rig.chooseCompareType(KvCompareVerticalWipe);
    QVERIFY(view->hasSplitMarker());
    rig.chooseCompareType(KvCompareOpacity);
    QVERIFY(!view->hasSplitMarker());
}

// A side without an image must not stop the other from being shown: the canvas then has the size
// of the one that is there.
void TestEditorDialog::compareOneSideEmpty()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    // Without an album there is no entry to read: that selector has no image.
    a.compareMenu(1)->insertItem(QStringLiteral("Missing"), 3);
    a.compareMenu(1)->actionForId(3)->trigger();
    QCOMPARE(a.state().compareImage1, static_cast<QImage*>(nullptr));
    // The choice is kept although it brought no image, and the button shows its name. Choice and
    // image are separate state, and -1 is the value for no choice.
    QCOMPARE(a.state().compareChoice1, 3);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(1))->text(), QStringLiteral("Missing"));
    QCOMPARE(a.compareDisplay()->image().size(), QSize(100, 50));
    QCOMPARE(rig.comparePixel(0, 0), kColourA);

    // The album changing drops that choice; the Primary selector stays.
    a.resetAlbumCompareSelectors();
    QCOMPARE(a.state().compareChoice1, -1);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(1))->text(),
             QStringLiteral("Select Image"));
    QCOMPARE(a.state().compareChoice0, 0);
}

// The Result choice points at the session's current result and not at a copy. A refresh can
// replace that result, so the Compare view has to take it up again and redraw, which the turned
// size shows.
void TestEditorDialog::compareResultFollowsChanges()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    rig.chooseCompare(0, 2);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(0))->text(), QStringLiteral("Result"));
    QCOMPARE(a.state().compareImage0, a.state().resultImage.get());
    rig.chooseCompare(1, 2);
    QCOMPARE(a.compareDisplay()->image().size(), QSize(100, 50));

    a.primary().setRotStep(1);
    a.refreshActiveLayer();
    QCOMPARE(a.compareDisplay()->image().size(), QSize(50, 100));
}

// A choice in Compare names a role, Primary or Secondary, not a particular image. After the swap
// the roles have changed images, so the pointers must be looked up again, or the view would show
// the old sides.
void TestEditorDialog::compareFollowsTheSwap()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(50, 100, kColourB, QImage::Format_RGB32));
    a.viewTabs()->setCurrentIndex(1);
    rig.editor->blendChannelsSwap();
    // "Primary" is now the 50 x 100 image, on the left of the wipe. (The
    // refresh after the swap may have run the levels stage on it.)
    QCOMPARE(a.state().compareImage0, a.primary().adjustedImage());
    QCOMPARE(a.state().compareImage1, a.secondary().adjustedImage());
    // Expected colours are read from the layers' own images and not written as constants, because
    // the levels may have changed them. The picture on the left now covers columns 25 to 74 and
    // the one on the right rows 25 to 74, so (60, 10) is checkerboard.
    QCOMPARE(rig.comparePixel(30, 10), a.primary().adjustedImage()->pixel(0, 0));
    QCOMPARE(rig.comparePixel(60, 50), a.secondary().adjustedImage()->pixel(0, 0));
    QCOMPARE(rig.comparePixel(60, 10), kLight);
}

// Album choices are copies that the Compare state owns and must free once, when another choice
// replaces them or the album changes. Live choices are not owned, and freeing one would take the
// image from its layer.
void TestEditorDialog::albumChangeResetsAlbumSelectors()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    rig.chooseCompare(0, 3);
    rig.chooseCompare(1, 4);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(0))->text(), QStringLiteral("First"));
    QVERIFY(a.state().compareOwns0 && a.state().compareOwns1);
    QCOMPARE(a.state().compareImage1->size(), QSize(32, 64));
    QImage* firstCopy = a.state().compareImage0;
    QCOMPARE(firstCopy->size(), QSize(64, 32));
    // The larger width and the larger height of 64 x 32 and 32 x 64.
    QCOMPARE(a.compareDisplay()->image().size(), QSize(64, 64));

    rig.chooseCompare(0, 1); // back to a live image: the album copy is released
    QVERIFY(!a.state().compareOwns0);

    // A change of the album drops the album choice and keeps the live one.
    QImage third = filled(8, 8, kColourA, QImage::Format_RGB32);
    QString name = QStringLiteral("Third");
    rig.pane->addImage(&third, name);
    QCOMPARE(a.state().compareChoice0, 1);
    QCOMPARE(a.state().compareChoice1, -1);
    QVERIFY(!a.state().compareOwns1);
    QCOMPARE(a.state().compareImage1, static_cast<QImage*>(nullptr));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.compareMenu(1))->text(),
             QStringLiteral("Select Image"));
    QCOMPARE(a.imageMenu(0)->ids(), QList<int>({0, 1, 2}));
}

// The album may lose an entry, or be closed, while the editor is open. The editor holds copies of
// what it loaded, so those stay, while anything that needs the album afterwards has to do nothing.
void TestEditorDialog::albumGoesWhileTheEditorUsesIt()
{
    EditorRig rig(0, true);
    KvEditTextureDlgTest a = rig.access();
    a.viewTabs()->setCurrentIndex(1);
    rig.chooseCompare(1, 4); // a copy of the second entry

    // The entry shown in Compare is removed: its copy goes, the other side stays.
    rig.pane->editRemoveImage(1);
    QCOMPARE(a.state().compareChoice1, -1);
    QCOMPARE(a.state().compareImage1, static_cast<QImage*>(nullptr));
    QCOMPARE(a.compareDisplay()->image().size(), QSize(64, 32));

    // The pane itself goes: every way to choose an entry does nothing.
    delete rig.pane;
    // Kept from pointing at the deleted pane. The strip in the editor still lists its one entry,
    // so a user could go on choosing from it, which the calls below imitate one way after another.
    rig.pane = nullptr;
    auto* strip = rig.editor->findChild<QListWidget*>();
    QVERIFY(strip && strip->count() == 1);
    strip->setCurrentRow(0);
    rig.editor->blend1Changed();
    rig.editor->imageMenu1Changed(0);
    rig.editor->blend1IconDropped(strip->viewport());
    rig.editor->rendAlbumDoubleClicked(strip->item(0));
    rig.chooseCompare(0, 3);
    // The Secondary was made active and every attempt was aimed at it, so it must still be empty;
    // the Primary, loaded before the pane went, keeps its 64 x 32 image.
    QVERIFY(a.secondary().sourceImage()->isNull());
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(1))->text(), QStringLiteral("(No Image)"));
    QCOMPARE(a.state().compareImage0, static_cast<QImage*>(nullptr));
    QCOMPARE(a.primary().sourceImage()->size(), QSize(64, 32));
    // No check follows: a resize lays out and redraws the editor, and that has to run to its end
    // without the pane.
    rig.editor->resize(rig.editor->size() + QSize(20, 20));
    QCoreApplication::processEvents();
}

// Acceptance is decided when the drag enters, by the kind of data alone; nothing here writes the
// file named. The events are built by hand and sent straight to the label, since a real drag would
// need a pointer.
void TestEditorDialog::thumbnailAcceptsAlbumDragsAndFiles()
{
    EditorRig rig;
    KvImageLabel* target = rig.access().thumbnail(1);
    // Album thumbnails and files from outside are taken; other data is not.
    const struct
    {
        const char* what;
        int kind; // 0 album thumbnail, 1 file, 2 text
        bool accepted;
    } cases[] = {{"album thumbnail", 0, true}, {"file", 1, true}, {"text", 2, false}};
    for (const auto& c : cases) {
        QMimeData data;
        if (c.kind == 0)
            data.setData(kvAlbumItemMimeType(), "0");
        else if (c.kind == 1)
            data.setUrls({QUrl::fromLocalFile(rig.host.filePath(QStringLiteral("outside.png")))});
        else
            data.setText(QStringLiteral("outside.png"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY2(enter.isAccepted() == c.accepted, c.what);
    }
    // The label does not load anything itself: it reports the drop with the widget it came from. A
    // drop built by hand has no source, so the signal carries null, and the slots it leads to have
    // to cope with that.
    QSignalSpy dropped(target, &KvImageLabel::iconDropped);
    QMimeData data;
    data.setData(kvAlbumItemMimeType(), "0");
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(nullptr));
}

// A drop names the widget it came from, and the entry is the current row of that list. It fills
// the layer dropped on, here the Secondary, without making it the active one.
void TestEditorDialog::dropFromAlbumLoadsTheOtherLayer()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    QListWidget* paneView = rig.pane->getIconView();
    paneView->setCurrentRow(1);
    rig.editor->blend1IconDropped(paneView->viewport());
    QCOMPARE(a.secondary().sourceImage()->size(), QSize(32, 64));
    QCOMPARE(a.state().activeLayer, 0);
    QVERIFY(a.primary().sourceImage()->isNull());
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(1))->text(), QStringLiteral("Second"));
    // A picture smaller than the thumbnail is shown at its own size and not enlarged.
    QCOMPARE(a.thumbnail(1)->pixmap(Qt::ReturnByValue).size(), QSize(32, 64));
    QCOMPARE(a.thumbnail(0)->text(), QStringLiteral("Primary"));
}

void TestEditorDialog::dropFromElsewhereIsIgnored()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    // The album has a current entry on purpose: if the slot did not look at where the drop came
    // from, it would load this one and the checks below would fail.
    rig.pane->getIconView()->setCurrentRow(0);
    QListWidget elsewhere;
    elsewhere.addItem(QStringLiteral("x"));
    elsewhere.setCurrentRow(0);
    rig.editor->blend0IconDropped(elsewhere.viewport());
    rig.editor->blend0IconDropped(nullptr);
    QVERIFY(a.primary().sourceImage()->isNull());
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(0))->text(), QStringLiteral("(No Image)"));
}

// An entry whose file is gone, or an index that does not exist, must leave the layer, its
// settings, its menu text and its thumbnail alone. The flip is set beforehand so that a reset made
// before the failed read would be noticed.
void TestEditorDialog::unreadableEntryChangesNothing()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(20, 10, kColourA, QImage::Format_RGB32));
    a.primary().setFlipDir(1);
    // The file is removed behind the album's back, so the entry is still listed and the failure
    // comes when it is read.
    QVERIFY(QFile::remove(rig.pane->getImageItem(1)->getFilePath()));
    rig.editor->imageMenu0Changed(1);
    rig.editor->imageMenu1Changed(1);
    rig.editor->imageMenu1Changed(7); // no such entry
    QCOMPARE(a.primary().sourceImage()->size(), QSize(20, 10));
    QCOMPARE(a.primary().flipDir(), 1);
    QVERIFY(a.secondary().sourceImage()->isNull());
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(0))->text(), QStringLiteral("(No Image)"));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(1))->text(), QStringLiteral("(No Image)"));
    QCOMPARE(a.thumbnail(1)->text(), QStringLiteral("Secondary"));

    // The readable entry still loads, through the menu, and resets the layer.
    a.imageMenu(0)->clear();
    rig.editor->imageMenu0Build();
    // As many ids as actions, so the rebuilt menu holds nothing that cannot be chosen by id.
    QCOMPARE(a.imageMenu(0)->ids().size(), a.imageMenu(0)->actions().size());
    // A successful load does reset the layer: the flip set above is back to 0, in contrast to the
    // failed loads.
    rig.editor->imageMenu0Changed(0);
    QCOMPARE(a.primary().sourceImage()->size(), QSize(64, 32));
    QCOMPARE(a.primary().flipDir(), 0);
}

// The index given on opening loads that entry into the Primary just as a choice from its menu
// would, with the menu button and the result label following.
void TestEditorDialog::albumIndexBecomesThePrimary()
{
    EditorRig rig(1, true);
    KvEditTextureDlgTest a = rig.access();
    QCOMPARE(a.primary().sourceImage()->size(), QSize(32, 64));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(0))->text(), QStringLiteral("Second"));
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 32 X 64"));
}

// Does without EditorRig, whose fixed view sizes would hide the case in question. One entry is
// smaller and one larger than the views are likely to be, so both sides of the fit rule are met.
void TestEditorDialog::openedOnAnEntryTheLabelDescribesTheResults()
{
    // Built before it is shown, the editor first displays in views of no
    // real size; the Compare page in the background must not leave its
    // zoom on the label once the editor shows the Results.
    KvTestApp host;
    host.mainWindow()->resize(1600, 1200);
    auto* pane = new KvRendAlbumPane;
    host.mainWindow()->getPaneMgr()->addPane(pane);
    for (QSize size : {QSize(640, 480), QSize(2000, 1500)}) {
        QImage render = filled(size.width(), size.height(), kColourA, QImage::Format_RGB32);
        QString name = QStringLiteral("Render");
        pane->addImage(&render, name);
    }
    for (int index : {0, 1}) {
        KvEditTextureDlg editor(host.mainWindow(), index);
        KvEditTextureDlgTest a(editor);
        editor.show();
        QCoreApplication::processEvents();
        // Works out the expected label from the state and the widget at each call, since the zoom
        // may have changed in between. The percentage is cut, not rounded, as 0.999 has to read
        // 99%.
        const auto resultsLabel = [&] {
            const QSize shown = a.resultsDisplay()->size();
            return QStringLiteral("Zoom Level : %1% (%2 X %3)")
                .arg(truncToInt(a.state().resultsZoom * 100.0f))
                .arg(shown.width())
                .arg(shown.height());
        };
        QCOMPARE(a.resultsDisplay()->image().size(), a.state().resultImage->size());
        QCOMPARE(a.zoomLabel()->text(), resultsLabel());
        // A change of adjustment tab redraws the Compare page as well.
        a.adjustTabs()->setCurrentIndex(1);
        QCOMPARE(a.zoomLabel()->text(), resultsLabel());
        a.viewTabs()->setCurrentIndex(1);
        const QSize compared = a.compareDisplay()->size();
        QCOMPARE(a.zoomLabel()->text(),
                 QStringLiteral("Zoom Level : %1% (%2 X %3)")
                     .arg(truncToInt(a.state().compareZoom * 100.0f))
                     .arg(compared.width())
                     .arg(compared.height()));
        // A smaller window may change the fit and with it the size of the picture, so the label
        // has to be written again, and for the page in front, which is Compare by now.
        editor.resize(editor.size() - QSize(10, 10));
        QCoreApplication::processEvents();
        QVERIFY(a.zoomLabel()->text().endsWith(QStringLiteral("(%1 X %2)")
                                                   .arg(a.compareDisplay()->width())
                                                   .arg(a.compareDisplay()->height())));
    }
}

// A double click in the strip loads into the active layer, which is why the Secondary is made
// active first. The context menu's way names the layer itself and does not depend on which is
// active.
void TestEditorDialog::albumStripChoosesSources()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    auto* strip = rig.editor->findChild<QListWidget*>();
    QVERIFY(strip && strip->count() == 2);
    // The image menus list the album in order, ids from 0.
    QCOMPARE(a.imageMenu(1)->ids(), QList<int>({0, 1}));
    QCOMPARE(a.imageMenu(1)->text(1), QStringLiteral("Second"));

    rig.editor->blend1Changed();
    rig.editor->rendAlbumDoubleClicked(strip->item(0));
    QCOMPARE(a.secondary().sourceImage()->size(), QSize(64, 32));
    QVERIFY(a.primary().sourceImage()->isNull());
    // A call without an item has to be ignored; it comes before the next step so that the checks
    // there would also notice a stray load.
    rig.editor->rendAlbumDoubleClicked(nullptr);

    // Any layer id but 1 means the Primary.
    strip->setCurrentRow(1);
    rig.editor->rendAlbumSelectedToLayer(5);
    QCOMPARE(a.primary().sourceImage()->size(), QSize(32, 64));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(0))->text(), QStringLiteral("Second"));
    // Loading the Primary by name leaves the Secondary active.
    QCOMPARE(a.state().activeLayer, 1);
}

// The radio buttons and the slots behind them choose the active layer, and the result follows it,
// as the two sizes show. The slot has to move the mark on the buttons as well, or they would
// disagree with the state.
void TestEditorDialog::activeImageRadioButtons()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(40, 20, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(30, 60, kColourB, QImage::Format_RGB32));
    const QList<QRadioButton*> radios = rig.editor->findChildren<QRadioButton*>();
    QRadioButton* secondary = nullptr;
    // Found by label, because the adjustment pages have radio buttons of their own.
    for (QRadioButton* radio : radios)
        if (radio->text() == QStringLiteral("Secondary"))
            secondary = radio;
    QVERIFY(secondary);
    secondary->click();
    QCOMPARE(a.state().activeLayer, 1);
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 30 X 60"));
    secondary->click(); // already active: nothing happens
    QCOMPARE(a.state().activeLayer, 1);
    rig.editor->blend0Changed();
    QCOMPARE(a.state().activeLayer, 0);
    QVERIFY(!secondary->isChecked());
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 40 X 20"));
}

// A swap exchanges the layer objects themselves, with image, settings and name, so a second swap
// has to restore the start. The layer's address is kept to show that it was moved and not copied.
void TestEditorDialog::swapTwiceRestoresEverything()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    rig.editor->imageMenu0Changed(0);
    KvEditLayer* first = a.state().primaryLayer.get();
    first->setRotStep(1);
    a.refreshActiveLayer();
    QPushButton* button0 = KvEditTextureDlgTest::buttonOf(a.imageMenu(0));
    QPushButton* button1 = KvEditTextureDlgTest::buttonOf(a.imageMenu(1));

    // One side empty: its thumbnail goes blank and "(No Image)" moves over.
    rig.editor->blendChannelsSwap();
    QCOMPARE(a.state().secondaryLayer.get(), first);
    QCOMPARE(button0->text(), QStringLiteral("(No Image)"));
    QCOMPARE(button1->text(), QStringLiteral("First"));
    QVERIFY(a.thumbnail(0)->text().isEmpty());
    QVERIFY(a.thumbnail(0)->pixmap(Qt::ReturnByValue).isNull());
    // The thumbnail shows the source, 64 x 32, although the layer is turned by a quarter; the
    // result label at the end gives the turned size, 32 x 64.
    QCOMPARE(a.thumbnail(1)->pixmap(Qt::ReturnByValue).size(), QSize(64, 32));
    // The active layer is a position and does not travel with the swap: it is still the Primary,
    // which is now the empty layer.
    QCOMPARE(a.state().activeLayer, 0);

    rig.editor->blendChannelsSwap();
    QCOMPARE(a.state().primaryLayer.get(), first);
    QCOMPARE(first->rotStep(), 1);
    QCOMPARE(button0->text(), QStringLiteral("First"));
    QCOMPARE(button1->text(), QStringLiteral("(No Image)"));
    QCOMPARE(a.thumbnail(0)->pixmap(Qt::ReturnByValue).size(), QSize(64, 32));
    QVERIFY(a.thumbnail(1)->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 32 X 64"));
}

QTEST_MAIN(TestEditorDialog)
#include "tst_editordialog.moc"
