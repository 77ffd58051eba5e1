// kvhost as a render station, with the Render Album module loaded: the frame
// buffer fills in while the main window stays responsive, cancel leaves
// nothing behind, renders queue, and the small things around them.
#include "host/framebuffer.h"
#include "host/rendercommands.h"
#include "host/renderstatus.h"
#include "host/scenerenderjob.h"
#include "host/scripthost.h"
#include "host/watchedfolders.h"
#include "kvcore/kvimageview.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpixelprobe.h"
#include "kvcore/kvrendermgr.h"
#include "tests/plugin/loadedhost.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDockWidget>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A render that takes a good part of a second on one thread.
const QSize kSlowSize(640, 2000);

// Rows of `image` that are still wholly unrendered, counted from the bottom.
int unrenderedRowsAtBottom(const QImage& image)
{
    // The count goes up in the loop header, after a row has passed, so a row with one rendered
    // pixel ends the count without being included. With only the last three of 2000 rows
    // untouched, rows 1999 to 1997 pass and row 1996 returns 3.
    int rows = 0;
    for (int y = image.height() - 1; y >= 0; --y, ++rows) {
        // Reading the line as QRgb needs a 32-bit format. The top byte is forced to opaque before
        // comparing, so only the colour decides.
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000) != KvSceneRenderJob::kUnrenderedColour)
                return rows;
    }
    // Reached when no row has a rendered pixel: the result is the full height, or 0 for a null
    // image.
    return rows;
}

// Tests declare the LoadedHost first and the Station after it, so the commands are destroyed while
// the main window they were given still exists.
struct Station
{
    explicit Station(LoadedHost& host)
        : commands(host.app().mainWindow(), host.app().filePath("renders"))
    {
        commands.setInteractive(false);
        commands.addToMenu();
        commands.setNextSeed(3);
        // One thread and a short preview interval keep a kSlowSize render running long enough for
        // a test to catch it half done. More threads could let it end before the first checks.
        commands.renderJob()->setThreadCount(1);
        commands.renderJob()->setPreviewInterval(20);
        // A child widget counts as visible only when its window is shown, and the tests ask
        // isVisible() of the status and its buttons.
        host.app().mainWindow()->show();
    }
    QStringList renderFiles() const
    {
        // Hidden files are not listed, and a folder that does not exist gives an empty list, just
        // as an empty one does.
        return QDir(commands.rendersFolder()).entryList(QDir::Files);
    }
    KvRenderCommands commands;
};

} // namespace

class TestRenderStation : public QObject
{
    Q_OBJECT
private slots:
    void frameBufferFillsInWhileTheWindowWorks();
    void cancelLeavesNoFileAndNoEntry();
    void announcedImagesShowInTheFrameBuffer();
    void frameBufferFitsUntilZoomed();
    void frameBufferProbesThePixelUnderTheCursor();
    void scriptsFindTheHostsActions();
    void windowMenuChecksTheAlbumWhileShown();
    void secondModelessEditorOpensOffset();
    void albumHeaderAndCheckBoxKeepApart_data();
    void albumHeaderAndCheckBoxKeepApart();
};

