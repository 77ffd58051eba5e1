// The Render Editor's shell on the offscreen platform: the slots and start
// state, opening and closing, Return, the size and place on the screen, the
// refresh routines and the resets.
#include "album/rendalbumimageitem.h"
#include "albumlink/albumdrag.h"
#include "filters/imagefilter.h"
#include "imaging/comparecanvas.h"
#include "imaging/imagediff.h"
#include "imaging/levels.h"
#include "imaging/pixel.h"
#include "kvcore/kvappsettings.h"
#include "tests/editor/editorrig.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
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
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

// Drives real KvEditTextureDlg windows and compares what their widgets show with the layer state
// behind them. Most tests build an EditorRig, load plain coloured pictures through its
// KvEditTextureDlgTest accessor, call a slot or click a control, then read back the label, the
// canvas or the layer. The tests about window size, placement and the album strip use ScreenRig,
// which supplies a large main window and an album. No editor is shared between test functions, so
// they can run singly or in another order.
class TestEditorShell : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and, for a data-driven test, after each row.
    void cleanup() { checkNoBusyCursorLeft(); }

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
    void emptyEditorShowsAHint();
    void stripCollapsesAndTheSplitIsRemembered();
    void suppressedRefreshRecomputesButLeavesTheView();
    void resetAllKeepsTheOtherLayer();
    void resetAllRecomputesTheValueHistogram();
    void adjustTabChangeRefreshesCompare();
};

// Reads the slots back from the meta-object, which lists them in the order the class declares
// them, so moving a declaration in the header fails here as surely as renaming one. Inherited
// methods are left out by starting at methodOffset().
void TestEditorShell::slotsKeepTheirDeclarationOrder()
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
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // Private and protected slots are passed over, so adding one does not touch the list.
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public)
            declared << QString::fromLatin1(method.methodSignature());
        if (method.methodType() == QMetaMethod::Signal)
            ++signalCount;
    }
    // A public slot added or removed on purpose needs this number changed along with the list.
    QCOMPARE(expected.size(), 64);
    QCOMPARE(declared, expected);
    QCOMPARE(signalCount, 0);
    // A method signature does not include the return type, so this one is checked by itself.
    QCOMPARE(QByteArray(meta.method(meta.indexOfSlot("getActiveFilterByPos(int)")).typeName()),
             QByteArray("KvImageFilter*"));
}

void TestEditorShell::newEditorStartState()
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
    // An unnamed findChild gives the first radio button it comes to, so this also fixes that the
    // Primary button is found before the ones for flip and rotation.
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
    // The menu order is not the id order: id 0 comes fourth. compareType holds the id, so a menu
    // position must not be used in its place.
    QCOMPARE(a.compareTypeMenu()->ids(), QList<int>({1, 2, 3, 0, 4, 5}));
    QCOMPARE(a.state().compareType, 1);
    QCOMPARE(a.compareSlider()->getValue(), 0.5f);
    QVERIFY(a.compareToggleButton()->isHidden());
    QCOMPARE(a.state().compareChoice0, 0);
    QCOMPARE(a.state().compareChoice1, 1);
    // These compare pointers: each Compare side refers to its layer's own adjusted image, not to a
    // copy.
    QCOMPARE(a.state().compareImage0, a.primary().adjustedImage());
    QCOMPARE(a.state().compareImage1, a.secondary().adjustedImage());
    QCOMPARE(a.compareMenu(0)->text(2), QStringLiteral("Result"));

    // Two empty layers make an empty canvas, shown by the fit rule at zoom 0.
    QCOMPARE(a.state().compareZoom, 0.0f);
    // The two views keep separate zooms: Compare starts at 0 while Results starts at 1.
    QCOMPARE(a.state().resultsZoom, 1.0f);
    QCOMPARE(rig.zoomText(), QStringLiteral("Zoom Level : 0% (0 X 0)"));
    QVERIFY(!rig.button("cmdZoomOutBtn")->isEnabled());
    QVERIFY(rig.button("cmdZoomInBtn")->isEnabled());
    // Nothing was composed after the label was built, nor displayed.
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("(image size)"));
    QCOMPARE(a.resultsDisplay()->size(), QSize(0, 0));
    for (const char* name : {"cmdResetAll", "cmdResetCurrent", "cmdZoomFitBtn"})
        QVERIFY(rig.button(name));
    for (const char* name : {"tbSaveAs", "tbOpen", "tbRenderToAlbum", "tbCopy", "tbPaste"})
        QVERIFY(rig.editor->findChild<QToolButton*>(QString::fromLatin1(name)));
}

