// The Render Editor's image sources: thumbnails taking drags and files, the
// album entries that become sources, the active source and the swap.
#include "album/albummodel.h"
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

// Drives the editor's slots and sends drag events, then reads layers, image menus, thumbnails and
// labels back through KvEditTextureDlgTest. The tests share no data, since each builds its own
// editor, mostly by way of EditorRig. A rig built with true has an album of two entries, "First"
// at 64 x 32 and "Second" at 32 x 64, so the size of a layer's source tells which entry was
// loaded. Layer 0 is the Primary and layer 1 the Secondary.
class TestEditorSources : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this slot by its name after each test function, also after a failed one, so the
    // check falls to the test that has just run.
    void cleanup() { checkNoBusyCursorLeft(); }

    // QtTest finds the tests as private slots; a new one that is not declared here does not run.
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

// The events go straight to the label with sendEvent, which returns only when they are handled, so
// event and mime data can live on the stack.
void TestEditorSources::thumbnailAcceptsAlbumDragsAndFiles()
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
        // New data for each case, so that a format left from the case before cannot decide the
        // next one.
        QMimeData data;
        if (c.kind == 0)
            data.setData(kvAlbumItemMimeType(), "0");
        else if (c.kind == 1)
            data.setUrls({QUrl::fromLocalFile(rig.host.filePath(QStringLiteral("outside.png")))});
        else
            data.setText(QStringLiteral("outside.png"));
        // Text and file case both name outside.png: the format decides, not the content.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY2(enter.isAccepted() == c.accepted, c.what);
    }
    // The spy must be connected before the drop, since the signal comes while the event is being
    // delivered.
    QSignalSpy dropped(target, &KvImageLabel::iconDropped);
    QMimeData data;
    data.setData(kvAlbumItemMimeType(), "0");
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCOMPARE(dropped.count(), 1);
    // No drag was started in this program, so the event has no source widget and the signal
    // carries null.
    QCOMPARE(dropped.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(nullptr));
}

// The slot gets only the widget the drag came from, no entry index. The entry is the current row
// of the album's list.
void TestEditorSources::dropFromAlbumLoadsTheOtherLayer()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    QListWidget* paneView = rig.pane->getIconView();
    paneView->setCurrentRow(1);
    rig.editor->blend1IconDropped(paneView->viewport());
    QCOMPARE(a.secondary().sourceImage()->size(), QSize(32, 64));
    // Filling the Secondary does not make it the active layer, and the Primary stays empty with
    // its caption in place of a picture.
    QCOMPARE(a.state().activeLayer, 0);
    QVERIFY(a.primary().sourceImage()->isNull());
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(1))->text(), QStringLiteral("Second"));
    QCOMPARE(a.thumbnail(1)->pixmap(Qt::ReturnByValue).size(), QSize(32, 64));
    QCOMPARE(a.thumbnail(0)->text(), QStringLiteral("Primary"));
}

void TestEditorSources::dropFromElsewhereIsIgnored()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    // The album has a current row too, so a slot that did not look at the source would load
    // "First" and fail the test.
    rig.pane->getIconView()->setCurrentRow(0);
    QListWidget elsewhere;
    elsewhere.addItem(QStringLiteral("x"));
    elsewhere.setCurrentRow(0);
    rig.editor->blend0IconDropped(elsewhere.viewport());
    // Null is what the thumbnail signals for a drop without a source widget, so the slot has to
    // take it.
    rig.editor->blend0IconDropped(nullptr);
    QVERIFY(a.primary().sourceImage()->isNull());
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(0))->text(), QStringLiteral("(No Image)"));
}

void TestEditorSources::unreadableEntryChangesNothing()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    // This picture does not come from the album, so the Primary's menu still reads "(No Image)",
    // and a failed load must leave that text alone.
    a.loadLayer(0, filled(20, 10, kColourA, QImage::Format_RGB32));
    // The flip serves as a marker: a load that succeeds sets it back to 0, as the end of this test
    // shows, so a 1 proves that the layer was not touched.
    a.primary().setFlipDir(1);
    // The entry's copy is on the disk before it vanishes.
    rig.pane->model().finishFiles();
    QVERIFY(QFile::remove(rig.pane->getImageItem(1)->getFilePath()));
    // The missing file is tried on a filled layer and on an empty one; neither may change.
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
    // One id for each action: ids kept from before the clear, or an action added without one,
    // would make the counts differ.
    QCOMPARE(a.imageMenu(0)->ids().size(), a.imageMenu(0)->actions().size());
    rig.editor->imageMenu0Changed(0);
    QCOMPARE(a.primary().sourceImage()->size(), QSize(64, 32));
    QCOMPARE(a.primary().flipDir(), 0);
}

// An index from 0 up opens the editor on that album entry, while the -1 of other tests leaves both
// layers empty.
void TestEditorSources::albumIndexBecomesThePrimary()
{
    EditorRig rig(1, true);
    KvEditTextureDlgTest a = rig.access();
    QCOMPARE(a.primary().sourceImage()->size(), QSize(32, 64));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(0))->text(), QStringLiteral("Second"));
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 32 X 64"));
}