// Follows one render from the empty frame buffer through a partial picture to the saved file, and
// checks on the way that the event loop still serves other work.
void TestRenderStation::frameBufferFillsInWhileTheWindowWorks()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    KvFrameBuffer* frame = station.commands.frameBuffer();
    QCOMPARE(host.app().mainWindow()->centralWidget(), frame);
    QVERIFY(frame->image().isNull());
    QVERIFY(frame->hint().contains("Render Album"));

    QSignalSpy preview(station.commands.renderJob(), &KvSceneRenderJob::previewChanged);
    QSignalSpy saved(&station.commands, &KvRenderCommands::renderSaved);
    QSignalSpy done(&station.commands, &KvRenderCommands::rendersDone);
    // Fires from the event loop while the render runs; opens an editor then.
    bool timerFiredDuringRender = false;
    // Queued before the render starts, but it can only run once the QTRY below turns the event
    // loop. It therefore sees isBusy() as true only if queueRenders() returns without finishing
    // the render.
    QTimer::singleShot(0, [&] {
        timerFiredDuringRender = station.commands.isBusy();
        host.app().setModifiers(Qt::ControlModifier);
        host.action("KvEditTextureAction")->trigger();
    });
    station.commands.queueRenders(1, kSlowSize);
    QVERIFY(station.commands.isBusy());

    // A partial picture first: the top rendered, the bottom not yet.
    QTRY_VERIFY_WITH_TIMEOUT(preview.size() >= 2, 30000);
    // One copy serves both checks, so the size and the row count belong to the same preview.
    const QImage partial = frame->image();
    QCOMPARE(partial.size(), kSlowSize);
    // 0 would mean a finished picture and 2000 one not yet begun; only a value between them proves
    // that the preview is partial.
    const int unrendered = unrenderedRowsAtBottom(partial);
    QVERIFY(unrendered > 0 && unrendered < kSlowSize.height());
    QVERIFY(frame->caption().startsWith("Rendering 640 x 2000"));
    KvRenderStatus* status = station.commands.renderStatus();
    QVERIFY(status->isVisible());
    QVERIFY(status->timeText().contains("so far"));
    QVERIFY(timerFiredDuringRender);
    QCOMPARE(LoadedHost::editors().size(), 1);
    QVERIFY(!LoadedHost::editors().first()->isModal());

    // wait() only accepts a signal emitted after it is called. The render must still be running
    // here, so a much smaller kSlowSize could let rendersDone slip past during the preview wait
    // and make this time out.
    QVERIFY(done.wait(60000));
    QCOMPARE(saved.size(), 1);
    const QString path = saved.first().first().toString();
    // The file is brought to the frame buffer's format first, as images in different formats can
    // compare unequal even with the same colours.
    QCOMPARE(frame->image(), QImage(path).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(unrenderedRowsAtBottom(frame->image()), 0);
    QVERIFY2(frame->caption().startsWith(QFileInfo(path).fileName() + "  640 x 2000  rendered in "),
             qPrintable(frame->caption()));
    QCOMPARE(frame->view()->image(), frame->image());
    QVERIFY(frame->view()->zoom() < 1.0f); // taller than the window: fitted
    QCOMPARE(frame->view()->zoom(), frame->view()->fitZoom(frame->image()));
    QVERIFY(!status->isVisible());
    QCOMPARE(itemTexts(host.albumView()), QStringList{"Render 1"});
}

// Three renders are queued: the first starts at once and leaves 2 waiting, Cancel moves on to the
// second and leaves 1, and Cancel All ends the second and drops the third.
void TestRenderStation::cancelLeavesNoFileAndNoEntry()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    QSignalSpy announced(kvApp->getRenderMgr(), &KvRenderMgr::renderFinished);
    QSignalSpy progress(station.commands.renderJob(), &KvSceneRenderJob::previewChanged);
    QSignalSpy done(&station.commands, &KvRenderCommands::rendersDone);
    KvRenderStatus* status = station.commands.renderStatus();

    station.commands.queueRenders(3, kSlowSize);
    QCOMPARE(station.commands.queuedCount(), 2);
    // Waiting for a preview makes sure that the cancel hits a render already under way, not one
    // that has yet to draw anything.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 30000);
    QCOMPARE(status->queueText(), QStringLiteral("2 more queued"));
    QVERIFY(status->cancelAllButton()->isVisible());

    // Cancel stops the running render; the next one starts.
    status->cancelButton()->click();
    // The count is polled because the next render leaves the queue only after the cancelled one
    // has come to its end, which takes event-loop turns.
    QTRY_COMPARE_WITH_TIMEOUT(station.commands.queuedCount(), 1, 30000);
    QVERIFY(station.commands.isBusy());
    // Cancel All drops the rest.
    status->cancelAllButton()->click();
    QVERIFY(done.wait(30000));
    QVERIFY(!station.commands.isBusy());

    // The manager's signal, the folder and the album are checked separately, since a cancelled
    // render could leak through one of them and not the others.
    QVERIFY(announced.isEmpty());
    QCOMPARE(station.renderFiles(), QStringList());
    QCOMPARE(host.albumView()->count(), 0);
    // The frame buffer goes back to what it showed before: the hint.
    QVERIFY(station.commands.frameBuffer()->image().isNull());
    QVERIFY(!status->isVisible());
}

void TestRenderStation::announcedImagesShowInTheFrameBuffer()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    const QString file = writePng(host.app().filePath("outside.png"), QSize(20, 10), 0xFF804020);
    QVERIFY(station.commands.announceImageFile(file));
    KvFrameBuffer* frame = station.commands.frameBuffer();
    QCOMPARE(frame->image().size(), QSize(20, 10));
    QCOMPARE(frame->image().pixel(3, 3), 0xFF804020u);
    QCOMPARE(frame->caption(), QStringLiteral("outside.png  20 x 10"));

    // A watched folder's image is shown and counted for its folder.
    QTemporaryDir watched;
    QVERIFY(station.commands.watchFolder(watched.path()));
    station.commands.watchedFolderList()->setTiming(5, 0);
    // Created after the first announcement, so the wait below can only be met by the watched
    // folder's image.
    QSignalSpy finished(kvApp->getRenderMgr(), &KvRenderMgr::renderFinished);
    writePng(watched.filePath("other.png"), QSize(30, 20), 0xFF102030);
    QVERIFY(finished.wait(10000));
    QCOMPARE(frame->caption(), QStringLiteral("other.png  30 x 20"));
    QCOMPARE(station.commands.watchedFolderList()->announcedCount(watched.path()), 1);
    // Album entries carry the name without its suffix, unlike the caption. The extra parentheses
    // keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(itemTexts(host.albumView()), (QStringList{"outside", "other"}));
}