// Opens one editor with Ctrl held and one without, then checks modality, the size limit and
// deletion on closing.
void TestEditorShell::opensModalUnlessCtrlIsHeld()
{
    KvTestApp host;
    host.mainWindow()->resize(1500, 1100);
    // The host supplies the modifier keys, and they must be set before openEditor(), which picks
    // the mode while it opens.
    host.setModifiers(Qt::ControlModifier);
    std::unique_ptr<KvEditTextureDlg> modeless(KvEditTextureDlg::openEditor(-1));
    QVERIFY(modeless->isVisible());
    QVERIFY(!modeless->isModal());
    QCOMPARE(modeless->parentWidget(), static_cast<QWidget*>(host.mainWindow()));

    host.setModifiers(Qt::NoModifier);
    std::unique_ptr<KvEditTextureDlg> modal(KvEditTextureDlg::openEditor(-1));
    QVERIFY(modal->isModal());
    modal->hide();

    // The limit is the main window's size when the editor was opened.
    QCOMPARE(modeless->maximumSize(), QSize(1500, 1100));
    host.mainWindow()->resize(1800, 1300);
    // Enlarging the main window to 1800 x 1300 leaves the limit of the open editor at 1500 x 1100.
    QCOMPARE(modeless->maximumSize(), QSize(1500, 1100));

    // Closing an editor deletes it, the modal one too.
    for (KvEditTextureDlg* editor : {modeless.release(), modal.release()}) {
        QPointer<KvEditTextureDlg> watched(editor);
        editor->show();
        editor->close();
        // The deletion is deferred, and no event loop is running here to carry it out, so the
        // pending delete events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }
}

// Puts a copy of an album picture and two filters into the editor, then destroys it and watches
// the filters through QPointers, which turn null when their object dies.
void TestEditorShell::destroysItsFiltersAndCopies()
{
    auto rig = std::make_unique<EditorRig>(0, true);
    rig->chooseCompare(0, 3); // an owned album copy
    auto* filters = rig->editor->findChild<QTreeWidget*>();
    QVERIFY(filters);
    filters->setCurrentItem(filters->topLevelItem(2)); // Sharpen, with its options panel
    // The layer's current filter is Sharpen by now, yet position 0 still gives a live filter, so
    // the editor has two to destroy.
    QPointer<KvImageFilter> primaryBlur = rig->editor->getActiveFilterByPos(0);
    QPointer<KvImageFilter> sharpen = rig->access().primary().filter();
    QVERIFY(primaryBlur && sharpen);
    // Only the editor goes; the rest of the rig lives on, so the filters must have died with the
    // editor and not with the host.
    rig->editor.reset();
    QVERIFY(!primaryBlur);
    QVERIFY(!sharpen);
}

void TestEditorShell::resultLabelFollowsTheComposition()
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
    // The 200 x 100 picture is scaled to 91 wide, and half of 91 is 45.5, cut to 45.
    QCOMPARE(a.thumbnail(1)->pixmap(Qt::ReturnByValue).size(), QSize(91, 45));
}

// A pasted picture goes to the Results view and its label takes the pasted size, while the Primary
// layer keeps its own picture. The rotation at the end shows that: it gives 480 X 640, the
// Primary's 640 X 480 turned, and not a turned 300 X 200.
void TestEditorShell::pasteShowsItsOwnSize()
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

// Each row names the control that gets the focus; the test matches the string in its chain of
// comparisons. The last row matches none of them, which leaves the editor as the target.
void TestEditorShell::returnNeverClosesTheEditor_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("filter list") << "filters";
    QTest::newRow("radio button") << "radio";
    QTest::newRow("Histogram Type menu button") << "levels menu";
    QTest::newRow("blend type menu button") << "blend menu";
    QTest::newRow("slider") << "slider";
    QTest::newRow("the editor itself") << "editor";
}

