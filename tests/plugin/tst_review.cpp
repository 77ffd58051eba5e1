// The frame buffer as the review viewer, with the Render Album loaded: a
// click on a thumbnail shows that entry, keys step through the album and
// back to the last render, A/B toggles and wipes in the one view, the
// Scopes dock follows what is shown, and an OpenColorIO config's views
// reach the view bar.
#include "host/framebuffer.h"
#include "host/framereview.h"
#include "host/frameviewbar.h"
#include "host/rendercommands.h"
#include "host/reviewviewer.h"
#include "host/scopespanel.h"
#include "imaging/levels.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvimageview.h"
#include "kvcore/kvmainwindow.h"
#include "tests/common/ocioconfig.h"
#include "tests/plugin/loadedhost.h"

#include <QAction>
#include <QComboBox>
#include <QStatusBar>
#include <QtTest>

namespace {

struct Station
{
    explicit Station(LoadedHost& host)
        : commands(host.app().mainWindow(), host.app().filePath("renders"))
    {
        commands.setInteractive(false);
        commands.addToMenu();
        host.app().mainWindow()->show();
        for (const auto& [name, colour] : {std::pair{"a", 0xFFFF0000u}, std::pair{"b", 0xFF00FF00u},
                                           std::pair{"c", 0xFF0000FFu}})
            announced << writePng(host.app().filePath(QStringLiteral("%1.png").arg(name)),
                                  QSize(40, 20), colour);
        for (const QString& file : announced)
            commands.announceImageFile(file);
    }
    KvFrameBuffer* frame() const { return commands.frameBuffer(); }
    KvFrameReview* review() const { return commands.reviewViewer()->review(); }
    QStringList announced;
    KvRenderCommands commands;
};

void trigger(const char* name)
{
    auto* action = kvApp->getInterface()->findChild<QAction*>(QLatin1String(name));
    QVERIFY2(action, name);
    action->trigger();
}

// Entries are JPG copies: near the colour, not exactly it.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 8 && qAbs(qGreen(a) - qGreen(b)) < 8
        && qAbs(qBlue(a) - qBlue(b)) < 8;
}