// Uses a frame buffer on its own, without the module or the render commands, so that nothing else
// resizes it or shows pictures in it.
void TestRenderStation::frameBufferFitsUntilZoomed()
{
    KvTestApp app;
    KvFrameBuffer frame;
    frame.resize(400, 300);
    frame.show();
    QImage big(800, 1200, QImage::Format_RGB32);
    big.fill(0xFF336699);
    frame.showImage(big, "big.png  800 x 1200");
    KvImageView* view = frame.view();
    const float fitted = view->zoom();
    QCOMPARE(fitted, view->fitZoom(big));
    QVERIFY(fitted < 1.0f);

    // At the fit, it fits again as the window grows.
    frame.resize(600, 700);
    // At most 300 px for 1200 rows gives a fit of 0.25 or less; 700 px allows up to about 0.58.
    // The larger window thus raises the zoom yet keeps it below 1. The view may get its new size
    // only in a later event, hence the retry.
    QTRY_VERIFY(view->zoom() > fitted);
    QCOMPARE(view->zoom(), view->fitZoom(big));

    // A chosen zoom holds through resizes and new pictures of the size. The
    // view has the focus and its keys.
    QApplication::setActiveWindow(&frame);
    frame.showImage(big, "big.png  800 x 1200");
    QVERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_1, Qt::ControlModifier);
    frame.resize(500, 400);
    // Lets the resize reach the view before the zoom is checked; otherwise it could seem to hold
    // merely because nothing had happened yet.
    QCoreApplication::processEvents();
    frame.showImage(big, "big.png  800 x 1200");
    QCOMPARE(view->zoom(), 1.0f);
    // Back to the fit, and a picture of another size starts fitted.
    view->zoomToFit();
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(0xFF000000);
    // Moves the view off the fit, so the next picture has a chosen zoom to discard. At 100 x 50 it
    // would fit the window several times enlarged, and the expected 1.0 shows that fitting does
    // not magnify.
    view->zoomIn();
    frame.showImage(small, "small.png  100 x 50");
    QCOMPARE(view->zoom(), 1.0f);
}

void TestRenderStation::frameBufferProbesThePixelUnderTheCursor()
{
    KvTestApp app;
    KvFrameBuffer frame;
    frame.resize(300, 200);
    frame.show();
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(0xFF000000);
    // A single orange pixel on black: a position wrong by one in either direction would read 0, 0,
    // 0.
    image.setPixel(7, 3, 0xFFFF8000);
    frame.showImage(image, "probe.png  40 x 20");
    KvImageView* view = frame.view();
    // Mouse events go to the viewport, where a scroll area receives them. A move has no causing
    // button, and a release no longer counts the left one as held. sendEvent() delivers at once,
    // so the result can be checked on the next line.
    const auto send = [view](QEvent::Type type, const QPoint& pos, Qt::KeyboardModifiers mods) {
        QMouseEvent event(type, pos, view->viewport()->mapToGlobal(pos),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, mods);
        QApplication::sendEvent(view->viewport(), &event);
    };
    // Asking the view for the position keeps the test independent of the zoom and of where the
    // picture lies in the window.
    const QPoint over = view->viewportPosOf(QPoint(7, 3));
    send(QEvent::MouseMove, over, Qt::NoModifier);
    QCOMPARE(frame.probeText(), "7, 3   " + pixelValueText(0xFFFF8000));
    QVERIFY(frame.probeText().startsWith("7, 3   R 255 G 128 B 0"));
    // Shift+click copies the line.
    QGuiApplication::clipboard()->clear();
    send(QEvent::MouseButtonPress, over, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, over, Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), frame.probeText());
    // Off the picture the line empties.
    send(QEvent::MouseMove, QPoint(1, 1), Qt::NoModifier);
    QVERIFY(frame.probeText().isEmpty());
}

void TestRenderStation::scriptsFindTheHostsActions()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    // One lookup by name has to reach the host's own actions and those the module brings; an
    // unknown or empty name gives null.
    KvScriptHost script(&station.commands);
    QCOMPARE(script.findAction("KvHostRenderAction"), station.commands.renderAction());
    QCOMPARE(script.findAction("KvHostWatchedFoldersAction"),
             station.commands.watchedFoldersAction());
    QCOMPARE(script.findAction("KvEditTextureAction"), host.action("KvEditTextureAction"));
    QVERIFY(script.findAction("KvQuitAction"));
    QVERIFY(!script.findAction("NoSuchAction"));
    QVERIFY(!script.findAction(QString()));
}