// Gives one control the focus, presses Return and Enter, and checks that the window stays open
// with its adjustment kept. For a radio button or a menu button the key must also still do its own
// work, so an editor that merely swallowed Return would fail.
void TestEditorShell::returnNeverClosesTheEditor()
{
    QFETCH(QString, control);
    EditorRig rig(0, true);
    QPointer<KvEditTextureDlg> editor = rig.editor.get();
    editor->slotColorChange1(2.0f); // an adjustment Return must not throw away

    // Returns the first button in the container that has a menu, or null, which the QVERIFY on
    // target catches. The container itself must exist, as it is used unchecked.
    const auto menuButtonIn = [&](const char* container) -> QPushButton* {
        auto* box = editor->findChild<QWidget*>(QString::fromLatin1(container));
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->menu())
                return button;
        }
        return nullptr;
    };
    QWidget* target = editor;
    QRadioButton* radio = nullptr;
    if (control == QLatin1String("filters")) {
        target = editor->findChild<QTreeWidget*>();
    } else if (control == QLatin1String("radio")) {
        // The editor has several radio buttons, so the one wanted is picked by its text.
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
    QVERIFY(target);
    KvExtendedTabWidget* tabs = rig.access().adjustTabs();
    // A widget on a hidden tab page cannot take the focus, so its page is brought to the front
    // first. For a target outside the pages the loop changes nothing.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(target))
            tabs->setCurrentIndex(i);
    }
    target->setFocus();
    // Asks the window for its focus widget, not the application, so it does not depend on the
    // window being active.
    QCOMPARE(editor->focusWidget(), target);

    // A menu that Return opens is closed again at once.
    bool menuShown = false;
    // The timer fires from whichever event loop is running, so a menu that holds up the key press
    // until it closes is still closed.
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

    // Being a QPointer, editor would be null if Return had closed and deleted the window.
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // QDialog uses 0 for Rejected, so this only rules out acceptance; the visibility check above
    // rules out a rejected close.
    QCOMPARE(editor->result(), 0);
    QCOMPARE(rig.access().primary().colorValues()[0], 2.0f);
    if (radio) {
        QVERIFY(radio->isChecked());
        // Return pressed the "90 degrees" button, and one step is a quarter turn.
        QCOMPARE(rig.access().primary().rotStep(), 1);
    }
    // Both menu rows end in "menu"; for them Return must have opened the popup.
    if (control.endsWith(QLatin1String("menu")))
        QVERIFY(menuShown);
}

