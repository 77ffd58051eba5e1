// The album as a render history: lossless copies, pins, the album kept
// between sessions, entry details, keys, drops from outside and the reasons
// for what it refuses, on real files and a real per-user data folder.
#include "album/albummodel.h"
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"
#include "albumlink/albumiconview.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvrendermgr.h"
#include "tests/album/albumtestenv.h"
#include "tests/album/menuhelpers.h"
#include "tests/album/modalanswers.h"
#include "tests/common/imagewords.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// addImage takes the name by non-const reference and may write a generated one back into it, so a
// local copy is passed and the caller's string stays as it was. The result is addImage's own: the
// index of the new entry, or -1 when nothing stays. The colour matters only to tests that later
// tell entries apart by their pixels.
int addNamed(KvRendAlbumPane* pane, const QString& name, QRgb colour = 0xFF808080)
{
    QImage image = filled(8, 8, colour, QImage::Format_RGB32);
    QString n = name;
    return pane->addImage(&image, n);
}

// Every word different: a smooth gradient with a hard edge, as JPEG smears.
QImage gradient(int w, int h, QImage::Format format)
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y) {
        // The cast to QRgb holds only for formats of 32 bits per pixel; the callers pass RGB32 and
        // ARGB32.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Red and green wrap at 256: column 7 gives 7 * 37 = 259, so red 3. The edge lies past the
        // middle: at width 40, blue jumps from 0x10 to 0xFF at column 21. Alpha starts at 0x40 and
        // grows by 3 a column, so at width 24 it ends at 64 + 69 = 133, and no pixel is fully
        // opaque or fully clear.
        for (int x = 0; x < w; ++x)
            row[x] = qRgba((x * 37) & 0xFF, (y * 91) & 0xFF, x > w / 2 ? 0xFF : 0x10,
                           format == QImage::Format_ARGB32 ? 0x40 + x * 3 : 0xFF);
    }
    return image;
}

// This is only the message showing now, so a test has to read it before the next action replaces
// it.
QString statusText()
{
    return kvApp->getInterface()->statusBar()->currentMessage();
}

// Plays a drag from another program by sending the enter and the drop event straight to the
// widget. A failed QVERIFY in here leaves only this helper: the failure is recorded, but the
// calling test runs on.
void dropUrls(QWidget* target, const QList<QUrl>& urls)
{
    // The events only point to this object. sendEvent returns after the handlers have run, so a
    // local that outlives both calls is enough.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Qt creates drag and drop events as ignored, so an accepted one proves that a handler took
    // it.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

// Each test gets a fresh environment and data folder from init() and makes its panes itself, after
// storing the settings they should start with. Renders enter through the render manager, as they
// would from the host, while addNamed() hands images to the pane directly. The end of a session is
// played by deleting the pane and making another one in the same environment, so whatever the
// second pane shows must have come from disk or from the settings.
class AlbumHistoryTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AlbumTestEnv> env;
    // The pane is not owned here: tests and cleanup() delete it by hand. QPointer turns null at
    // that moment, so deleting pane.data() once more does nothing.
    QPointer<KvRendAlbumPane> pane;

    // Passes back the render manager's answer, which is false when the album refused the render.
    // Without a time, -1 is announced.
    bool render(const QString& file, qint64 ms = -1)
    {
        return kvApp->getRenderMgr()->announceRender(file, ms);
    }
    // Worked out anew at each call, because init() points XDG_DATA_HOME at a different folder for
    // each test and QStandardPaths follows that variable.
    QString keptFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
            + QStringLiteral("/RenderAlbum");
    }
    QString indexPath() const { return keptFolder() + QStringLiteral("/album-index.json"); }
    // A pane whose album is kept between sessions.
    KvRendAlbumPane* makeKeptPane()
    {
        // The setting has to be stored before the pane is made, since the pane starts on the kept
        // album or on a temporary one according to it. setKeepAlbum() is the way to switch a pane
        // that already exists.
        env->storeSetting(QStringLiteral("KeepAlbum"), 1);
        return env->makePane();
    }