void TestEditorSources::openedOnAnEntryTheLabelDescribesTheResults()
{
    // Built before it is shown, the editor first displays in views of no
    // real size; the Compare page in the background must not leave its
    // zoom on the label once the editor shows the Results.
    KvTestApp host;
    host.mainWindow()->resize(1600, 1200);
    auto* pane = new KvRendAlbumPane;
    host.mainWindow()->getPaneMgr()->addPane(pane);
    // One small and one large entry, so that the label is checked for both kinds of picture.
    for (QSize size : {QSize(640, 480), QSize(2000, 1500)}) {
        QImage render = filled(size.width(), size.height(), kColourA, QImage::Format_RGB32);
        QString name = QStringLiteral("Render");
        pane->addImage(&render, name);
    }
    for (int index : {0, 1}) {
        // The editor is destroyed at the end of each pass, before the next one is built and before
        // the host whose main window it was given.
        KvEditTextureDlg editor(host.mainWindow(), index);
        KvEditTextureDlgTest a(editor);
        editor.show();
        // The pending layout and resize events must run first; until then the views do not have
        // their real sizes.
        QCoreApplication::processEvents();
        // Zoom and size are read at the time of the call, so the same lambda serves again after
        // the tab change.
        const auto resultsLabel = [&] {
            const QSize shown = a.resultsDisplay()->size();
            return QStringLiteral("Zoom Level : %1% (%2 X %3)")
                .arg(truncToInt(a.state().resultsZoom * 100.0f))
                .arg(shown.width())
                .arg(shown.height());
        };
        // The displayed picture has the result's own size, so the Results stand at 100 % for the
        // large entry as well.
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
        editor.resize(editor.size() - QSize(10, 10));
        QCoreApplication::processEvents();
        // Only the size in brackets is compared here, against the display as it is after the
        // resize.
        QVERIFY(a.zoomLabel()->text().endsWith(QStringLiteral("(%1 X %2)")
                                                   .arg(a.compareDisplay()->width())
                                                   .arg(a.compareDisplay()->height())));
    }
}

void TestEditorSources::albumStripChoosesSources()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    auto* strip = rig.editor->findChild<QListWidget*>();
    // The search takes a list widget by type alone; the count of two confirms that it is the album
    // strip.
    QVERIFY(strip && strip->count() == 2);
    // The image menus list the album in order, ids from 0.
    QCOMPARE(a.imageMenu(1)->ids(), QList<int>({0, 1}));
    QCOMPARE(a.imageMenu(1)->text(1), QStringLiteral("Second"));

    // A double click loads into the active layer, so the Secondary is made active first.
    rig.editor->blend1Changed();
    rig.editor->rendAlbumDoubleClicked(strip->item(0));
    QCOMPARE(a.secondary().sourceImage()->size(), QSize(64, 32));
    QVERIFY(a.primary().sourceImage()->isNull());
    rig.editor->rendAlbumDoubleClicked(nullptr);

    // Any layer id but 1 means the Primary.
    strip->setCurrentRow(1);
    rig.editor->rendAlbumSelectedToLayer(5);
    QCOMPARE(a.primary().sourceImage()->size(), QSize(32, 64));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.imageMenu(0))->text(), QStringLiteral("Second"));
    // The layer id alone chose the target: the Primary was filled while the Secondary stayed
    // active.
    QCOMPARE(a.state().activeLayer, 1);
}

void TestEditorSources::activeImageRadioButtons()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    // The two sizes differ, so the result label tells which layer it describes.
    a.loadLayer(0, filled(40, 20, kColourA, QImage::Format_RGB32));
    a.loadLayer(1, filled(30, 60, kColourB, QImage::Format_RGB32));
    const QList<QRadioButton*> radios = rig.editor->findChildren<QRadioButton*>();
    QRadioButton* secondary = nullptr;
    for (QRadioButton* radio : radios)
        if (radio->text() == QStringLiteral("Secondary"))
            secondary = radio;
    QVERIFY(secondary);
    secondary->click();
    QCOMPARE(a.state().activeLayer, 1);
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 30 X 60"));
    secondary->click(); // already active: nothing happens
    QCOMPARE(a.state().activeLayer, 1);
    // The slot is called without a click, so the editor itself has to move the check mark away
    // from "Secondary".
    rig.editor->blend0Changed();
    QCOMPARE(a.state().activeLayer, 0);
    QVERIFY(!secondary->isChecked());
    QCOMPARE(a.resultSizeLabel()->text(), QStringLiteral("Result Image Size : 40 X 20"));
}

void TestEditorSources::swapTwiceRestoresEverything()
{
    EditorRig rig(-1, true);
    KvEditTextureDlgTest a = rig.access();
    rig.editor->imageMenu0Changed(0);
    // The bare pointer identifies the layer object. The swap must hand over the object itself; a
    // copy would have another address.
    KvEditLayer* first = a.state().primaryLayer.get();
    // A quarter turn makes the 64 x 32 source a 32 x 64 result, while the thumbnail keeps the size
    // of the source.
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
    QCOMPARE(a.thumbnail(1)->pixmap(Qt::ReturnByValue).size(), QSize(64, 32));
    // The active layer is a side, not a picture: it stays 0 although the Primary is now empty.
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

// Defines main with a QApplication, which the widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEditorSources)
#include "tst_editorsources.moc"