void TestEditorShell::okAndEscapeStillClose()
{
    for (const bool escape : {false, true}) {
        EditorRig rig;
        if (escape)
            QTest::keyClick(rig.editor.get(), Qt::Key_Escape);
        else
            rig.editor->okButton()->click();
        QVERIFY(!rig.editor->isVisible());
        // Rejected equals the result a dialog starts with, so for Escape the visibility check is
        // what shows that the window closed.
        QCOMPARE(rig.editor->result(), escape ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }
}

// A host with an album of two entries at the given thumbnail size, and a
// main window as large as a desktop's.
struct ScreenRig
{
    explicit ScreenRig(int iconSize = 91)
    {
        host.mainWindow()->resize(1920, 1080);
        // The icon size is stored before the pane and the editors are made, so it is in place when
        // either is built.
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
    // Makes the editor directly on entry 0 and gives it to the caller. Pending events are handled
    // before returning, so that the sizes the tests measure come from a finished layout.
    std::unique_ptr<KvEditTextureDlg> openEditor()
    {
        auto editor = std::make_unique<KvEditTextureDlg>(host.mainWindow(), 0);
        editor->show();
        QCoreApplication::processEvents();
        return editor;
    }

    // The editor is a child of this host's main window, so a test declares the rig first and lets
    // the editor go before it.
    KvTestApp host;
    KvRendAlbumPane* pane = nullptr;
};

void TestEditorShell::fitsASmallScreen_data()
{
    QTest::addColumn<int>("iconSize");
    QTest::newRow("default thumbnails") << 91;
    QTest::newRow("largest thumbnails") << 400;
}

void TestEditorShell::fitsASmallScreen()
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
    // The first bound decides: 91 + 37 = 128 against 600 / 5 = 120.
    QVERIFY(strip->maximumHeight() <= std::max(91 + 37, 600 / 5));
    // Its thumbnails keep to the row however large the album's are.
    QCOMPARE(strip->iconSize().height() + 37, strip->maximumHeight());
}

void TestEditorShell::opensLargeEnoughForARender()
{
    ScreenRig rig;
    auto editor = rig.openEditor();
    // On a 1920 x 1080 screen the Results view shows 640 x 480 at 100 %.
    editor->resize(editor->preferredSize(QSize(1920, 1040)));
    // Lays the window out at once; otherwise the viewport could still have its size from before
    // the resize.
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

void TestEditorShell::remembersItsSizeAndPlace()
{
    ScreenRig rig;
    QRect kept;
    {
        auto editor = rig.openEditor();
        // A little over the minimum and off the corner, so the geometry is neither clamped nor
        // likely to be a default that would match by chance.
        editor->setGeometry(QRect(QPoint(20, 30), editor->minimumSizeHint() + QSize(7, 5)));
        kept = editor->geometry();
        editor->close();
    }
    // The first editor is closed and destroyed by now, while the host stays, so the geometry can
    // only come from what was stored.
    auto again = rig.openEditor();
    QCOMPARE(again->geometry(), kept);
}

// The album strip collapses under the views, which take its room, by the
// handle (dragged or double-clicked); the next editor opens with the split
// the last one left.
void TestEditorShell::stripCollapsesAndTheSplitIsRemembered()
{
    ScreenRig rig;
    auto viewHeight = [](const KvEditTextureDlg& editor) {
        return editor.findChild<KvLayerResultView*>(QStringLiteral("resultsScrollView"))->height();
    };
    auto splitOf = [](const KvEditTextureDlg& editor) {
        return editor.findChild<QSplitter*>(QStringLiteral("KvEditorSplitter"));
    };
    int openHeight = 0;
    int stripHeight = 0;
    {
        auto editor = rig.openEditor();
        QSplitter* split = splitOf(*editor);
        QVERIFY(split && split->count() == 2);
        QVERIFY(
            split->isAncestorOf(editor->findChild<QGroupBox*>(QStringLiteral("KvAlbumWidget"))));
        // Pane 0 holds the views and can't be collapsed; pane 1 is the album strip.
        QVERIFY(!split->isCollapsible(0) && split->isCollapsible(1));
        stripHeight = split->sizes().at(1);
        QVERIFY(stripHeight > 0);
        openHeight = viewHeight(*editor);

        // In a QSplitter, handle(1) is the one between panes 0 and 1.
        QTest::mouseDClick(split->handle(1), Qt::LeftButton);
        editor->layout()->activate();
        QCOMPARE(split->sizes().at(1), 0);
        QVERIFY(viewHeight(*editor) > openHeight);
        QTest::mouseDClick(split->handle(1), Qt::LeftButton);
        QCOMPARE(split->sizes().at(1), stripHeight);

        // Setting the sizes has the effect of a drag to the bottom edge, and leaves the strip
        // collapsed for the next editor to find.
        split->setSizes({split->height(), 0}); // dragged down
        QCOMPARE(split->sizes().at(1), 0);
        editor->close();
    }
    {
        auto editor = rig.openEditor();
        QCOMPARE(splitOf(*editor)->sizes().at(1), 0);
        QTest::mouseDClick(splitOf(*editor)->handle(1), Qt::LeftButton);
        // This editor opened collapsed, so the height to go back to must have been remembered
        // along with the collapsed state.
        QVERIFY(splitOf(*editor)->sizes().at(1) > 0);
        editor->close();
    }
    auto again = rig.openEditor();
    QCOMPARE(splitOf(*again)->sizes().at(1), stripHeight);
    QCOMPARE(viewHeight(*again), openHeight);
}

// Checks the hint with and without an album, and that loading a picture hides it.
void TestEditorShell::emptyEditorShowsAHint()
{
    for (const bool withAlbum : {false, true}) {
        EditorRig rig(-1, withAlbum);
        KvEditTextureDlgTest a = rig.access();
        const QString zoomBefore = rig.zoomText();
        QLabel* hint = rig.view("resultsScrollView")->emptyHint();
        QVERIFY(hint && hint->isVisible());
        QVERIFY(hint->text().startsWith(QStringLiteral("No image yet.")));
        // The hint mentions the album only when the host has one.
        QCOMPARE(hint->text().contains(QStringLiteral("album")), withAlbum);
        // The hint fills the visible area of the view, so it has to follow the viewport's size.
        QCOMPARE(hint->geometry(), rig.view("resultsScrollView")->viewport()->rect());
        QCOMPARE(rig.zoomText(), zoomBefore);
        // The hint is a label of its own; its text must not end up in the zoom display.
        QVERIFY(!zoomBefore.contains(hint->text()));

        a.loadLayer(0, filled(40, 20, kColourA, QImage::Format_RGB32));
        QVERIFY(hint->isHidden());
    }
    // Opened on an entry, there is nothing to hint.
    EditorRig opened(0, true);
    QLabel* hint = opened.view("resultsScrollView")->emptyHint();
    // A view that opens with a picture may have no hint label, so null passes as well as a hidden
    // one.
    QVERIFY(!hint || hint->isHidden());
}

// Separates the two halves of a refresh. While updates are suppressed the layer still recomputes
// its adjusted image, but the result, the label and the canvas stay as they were; the next refresh
// without suppression brings them up to date.
void TestEditorShell::suppressedRefreshRecomputesButLeavesTheView()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(640, 480, kColourA, QImage::Format_RGB32));
    const QImage shownBefore = a.resultsDisplay()->image();

    // Set on the layer itself and not through the editor's slot, so nothing is refreshed yet.
    a.primary().setRotStep(1);
    // A counter and not a flag, so suppressed sections can nest; each increment needs its
    // decrement or the view stays frozen.
    ++a.state().suppressUpdates;
    a.refreshActiveLayer();
    --a.state().suppressUpdates;
    // No change is left pending: the layer has already turned its picture to 480 x 640.
    QCOMPARE(a.primary().changeCount(), 0);
    QCOMPARE(a.primary().adjustedImage()->size(), QSize(480, 640));
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 640 X 480"));
    QCOMPARE(a.state().resultImage->size(), QSize(640, 480));
    QCOMPARE(a.resultsDisplay()->image(), shownBefore);

    // The layer has nothing left to recompute, yet this call must still compose and show it.
    a.refreshActiveLayer();
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 480 X 640"));
}