private slots:
    void init()
    {
        // Comes first, because the data folder set next lies inside the environment's own folder.
        env = std::make_unique<AlbumTestEnv>();
        // The per-user data folder of this test alone.
        qputenv("XDG_DATA_HOME", QFile::encodeName(env->path(QStringLiteral("data"))));
    }
    void cleanup()
    {
        // The pane goes before the environment, as its files and settings lie there. This also
        // runs after a test that failed halfway, when the pane may be null.
        delete pane.data();
        env.reset();
    }

    // With the preference on, new entries are PNG files that give back the
    // captured words; entries made before keep their JPG files.
    void losslessCopies()
    {
        pane = env->makePane();
        QCOMPARE(addNamed(pane, QStringLiteral("before")), 0);
        // A null item asks for the menu of the empty area, which still carries the preferences;
        // findMenuAction() looks into that submenu too.
        std::unique_ptr<QMenu> menu(pane->buildIconContextMenu(nullptr));
        QAction* lossless = findMenuAction(menu.get(), QStringLiteral("Lossless Copies (PNG)"));
        QVERIFY(lossless && lossless->isCheckable() && !lossless->isChecked());
        lossless->trigger();
        menu.reset();
        QVERIFY(pane->model().preferences().losslessCopies());
        QCOMPARE(env->storedSetting(QStringLiteral("LosslessCopies")), 1);

        const QImage opaque = gradient(40, 24, QImage::Format_RGB32);
        const QString file = env->path(QStringLiteral("render.png"));
        // The source is a PNG as well, so any word that differs later was lost in the album's own
        // copy.
        QVERIFY(opaque.save(file));
        render(file);
        QImage translucent = gradient(24, 8, QImage::Format_ARGB32);
        QString name = QStringLiteral("translucent");
        // Index 2, after "before" at 0 and the render at 1.
        QCOMPARE(pane->addImage(&translucent, name), 2);

        // Turning the preference on did not convert the entry that was already there.
        QCOMPARE(QFileInfo(pane->getImageItem(0)->getFilePath()).suffix(), QStringLiteral("jpg"));
        QCOMPARE(QFileInfo(pane->getImageItem(1)->getFilePath()).suffix(), QStringLiteral("png"));
        QImage read;
        QCOMPARE(pane->getImageData(&read, 1), 0);
        COMPARE_WORDS(pixelWords(read), pixelWords(opaque));
        QCOMPARE(pane->getImageData(&read, 2), 0);
        COMPARE_WORDS(pixelWords(read), pixelWords(translucent));

        // Copying gives the same words; the setting outlives the pane.
        pane->getIconView()->setCurrentRow(1);
        QMetaObject::invokeMethod(pane, "editCopyToClipboard");
        COMPARE_WORDS(
            pixelWords(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32)),
            pixelWords(opaque));
        delete pane.data();
        pane = env->makePane();
        QVERIFY(pane->model().preferences().losslessCopies());
    }

    // Trimming passes over kept entries; an album of kept entries grows past
    // its maximum; with a maximum of 0 nothing new stays, kept entries do.
    void pinsSurviveTrimming()
    {
        env->storeSetting(QStringLiteral("MaxImages"), 3);
        pane = env->makePane();
        for (const char* name : {"a", "b", "c"})
            addNamed(pane, QString::fromLatin1(name));
        QListWidget* view = pane->getIconView();
        std::unique_ptr<QMenu> menu(pane->buildIconContextMenu(view->item(0)));
        findMenuAction(menu.get(), QStringLiteral("Keep"))->trigger();
        menu.reset();
        QVERIFY(pane->getImageItem(0)->isKept());
        // The view item carries the mark as data under its own role, apart from the entry's state
        // checked above.
        QVERIFY2(view->item(0)->data(KvAlbumIconView::KeptRole).toBool(),
                 "a kept entry shows a mark");
        menu.reset(pane->buildIconContextMenu(view->item(0)));
        // The command's text flips with the state. findMenuAction() compares whole texts, so
        // "Keep" would not match here.
        QVERIFY(findMenuAction(menu.get(), QStringLiteral("Don't Keep")));
        menu.reset();

        // Four entries against a maximum of 3: a is the oldest but kept, so b goes.
        addNamed(pane, QStringLiteral("d"));
        QCOMPARE(entryNames(pane), QStringList({"a", "c", "d"}));
        // After that trim, indexes 1 and 2 are c and d.
        pane->model().setKept(1, true);
        pane->model().setKept(2, true);
        // All three older entries are kept, so there is nothing to trim but the new one. It stays
        // all the same, and the album holds four.
        QCOMPARE(addNamed(pane, QStringLiteral("e")), 3);
        QCOMPARE(entryNames(pane), QStringList({"a", "c", "d", "e"}));
        auto* header = pane->findChild<QLabel*>(QStringLiteral("RenderAlbumRendersLbl"));
        QCOMPARE(header->text(), QStringLiteral(" Renders : 4 of 3"));
        // The next addition trims only the entry that is not kept.
        QCOMPARE(addNamed(pane, QStringLiteral("f")), 3);
        QCOMPARE(entryNames(pane), QStringList({"a", "c", "d", "f"}));

        // Armed before the slot is invoked, because the slot does not return until its dialog has
        // been answered.
        answerIntDialog(nullptr, 0, true);
        QMetaObject::invokeMethod(pane, "editPrefsRendCnt");
        // With a maximum of 0 the addition returns -1, and f, which was not kept either, leaves
        // together with g.
        QCOMPARE(addNamed(pane, QStringLiteral("g")), -1);
        QCOMPARE(entryNames(pane), QStringList({"a", "c", "d"}));
    }

    // A render that lands while the context menu is open shifts the entries;
    // the chosen command still acts on the clicked entry, or on nothing once
    // that entry is gone.
    void contextMenuKeepsItsEntry_data()
    {
        // "clicked" is the row before the third render. With a maximum of 2 that render trims
        // Render 1, so row 1 (Render 2, green) becomes row 0, and the entry of row 0 is gone. The
        // remove rows carry colour 0 because only the names are checked for them.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("namesAfter");
        QTest::addColumn<QRgb>("acted"); // colour of the entry acted on; 0: none
        const QStringList all = {"Render 2", "Render 3"};
        QTest::newRow("remove") << "Remove Image" << 1 << QStringList({"Render 3"}) << 0u;
        QTest::newRow("copy") << "Copy to Clipboard" << 1 << all << 0xFF00FF00u;
        QTest::newRow("save as") << "Save As..." << 1 << all << 0xFF00FF00u;
        QTest::newRow("remove, entry gone") << "Remove Image" << 0 << all << 0u;
        QTest::newRow("save as, entry gone") << "Save As..." << 0 << all << 0u;
    }
    void contextMenuKeepsItsEntry()
    {
        QFETCH(QString, command);
        QFETCH(int, clicked);
        QFETCH(QStringList, namesAfter);
        QFETCH(QRgb, acted);
        env->storeSetting(QStringLiteral("MaxImages"), 2);
        pane = env->makePane();
        render(env->writeImage(QStringLiteral("1.png"), 8, 8, 0xFFFF0000));
        render(env->writeImage(QStringLiteral("2.png"), 8, 8, 0xFF00FF00));
        const QString target = env->path(QStringLiteral("saved.png"));
        bool asked = false;
        // Stands in for the file dialog: it notes that it was asked, fills in the target and
        // answers as if the user had accepted.
        kvApp->getInterface()->setImageDialogHandler([&](bool, QString& file, const QString&) {
            asked = true;
            file = target;
            return true;
        });
        // An image left on the clipboard by an earlier row must not pass for this one's.
        QApplication::clipboard()->clear();

        QListWidget* view = pane->getIconView();
        view->setCurrentRow(clicked);
        // The menu has to exist before the next render, so that its commands were built for the
        // old row numbers.
        std::unique_ptr<QMenu> menu(pane->buildIconContextMenu(view->item(clicked)));
        render(env->writeImage(QStringLiteral("3.png"), 8, 8, 0xFF0000FF)); // trims Render 1
        findMenuAction(menu.get(), command)->trigger();

        QCOMPARE(entryNames(pane), namesAfter);
        if (command == QStringLiteral("Save As...")) {
            // Once the entry is gone, not even the file dialog may open.
            QCOMPARE(asked, acted != 0);
            // The entry is a JPG copy, so its colours may be slightly off. The mask drops the low
            // four bits of each channel: 0xFF01FE00 and 0xFF00FF00 both become 0xFF00F000.
            if (acted)
                QCOMPARE(QImage(target).pixel(4, 4) & 0xFFF0F0F0, acted & 0xFFF0F0F0);
        } else if (command == QStringLiteral("Copy to Clipboard")) {
            QCOMPARE(QApplication::clipboard()->image().pixel(4, 4) & 0xFFF0F0F0,
                     acted & 0xFFF0F0F0);
        }
    }

    // Keys on the selected thumbnail; without a selection they do nothing.
    void keysOnThumbnail()
    {
        pane = env->makePane();
        addNamed(pane, QStringLiteral("a"), 0xFFFF0000);
        addNamed(pane, QStringLiteral("b"), 0xFF0000FF);
        addNamed(pane, QStringLiteral("c"));
        QListWidget* view = pane->getIconView();
        // Adding entries selected none, so Delete has nothing to act on.
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(pane->getImageCount(), 3);

        view->setCurrentRow(1);
        QApplication::clipboard()->clear();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(8, 8));
        // Entry b is blue, 0xFF0000FF; without the low four bits of each channel, 0xFF0000F0 is
        // left.
        QCOMPARE(QApplication::clipboard()->image().pixel(0, 0) & 0xFFF0F0F0, 0xFF0000F0u);

        // The answer has to be waiting before F2 is pressed, because the key press returns only
        // after the dialog has closed.
        answerModal<QInputDialog>([](QInputDialog* dialog) {
            QCOMPARE(dialog->textValue(), QStringLiteral("b"));
            dialog->setTextValue(QStringLiteral("Blue key light"));
            dialog->accept();
        });
        QTest::keyClick(view, Qt::Key_F2);
        QCOMPARE(entryNames(pane), QStringList({"a", "Blue key light", "c"}));
        // Renaming an entry renames its file as well, not just the text under the thumbnail.
        QCOMPARE(QFileInfo(pane->getImageItem(1)->getFilePath()).completeBaseName(),
                 QStringLiteral("Blue key light"));

        QTest::keyClick(view, Qt::Key_Return);
        const auto editors = kvApp->getInterface()->findChildren<QDialog*>(
            QStringLiteral("KvEditImage"));
        QCOMPARE(editors.size(), 1);
        // The editor belongs to the host window, not to the pane, so the test removes it itself.
        delete editors.first();

        view->setCurrentRow(0);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(entryNames(pane), QStringList({"Blue key light", "c"}));
    }

    // The selection stays on its entry through captures, trims and resizes,
    // and goes with the entry.
    void selectionFollowsItsEntry()
    {
        env->storeSetting(QStringLiteral("MaxImages"), 3);
        pane = env->makePane();
        for (const char* name : {"a", "b", "c"})
            addNamed(pane, QString::fromLatin1(name));
        QListWidget* view = pane->getIconView();
        view->setCurrentRow(1);
        // Entry b moves from row 1 to row 0, so a selection remembered by row number would now be
        // on c.
        render(env->writeImage(QStringLiteral("r.png"), 8, 8)); // trims a
        QVERIFY(view->currentItem());
        QCOMPARE(view->currentItem()->text(), QStringLiteral("b"));
        QVERIFY(view->currentItem()->isSelected());
        // A new width followed by a refresh makes the view lay itself out again, which must not
        // lose the current entry either.
        pane->resize(pane->width() + 10, pane->height());
        pane->refresh();
        QCOMPARE(view->currentItem()->text(), QStringLiteral("b"));
        pane->editRemoveImage(0);
        // A list widget left to itself makes a neighbour current when the current row is removed;
        // here nothing may be selected.
        QVERIFY(!view->currentItem());
        QVERIFY(view->selectedItems().isEmpty());
    }

    // Image files dropped from outside become entries in drop order; what
    // does not read as an image is refused with a reason.
    void dropsFromOutside()
    {
        pane = env->makePane();
        const QString first = env->writeImage(QStringLiteral("key light.png"), 10, 6);
        const QString second = env->writeImage(QStringLiteral("fill.png"), 6, 10);
        const QString notes = env->path(QStringLiteral("notes.txt"));
        QFile text(notes);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not an image");
        text.close();

        // Has to be registered before the drop. The test also fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read")));
        // The unreadable file sits between the two images, so its refusal must not stop the one
        // after it. The events go to the viewport, which is where a scrolling view receives its
        // drags.
        dropUrls(
            pane->getIconView()->viewport(),
            {QUrl::fromLocalFile(second), QUrl::fromLocalFile(notes), QUrl::fromLocalFile(first)});
        QCOMPARE(entryNames(pane), QStringList({"fill", "key light"}));
        QCOMPARE(pane->getImageItem(1)->getDetails().sourceFile, first);
        QCOMPARE(
            statusText(),
            QStringLiteral("notes.txt not added: notes.txt is not an image the album can read"));

        // The album's own thumbnails are not dropped back onto it.
        QMimeData own;
        own.setData(QStringLiteral("application/x-kv-album-item"), "0");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &own, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane->getIconView()->viewport(), &enter);
        // An enter event that is not accepted means that no drop would follow.
        QVERIFY(!enter.isAccepted());
    }

    // A refused render is reported with its reason in the status bar and the
    // header's tool tip, and its announcement reports the refusal.
    void refusalsAreReported()
    {
        pane = env->makePane();
        auto* header = pane->findChild<QLabel*>(QStringLiteral("RenderAlbumRendersLbl"));
        // The width alone is over the default limit of 2048. The refused render still uses up
        // number 1, so the next one is reported as Render 2.
        QVERIFY(!render(env->writeImage(QStringLiteral("big.png"), 3000, 2000)));
        const QString reason = QStringLiteral("Render 1 not captured: 3000 \u00d7 2000 is over the "
                                              "2048 limit");
        QCOMPARE(statusText(), reason);
        QCOMPARE(header->toolTip(), reason);
        QCOMPARE(kvApp->getRenderMgr()->getLastRefusal(), reason);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read")));
        QVERIFY(!render(env->path(QStringLiteral("gone.exr"))));
        QCOMPARE(statusText(), QStringLiteral("Render 2 not captured: gone.exr is missing"));

        QVERIFY(render(env->writeImage(QStringLiteral("ok.png"), 30, 20)));
        // A successful capture clears the reason of the last refusal from the header.
        QVERIFY(header->toolTip().isEmpty());
        QCOMPARE(pane->getImageCount(), 1);

        // Capture switched off is the user's choice, not a refusal.
        pane->findChild<QCheckBox*>()->setChecked(false);
        QVERIFY(render(env->path(QStringLiteral("ok.png"))));

        // Files are measured by the same limit.
        QCOMPARE(
            pane->model().addImageFile(env->writeImage(QStringLiteral("photo.png"), 2600, 1400)),
            -1);
        // The height of 1400 would fit, but one side over the limit is enough. The model gives the
        // bare reason, without the "not captured" text put before it for a render.
        QCOMPARE(pane->model().lastRefusal(),
                 QStringLiteral("2600 \u00d7 1400 is over the 2048 limit"));
    }

    // The tool tip tells the entry's capture time, size, source and render time.
    void detailsInToolTip()
    {
        pane = env->makePane();
        const QString file = env->writeImage(QStringLiteral("render-0001.png"), 16, 12);
        // A second of slack, so that a capture time cut to whole seconds still counts as later.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        render(file, 1500);
        QImage image = filled(4, 3, 0xFF000000);
        QString name;
        pane->addImage(&image, name);

        const KvAlbumEntryDetails details = pane->getImageItem(0)->getDetails();
        QVERIFY(details.captured >= before && details.captured <= QDateTime::currentDateTime());
        QCOMPARE(details.pixelSize, QSize(16, 12));
        QCOMPARE(details.sourceFile, file);
        QCOMPARE(details.renderMilliseconds, qint64(1500));
        const QString tip = pane->getIconView()->item(0)->toolTip();
        // The lines are checked in order: name and capture time first, then size and source, and
        // the render time last, where 1500 ms reads as 1.5 s.
        QVERIFY2(tip.startsWith(QStringLiteral("Render 1\nCaptured ")), qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("\n16 \u00d7 12 pixels\nFrom ")), qPrintable(tip));
        QVERIFY2(tip.endsWith(QStringLiteral("render-0001.png\nRendered in 1.5 s")),
                 qPrintable(tip));

        // An image handed over directly has no source file and no render time, so both lines are
        // left out instead of standing there empty.
        const QString edited = pane->getIconView()->item(1)->toolTip();
        QVERIFY2(edited.contains(QStringLiteral("4 \u00d7 3 pixels")), qPrintable(edited));
        QVERIFY2(!edited.contains(QStringLiteral("From"))
                     && !edited.contains(QStringLiteral("Rendered")),
                 qPrintable(edited));
    }

    // A kept album comes back after the pane is rebuilt: names, order, pins,
    // details and the render counter; its folder is the user's alone.
    void keptAlbumRestores()
    {
        pane = env->makePane();
        addNamed(pane, QStringLiteral("from before"), 0xFF102030);
        // Switching a live pane over takes its entries along: the copy made before in the
        // temporary folder now lies in the kept one.
        QVERIFY(pane->setKeepAlbum(true));
        QVERIFY(pane->model().usesKeptAlbum());
        QCOMPARE(env->storedSetting(QStringLiteral("KeepAlbum")), 1);
        QCOMPARE(QFileInfo(pane->getImageItem(0)->getFilePath()).path(), keptFolder());
        // In Qt's permission flags the two low hex digits are the group's and the others' rights,
        // so this demands that neither has any.
        QCOMPARE(QFileInfo(keptFolder()).permissions() & 0x0077, QFileDevice::Permissions());
        render(env->writeImage(QStringLiteral("r1.png"), 12, 9), 250);
        render(env->writeImage(QStringLiteral("r2.png"), 9, 12));
        pane->model().setKept(1, true);
        // Gives up the name Render 2, so the counter cannot be recovered from the entry names
        // alone. The last check, which expects Render 3, relies on this.
        QVERIFY(pane->model().rename(2, QStringLiteral("Final look")));
        QVERIFY(QFileInfo::exists(indexPath()));

        // Names and details are copied out now, because the items go with the pane.
        QStringList names = entryNames(pane);
        QList<KvAlbumEntryDetails> details;
        for (int i = 0; i < pane->getImageCount(); ++i)
            details << pane->getImageItem(i)->getDetails();
        const QString file = pane->getImageItem(1)->getFilePath();
        delete pane.data();
        // Unlike a temporary album, a kept one leaves its files in place when the pane goes.
        QVERIFY(QFile::exists(file));

        pane = env->makePane();
        QCOMPARE(entryNames(pane), names);
        QCOMPARE(QList<bool>({pane->getImageItem(0)->isKept(), pane->getImageItem(1)->isKept(),
                              pane->getImageItem(2)->isKept()}),
                 QList<bool>({false, true, false}));
        for (int i = 0; i < pane->getImageCount(); ++i)
            QCOMPARE(pane->getImageItem(i)->getDetails(), details.at(i));
        QImage read;
        QCOMPARE(pane->getImageData(&read, 1), 0);
        QCOMPARE(read.size(), QSize(12, 9));
        // 12 by 9 fitted into the default box of 91: the height is 91 * 9 / 12 = 68.25, cut to 68.
        QCOMPARE(pane->getImageItem(1)->getThumbnail().size(), QSize(91, 68));
        render(env->writeImage(QStringLiteral("r3.png"), 4, 4));
        QCOMPARE(entryNames(pane).last(), QStringLiteral("Render 3"));
    }

    // A lost or corrupt index, or a lost file, costs nothing else; the status
    // bar says what was skipped.
    void keptAlbumSurvivesDamage_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("status");
        // Without a usable index the entries are found again from the image files, so these rows
        // still expect all three names. Only a lost image file costs its own entry.
        QTest::newRow("corrupt index")
            << "corrupt" << QStringList({"Render 1", "Render 2", "Render 3"})
            << "could not be read";
        QTest::newRow("no index") << "no index" << QStringList({"Render 1", "Render 2", "Render 3"})
                                  << "index is missing";
        QTest::newRow("missing file")
            << "missing" << QStringList({"Render 1", "Render 3"}) << "Render 2 skipped";
    }
    void keptAlbumSurvivesDamage()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, names);
        QFETCH(QString, status);
        pane = makeKeptPane();
        for (int i = 1; i <= 3; ++i)
            render(env->writeImage(QStringLiteral("r%1.png").arg(i), 8, 8));
        const QString second = pane->getImageItem(1)->getFilePath();
        // The pane has to be gone before the damage is done, since it works on the same index and
        // files.
        delete pane.data();
        if (damage == QStringLiteral("corrupt")) {
            QFile index(indexPath());
            QVERIFY(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // JSON that breaks off in the middle of an entry, as after an interrupted write.
            index.write("{\"entries\": [ {\"file\": ");
        } else if (damage == QStringLiteral("no index")) {
            QVERIFY(QFile::remove(indexPath()));
        } else {
            QVERIFY(QFile::remove(second));
        }

        pane = env->makePane();
        QCOMPARE(entryNames(pane), names);
        QVERIFY2(statusText().contains(status), qPrintable(statusText()));
        // The next render neither repeats a name nor overwrites a file.
        render(env->writeImage(QStringLiteral("r4.png"), 8, 8));
        // Holds in the missing file row too, where only two entries came back: the number follows
        // the counter, not the number of entries.
        QCOMPARE(entryNames(pane).last(), QStringLiteral("Render 4"));
        QCOMPARE(QFileInfo(pane->getImageItem(pane->getImageCount() - 1)->getFilePath()).fileName(),
                 QStringLiteral("Render 4.jpg"));
        // The broken index is set aside under another name, not overwritten by the new one.
        if (damage == QStringLiteral("corrupt"))
            QVERIFY(QFileInfo::exists(indexPath() + QStringLiteral(".unreadable")));
    }

    // A second host finds the kept album locked, however long the first one
    // has held it: it works on a temporary album and says so, and leaves the
    // first one's files alone.
    void secondHostUsesTemporaryAlbum()
    {
        pane = makeKeptPane();
        // The first host has run for an hour: its lock still holds.
        QFile lock(keptFolder() + QStringLiteral("/album.lock"));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        // QLockFile by default treats a lock older than 30 seconds as stale. An hour shows that
        // age alone does not give this one up.
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
        lock.close();
        // A second pane in the same process plays the second host.
        QPointer<KvRendAlbumPane> second = env->makePane();
        QVERIFY(pane->model().usesKeptAlbum());
        QVERIFY(!second->model().usesKeptAlbum());
        QVERIFY2(statusText().contains(QStringLiteral("in use by another host")),
                 qPrintable(statusText()));
        render(env->writeImage(QStringLiteral("r.png"), 8, 8));
        QCOMPARE(second->getImageCount(), 1); // the same render, captured by each
        QCOMPARE(QFileInfo(second->getImageItem(0)->getFilePath()).path(), env->albumFolder());
        // Closing the temporary album must leave the kept entry and its file in place, as checked
        // next.
        delete second.data();
        QCOMPARE(pane->getImageCount(), 1);
        QVERIFY(QFile::exists(pane->getImageItem(0)->getFilePath()));
    }

    // A host that ended without unlocking (a crash) leaves its lock behind;
    // the next host takes the kept album over.
    void lockOfAnEndedHostIsTakenOver()
    {
        // QLockFile does not create the folder of its file.
        QVERIFY(QDir().mkpath(keptFolder()));
        const QString lockPath = keptFolder() + QStringLiteral("/album.lock");
        QByteArray owner;
        {
            // A real lock is taken just to learn what its file looks like. At the end of the block
            // it is released and its file removed, so the text must be read before that.
            QLockFile lock(lockPath);
            QVERIFY(lock.tryLock(0));
            QFile file(lockPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            owner = file.readAll();
        }
        QProcess ended;
        // A command that ends at once supplies a process number that no longer belongs to a
        // running process.
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForStarted());
        // Read before waiting for the end, because QProcess gives 0 once the process has finished.
        const QByteArray deadPid = QByteArray::number(ended.processId());
        QVERIFY(ended.waitForFinished());
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the first line, the process number, is replaced. The rest still names this machine,
        // without which the number could not be checked against its running processes.
        file.write(deadPid + owner.mid(owner.indexOf('\n')));
        file.close();

        pane = makeKeptPane();
        QVERIFY(pane->model().usesKeptAlbum());
    }

    // Turning the preference off asks what becomes of the saved album; the
    // session's entries stay either way.
    void turningOffAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("restoredLater");
        // "restoredLater" counts the entries a new pane finds once the preference is on again:
        // "Keep" leaves the saved album behind, "Discard" empties it, and "Cancel" changes
        // nothing.
        QTest::newRow("keep") << "Keep" << true << 2;
        QTest::newRow("discard") << "Discard" << true << 0;
        QTest::newRow("cancel") << "Cancel" << false << 2;
    }
    void turningOffAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, changed);
        QFETCH(int, restoredLater);
        pane = makeKeptPane();
        addNamed(pane, QStringLiteral("a"));
        addNamed(pane, QStringLiteral("b"));
        answerQuestion(answer);
        // The return value tells whether the switch happened, so it is false after "Cancel".
        QCOMPARE(pane->setKeepAlbum(false), changed);
        QCOMPARE(pane->model().usesKeptAlbum(), !changed);
        QCOMPARE(entryNames(pane), QStringList({"a", "b"}));
        QImage read;
        // Reading an image shows that the entry's file moved along with it, not just its name in
        // the list.
        QCOMPARE(pane->getImageData(&read, 1), 0);
        if (changed) {
            QCOMPARE(env->storedSetting(QStringLiteral("KeepAlbum")), 0);
            QCOMPARE(QFileInfo(pane->getImageItem(0)->getFilePath()).path(), env->albumFolder());
        }
        delete pane.data();
        // The old pane is gone and the setting is stored as 1 again, so this one opens whatever
        // the answer left in the kept folder.
        pane = makeKeptPane();
        QCOMPARE(pane->getImageCount(), restoredLater);
    }
};

QTEST_MAIN(AlbumHistoryTest)
#include "tst_albumhistory.moc"