void TestRenderStation::windowMenuChecksTheAlbumWhileShown()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    KvMainWindow* window = host.app().mainWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    KvAction* action = host.action("KvRendAlbumAction");
    QVERIFY(action && action->isCheckable());
    // A menu draws a checkable entry's icon in place of its check mark.
    QVERIFY(!action->isIconVisibleInMenu());
    // The pane is waited for, but the check mark is then read without a retry, so the two have to
    // change together.
    QTRY_VERIFY(host.pane()->isVisible());
    QVERIFY(action->isChecked());
    action->trigger();
    QTRY_VERIFY(!host.pane()->isVisible());
    QVERIFY(!action->isChecked());
    // Closed by its own title bar button.
    action->trigger();
    QTRY_VERIFY(action->isChecked());
    // Closing the dock bypasses the action, so its check mark can only clear by following the
    // pane's visibility.
    auto* dock = qobject_cast<QDockWidget*>(host.pane()->parentWidget());
    QVERIFY(dock);
    dock->close();
    QTRY_VERIFY(!action->isChecked());
}

void TestRenderStation::secondModelessEditorOpensOffset()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    host.app().mainWindow()->show();
    host.app().setModifiers(Qt::ControlModifier);
    host.action("KvEditTextureAction")->trigger();
    QCOMPARE(LoadedHost::editors().size(), 1);
    QDialog* first = LoadedHost::editors().first();
    host.action("KvEditTextureAction")->trigger();
    QList<QDialog*> editors = LoadedHost::editors();
    QCOMPARE(editors.size(), 2);
    // The order of the list is not relied on: taking out the first editor leaves the second. Its
    // offset must be at least 12 px both to the right and down.
    editors.removeOne(first);
    const QPoint step = editors.first()->pos() - first->pos();
    QVERIFY2(step.x() >= 12 && step.y() >= 12,
             qPrintable(QStringLiteral("%1, %2").arg(step.x()).arg(step.y())));
}

void TestRenderStation::albumHeaderAndCheckBoxKeepApart_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("width"); // 0: the pane's minimum
    QTest::addColumn<bool>("oneRow");
    // Each row gives the font's point size, the pane's width and whether the header and the check
    // box are expected side by side.
    QTest::newRow("minimum width") << 9 << 0 << false;
    QTest::newRow("large font, minimum width") << 14 << 0 << false;
    QTest::newRow("wide") << 9 << 600 << true;
}

void TestRenderStation::albumHeaderAndCheckBoxKeepApart()
{
    QFETCH(int, pointSize);
    QFETCH(int, width);
    QFETCH(bool, oneRow);
    // The application font is shared by the whole process, so it is kept here and put back at the
    // end for later tests. The new one is set before the host is built, so that the pane is
    // created with it.
    const QFont appFont = QApplication::font();
    QFont font = appFont;
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    LoadedHost host;
    QVERIFY(host.loaded());
    KvPane* pane = host.pane();
    // Taking the pane out of its dock also takes it from its owner, which is why the test deletes
    // it itself below.
    pane->setParent(nullptr); // on its own, at exactly this width
    // 220 px, or what the check box's text needs at a larger font.
    auto* capture = pane->findChild<QCheckBox*>("RenderAlbumCaptureRendersCbx");
    QVERIFY(capture);
    QCOMPARE(pane->minimumWidth(), qMax(220, capture->sizeHint().width()));
    pane->resize(width > 0 ? width : pane->minimumWidth(), 300);
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane));
    auto* header = pane->findChild<QLabel*>("RenderAlbumRendersLbl");
    QVERIFY(header);
    QCOMPARE(header->text(), QStringLiteral(" Renders : 0 of 10"));
    const QRect a = header->geometry(), b = capture->geometry();
    // Neither is cut off, neither runs off the pane, and they keep apart.
    QVERIFY(a.width() >= header->sizeHint().width());
    QVERIFY(b.width() >= capture->sizeHint().width());
    QVERIFY(a.right() < pane->width() && b.right() < pane->width());
    QVERIFY(!a.intersects(b));
    QCOMPARE(a.top() == b.top(), oneRow);
    // As right() is inclusive, a header ending at 100 and a box starting at 107 differ by 7 and
    // have 6 free columns between them, the least that passes.
    if (oneRow)
        QVERIFY(b.left() - a.right() > 6);
    delete pane;
    QApplication::setFont(appFont);
}

QTEST_MAIN(TestRenderStation)
#include "tst_renderstation.moc"