void clickThumbnail(QListWidget* view, int row)
{
    const QRect rect = view->visualItemRect(view->item(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

class TestReview : public QObject
{
    Q_OBJECT
private slots:
    void thumbnailsAndKeysStepThroughTheAlbum();
    void abTogglesAndWipesInOneView();
    void scopesFollowTheFrameBuffer();
    void ocioConfigViewsReachTheViewBar();
    void frameBufferOpensTheEditorOnItsEntry();
};

void TestReview::thumbnailsAndKeysStepThroughTheAlbum()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    KvFrameBuffer* frame = station.frame();
    QCOMPARE(frame->caption(), QStringLiteral("c.png  40 x 20"));
    QVERIFY(QTest::qWaitFor([&] { return host.albumView()->count() == 3; }));

    clickThumbnail(host.albumView(), 0);
    QVERIFY(frame->isReviewing());
    QCOMPARE(frame->caption(), QStringLiteral("a  40 x 20"));
    QVERIFY(near(frame->image().pixel(5, 5), 0xFFFF0000u));

    trigger("KvAlbumNextRender");
    QCOMPARE(frame->caption(), QStringLiteral("b  40 x 20"));
    trigger("KvAlbumNextRender");
    QCOMPARE(frame->caption(), QStringLiteral("c  40 x 20"));
    // Past the newest entry is the last render itself.
    trigger("KvAlbumNextRender");
    QVERIFY(!frame->isReviewing());
    QCOMPARE(frame->caption(), QStringLiteral("c.png  40 x 20"));
    trigger("KvAlbumPreviousRender");
    QCOMPARE(frame->caption(), QStringLiteral("c  40 x 20"));
    trigger("KvAlbumPreviousRender");
    QCOMPARE(frame->caption(), QStringLiteral("b  40 x 20"));
    QCOMPARE(host.albumView()->currentRow(), 1);
    trigger("KvAlbumLastRender");
    QCOMPARE(frame->caption(), QStringLiteral("c.png  40 x 20"));

    // A new render ends the review.
    clickThumbnail(host.albumView(), 0);
    QVERIFY(frame->isReviewing());
    station.commands.announceImageFile(station.announced[1]);
    QVERIFY(!frame->isReviewing());
    QCOMPARE(frame->caption(), QStringLiteral("b.png  40 x 20"));
}

void TestReview::abTogglesAndWipesInOneView()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    KvFrameBuffer* frame = station.frame();
    QVERIFY(QTest::qWaitFor([&] { return host.albumView()->count() == 3; }));

    clickThumbnail(host.albumView(), 0);
    trigger("KvFrameMarkA");
    clickThumbnail(host.albumView(), 1);
    trigger("KvFrameMarkB");
    frame->view()->zoomIn();
    frame->view()->zoomIn();
    const float zoom = frame->view()->zoom();
    trigger("KvFrameToggleAB");
    QCOMPARE(frame->caption(), QStringLiteral("A: a  |  B: b  (showing B)"));
    QVERIFY(near(frame->image().pixel(5, 5), 0xFF00FF00u));
    // The key works wherever the focus is in the window.
    QApplication::setActiveWindow(kvApp->getInterface());
    host.albumView()->setFocus();
    QTest::keyClick(host.albumView(), Qt::Key_Backslash);
    QVERIFY(near(frame->image().pixel(5, 5), 0xFFFF0000u));
    QCOMPARE(frame->view()->zoom(), zoom); // A and B share the view

    trigger("KvFrameCompare_horizontal-wipe");
    QVERIFY(frame->view()->hasSplitMarker());
    QVERIFY(near(frame->image().pixel(2, 5), 0xFFFF0000u));
    QVERIFY(near(frame->image().pixel(37, 5), 0xFF00FF00u));
    emit frame->view()->splitDragged(0.9f);
    QVERIFY(near(frame->image().pixel(30, 5), 0xFFFF0000u));
    emit frame->view()->probeMoved(QPoint(30, 5));
    // Both sides' bytes, each named.
    const QString probe = frame->probeText();
    QVERIFY2(probe.startsWith(QStringLiteral("30, 5   A R 25"))
                 && probe.contains(QStringLiteral("   B R 0 G 25")),
             qPrintable(probe));

    trigger("KvFrameCompare_difference");
    QVERIFY(!frame->view()->hasSplitMarker());
    QVERIFY2(frame->caption().contains(QStringLiteral("(Difference)  \u2014  ")),
             qPrintable(frame->caption()));

    // Each side keeps the name of the entry it was marked on.
    QVERIFY(station.review()->compare().side(1).name == QStringLiteral("b"));
    trigger("KvFrameCompare_off");
    QVERIFY(!frame->view()->hasSplitMarker());
}

void TestReview::scopesFollowTheFrameBuffer()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    KvFrameBuffer* frame = station.frame();
    KvScopesPanel* scopes = station.commands.reviewViewer()->scopes();
    trigger("KvHostScopesAction");
    QVERIFY(scopes->isVisible());
    KvHistogramData red;
    histogramOf(frame->image(), LevelRed, red);
    QVERIFY(scopes->histogram(ScopeRed) == red);
    QCOMPARE(scopes->histogram(ScopeBlue).bin(255), float(40 * 20));

    // Clipping: the blue render has channels at 255 and at 0; the marks are
    // drawn over the picture, not into the image shown.
    scopes->clipAction()->trigger();
    QVERIFY(!scopes->clipOverlayImage().isNull());
    QVERIFY(near(frame->image().pixel(5, 5), 0xFF0000FFu));
    QVERIFY(frame->view()->image().pixel(5, 5) != 0xFF0000FFu);
    scopes->clipAction()->trigger();
    QCOMPARE(frame->view()->image().pixel(5, 5), 0xFF0000FFu);
}

void TestReview::ocioConfigViewsReachTheViewBar()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    KvReviewViewer* viewer = station.commands.reviewViewer();
    const QString config = host.app().filePath("show.ocio");
    QVERIFY(writeTestFile(config, kTestOcioConfig));
    kvApp->getDisplayView()->setOcioConfigPath(config);
    QVERIFY(viewer->ocioConfig());
    QComboBox* views = station.frame()->viewBar()->viewMenu();
    QVERIFY(views->findText(QStringLiteral("Screen / Raw")) >= 0);

    kvApp->getDisplayView()->setOcioConfigPath(host.app().filePath("missing.ocio"));
    QVERIFY(!viewer->ocioConfig());
    QVERIFY(views->findText(QStringLiteral("Screen / Raw")) < 0);
    QVERIFY2(kvApp->getInterface()->statusBar()->currentMessage().startsWith(
                 QStringLiteral("cannot load the OpenColorIO config")),
             qPrintable(kvApp->getInterface()->statusBar()->currentMessage()));
}

// "Open in Render Editor" on the frame buffer opens an editor on the album
// entry of what it shows, the last render or an entry under review, and
// adds nothing to the album for it.
void TestReview::frameBufferOpensTheEditorOnItsEntry()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    Station station(host);
    QVERIFY(QTest::qWaitFor([&] { return host.albumView()->count() == 3; }));
    auto* edit = kvApp->getInterface()->findChild<QAction*>(
        QStringLiteral("KvHostEditFrameAction"));
    QVERIFY(edit);
    trigger("KvHostEditFrameAction");
    QCOMPARE(LoadedHost::editors().size(), 1);
    clickThumbnail(host.albumView(), 0);
    trigger("KvHostEditFrameAction");
    QCOMPARE(LoadedHost::editors().size(), 2);
    QCOMPARE(host.albumView()->count(), 3);
}

QTEST_MAIN(TestReview)
#include "tst_review.moc"