void TestEditorShell::resetAllKeepsTheOtherLayer()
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
    // A colour change made while the Orientation tab is in front. Reset Current Tab must leave it
    // alone, and only Reset All takes it back to 1.0.
    a.primary().setColorValues(2.0f, 1.0f, 1.0f);
    rig.button("cmdResetCurrent")->click();
    QCOMPARE(a.primary().rotStep(), 0);
    QCOMPARE(a.primary().flipDir(), 0);
    QCOMPARE(a.primary().colorValues()[0], 2.0f);
    rig.button("cmdResetAll")->click();
    QCOMPARE(a.primary().colorValues()[0], 1.0f);
    // The Secondary was not active, so its flip survives both resets.
    QCOMPARE(a.secondary().flipDir(), 2);
    QCOMPARE(a.primary().changeCount(), 0);
}

// Switches the histogram to another channel and resets. Restoring only the type number would leave
// the red channel's bins on show, so the whole histogram is compared with a freshly computed one.
void TestEditorShell::resetAllRecomputesTheValueHistogram()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    // Red 0x20 and value 0x60 fall in different bins.
    const QImage image = filled(8, 4, kColourA, QImage::Format_RGB32);
    a.loadLayer(0, image);
    rig.editor->levelTypeChanged(1);
    // All 8 x 4 = 32 pixels have the same red, so one bin holds every one of them.
    QCOMPARE(a.primary().sourceHistogram()->bin(0x20), 32.0f);

    rig.button("cmdResetAll")->click();
    QCOMPARE(a.primary().levelType(), 8);
    KvHistogramData value;
    histogramOf(image, 8, value);
    // Bins left over from the red channel would show 32 at 0x20, where the value histogram has
    // nothing.
    for (int i = 0; i < 256; ++i)
        QCOMPARE(a.primary().sourceHistogram()->bin(i), value.bin(i));
}

// Leaves a rotation pending on the layer and checks that changing the adjustment tab is enough to
// bring it into the Compare view.
void TestEditorShell::adjustTabChangeRefreshesCompare()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    a.loadLayer(0, filled(100, 50, kColourA, QImage::Format_RGB32));
    // With the result on both sides, the Compare canvas takes the result's size, which makes the
    // rotation visible as a change of size.
    rig.chooseCompare(0, 2); // Result
    rig.chooseCompare(1, 2);
    QCOMPARE(a.compareDisplay()->image().size(), QSize(100, 50));

    // The Results tab is showing, yet a tab change redraws the Compare view.
    a.primary().setRotStep(1);
    a.adjustTabs()->setCurrentIndex(1);
    QCOMPARE(a.viewTabs()->currentIndex(), 0);
    // A quarter turn swaps the sides, from 100 x 50 to 50 x 100.
    QCOMPARE(a.compareDisplay()->image().size(), QSize(50, 100));
}

// Supplies main() with the application object. The moc output is included below because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestEditorShell)
#include "tst_editorshell.moc"
