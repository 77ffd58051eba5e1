// Render Album: naming, limits, files, settings, pane texts and commands,
// preference dialogs and actions, on real files in a temporary folder.
#include "album/albummodel.h"
#include "album/intsliderdlg.h"
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"
#include "album/rendalbumprefsactions.h"
#include "albumlink/albumdrag.h"
#include "albumtestenv.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvintslider.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvrendermgr.h"
#include "menuhelpers.h"
#include "tests/common/imagewords.h"
#include "tests/common/smalltmpfs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QWhatsThis>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

// The size can be chosen for the tests of limits and thumbnails. The name is copied because
// addImage may write to its argument; the result is the new index, or -1 when nothing stays.
int addNamed(KvRendAlbumPane* pane, const QString& name, int w = 8, int h = 8)
{
    QImage image = filled(w, h, 0xFF808080, QImage::Format_RGB32);
    QString n = name;
    return pane->addImage(&image, n);
}

} // namespace

// Each test makes its pane in a fresh environment, after storing whatever settings the pane should
// load. Images reach it either directly through addNamed() or as files announced by the render
// manager, and the results are read from the entries, the album folder, the stored settings and
// the status bar. File copies may be finished later than the call that added the entry, so tests
// call finishFiles() before they list the folder or count change signals. Dialogs block their
// caller, so their answers are armed before the command that opens them.
class AlbumTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AlbumTestEnv> env;
    // Not owned: the pane is deleted by hand, in a test or in cleanup(). It turns null then, so a
    // second delete does nothing.
    QPointer<KvRendAlbumPane> pane;

    // The render manager's answer is dropped; these tests judge a refusal by the state of the
    // album.
    void render(const QString& file) { kvApp->getRenderMgr()->announceRender(file); }

private slots:
    void init()
    {
        env = std::make_unique<AlbumTestEnv>();
        // The application object comes with the environment, and the tests use it without checking
        // again.
        QVERIFY(kvApp);
    }
    void cleanup()
    {
        // Before the environment, which holds the folder and the settings the pane works on.
        delete pane.data();
        env.reset();
    }

    // Holds the pane's signals and slots to a fixed list in a fixed order. moc numbers signals
    // first and then slots, each in the order of their declaration, so adding, moving or renaming
    // one in the header fails here until the list is changed as well.
    void metaObjectOrder()
    {
        const QStringList expected = {"renderImageListChanged()",
                                      "refresh()",
                                      "refreshIconView()",
                                      "getHeaderText()",
                                      "buildOptionsMenu(KvActionMenu*)",
                                      "editIconSize()",
                                      "editRendCnt()",
                                      "editRendSize()",
                                      "editRemoveImage(int)",
                                      "slotRenderFinished(bool)",
                                      "iconContextMenuRequest(QListWidgetItem*,QPoint)",
                                      "iconDoubleClicked(QListWidgetItem*)",
                                      "fileSaveAs()",
                                      "editCopyToClipboard()",
                                      "editRemove()",
                                      "editViewImage(QImage*,int)",
                                      "editPrefsIconSize()",
                                      "editPrefsRendCnt()",
                                      "editPrefsMaxRendSize()",
                                      "captureOnOff(bool)",
                                      "iconMoved()",
                                      "editExternal()"};
        const QMetaObject& meta = KvRendAlbumPane::staticMetaObject;
        QStringList actual;
        // Starts at the offset, because the lower indexes belong to the base classes.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            actual << QString::fromLatin1(meta.method(i).methodSignature());
        QCOMPARE(actual, expected);
        QCOMPARE(meta.method(meta.indexOfMethod("slotRenderFinished(bool)")).access(),
                 QMetaMethod::Protected);
    }

    // The counter behind generated names: renders advance it even while
    // capture is off, unnamed images take its value and then advance it.
    void namingSequence()
    {
        pane = env->makePane();
        const QString file = env->writeImage(QStringLiteral("r.png"), 16, 12);
        QImage image = filled(4, 4, 0xFF808080, QImage::Format_RGB32);
        QString name;
        // The counter starts at 0: the unnamed image takes that value and moves it to 1. The
        // render then advances it to 2 before taking its name, so there is no Render 1.
        QCOMPARE(pane->addImage(&image, name), 0);
        // The generated name is handed back through the caller's own string.
        QCOMPARE(name, QStringLiteral("EditImage 0"));
        render(file);
        QCOMPARE(entryNames(pane), QStringList({"EditImage 0", "Render 2"}));

        auto* capture = pane->findChild<QCheckBox*>(QStringLiteral("RenderAlbumCaptureRendersCbx"));
        QVERIFY(capture);
        capture->setChecked(false);
        // The setting is saved at the moment of the click, not when the pane closes.
        QCOMPARE(env->storedSetting(QStringLiteral("CaptureRenders")), 0);
        render(file);
        render(file);
        kvApp->getRenderMgr()->announceFailedRender(); // a failed render counts for nothing
        QCOMPARE(pane->getImageCount(), 2);
        capture->setChecked(true);
        render(file);
        // The counter stood at 2, two renders with capture off brought it to 4, and the failed one
        // did not count.
        QCOMPARE(entryNames(pane).last(), QStringLiteral("Render 5"));

        delete pane.data();
        // The counter lives in the pane, not in the settings, so a new one begins again.
        pane = env->makePane();
        render(file);
        QCOMPARE(entryNames(pane), QStringList({"Render 1"}));
    }

    void sizeLimit_data()
    {
        // A stored value of -1 means that the key is not written at all and the default limit
        // applies.
        QTest::addColumn<int>("storedMaxDim");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("default, exactly 2048") << -1 << 2048 << 2048 << true;
        QTest::newRow("default, too wide") << -1 << 2049 << 10 << false;
        QTest::newRow("default, too high") << -1 << 10 << 2049 << false;
        QTest::newRow("500, exactly 500") << 500 << 500 << 500 << true;
        QTest::newRow("500 limits the width") << 500 << 501 << 10 << false;
        QTest::newRow("500 limits the height too") << 500 << 10 << 501 << false;
    }
    void sizeLimit()
    {
        QFETCH(int, storedMaxDim);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, accepted);
        if (storedMaxDim >= 0)
            env->storeSetting(QStringLiteral("MaxDimX"), storedMaxDim);
        pane = env->makePane();
        // The limit is inclusive: a side of exactly 2048 is still accepted.
        QCOMPARE(addNamed(pane, QStringLiteral("direct"), w, h), accepted ? 0 : -1);
        // A render file over the limit is refused from its header alone.
        render(env->writeImage(QStringLiteral("big.png"), w, h));
        // Either both ways in accept the size or neither does, so the count is 2 or 0.
        QCOMPARE(pane->getImageCount(), accepted ? 2 : 0);
        // The copies must be on disk before the folder is compared with the entries.
        pane->model().finishFiles();
        QCOMPARE(env->albumFiles().size(), pane->getImageCount());
        // The render counts whether it was accepted or refused; the image added by name does not.
        QCOMPARE(pane->model().renderCount(), 1);
    }

    // The size check reads the header only: a file cut off after its header
    // still counts as too large.
    void oversizedHeaderRefusedUndecoded()
    {
        pane = env->makePane();
        // One bit per pixel keeps the file small although its sides are far over the limit.
        QImage big(4000, 3000, QImage::Format_Mono);
        big.fill(0);
        const QString file = env->path(QStringLiteral("huge.png"));
        QVERIFY(big.save(file));
        QFile cut(file);
        QVERIFY(cut.open(QIODevice::ReadWrite));
        // A PNG keeps its dimensions in the first chunk, before the pixel chunks marked IDAT.
        // Cutting 8 bytes after the start of that mark leaves its four letters and four bytes of
        // data, too little to decode any picture.
        const qint64 pixels = cut.readAll().indexOf("IDAT");
        QVERIFY(pixels > 0);
        QVERIFY(cut.resize(pixels + 8)); // the pixel data is gone
        cut.close();
        QVERIFY(pane->model().exceedsMaxDimension(file));
        QVERIFY(
            !pane->model().exceedsMaxDimension(env->writeImage(QStringLiteral("ok.png"), 2048, 1)));
        // A file whose size cannot be read does not count as too large, so a missing one is left
        // for the reading step to report.
        QVERIFY(!pane->model().exceedsMaxDimension(env->path(QStringLiteral("missing.png"))));
        QCOMPARE(pane->addRenderFile(file), -1);
    }

    // A render the album cannot read leaves the album and its folder as they
    // were; the counter still advances.
    void unreadableRenders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("missing") << "missing";
        QTest::newRow("not an image") << "text";
        QTest::newRow("empty file") << "empty";
    }
    void unreadableRenders()
    {
        QFETCH(QString, kind);
        QString file = env->path(QStringLiteral("render.png"));
        if (kind == QStringLiteral("folder")) {
            // A folder with the name of an image: the path exists but cannot be read as a file.
            QVERIFY(QDir().mkpath(file));
        } else if (kind != QStringLiteral("missing")) {
            // The text and the empty kind both come through here; the empty one is simply never
            // written to.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            if (kind == QStringLiteral("text"))
                out.write("no pixels here");
        }
        pane = env->makePane();
        QSignalSpy changed(pane.data(), &KvRendAlbumPane::renderImageListChanged);
        // Must be registered before the render, and the test fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read")));
        render(file);
        QCOMPARE(pane->getImageCount(), 0);
        QCOMPARE(pane->model().renderCount(), 1);
        // A render that leaves no entry must not make listeners rebuild their lists.
        QCOMPARE(changed.count(), 0);
        // Hidden files are listed as well, so a leftover under a name starting with a dot would
        // show up.
        QVERIFY(QDir(env->albumFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A double-click opens a Render Editor on the host window with the entry
    // as its Primary image: modal, or modeless while Ctrl is held.
    void doubleClickOpensEditor_data()
    {
        QTest::addColumn<bool>("ctrl");
        QTest::newRow("modal") << false;
        QTest::newRow("Ctrl held: modeless") << true;
    }
    void doubleClickOpensEditor()
    {
        QFETCH(bool, ctrl);
        pane = env->makePane();
        addNamed(pane, QStringLiteral("first"));
        addNamed(pane, QStringLiteral("second"));
        // The environment's fixture sets the modifier state the pane sees, as no real key is held
        // down.
        if (ctrl)
            env->fixture.setModifiers(Qt::ControlModifier);
        QListWidget* view = pane->getIconView();
        // A double-click on empty space arrives as a null item and must not open an editor.
        QMetaObject::invokeMethod(pane, "iconDoubleClicked", Q_ARG(QListWidgetItem*, nullptr));
        QVERIFY(
            kvApp->getInterface()->findChildren<QDialog*>(QStringLiteral("KvEditImage")).isEmpty());
        view->setCurrentRow(1);
        QMetaObject::invokeMethod(pane, "iconDoubleClicked",
                                  Q_ARG(QListWidgetItem*, view->item(1)));
        // The editor is a child of the host window, so it is looked up there and not under the
        // pane.
        const auto editors = kvApp->getInterface()->findChildren<QDialog*>(
            QStringLiteral("KvEditImage"));
        QCOMPARE(editors.size(), 1);
        QDialog* editor = editors.first();
        // Even the modal editor is only shown, not waited for: the slot has returned although the
        // editor is still open.
        QCOMPARE(editor->isModal(), !ctrl);
        QVERIFY(editor->isVisible());
        bool named = false;
        for (QPushButton* button : editor->findChildren<QPushButton*>())
            named = named || button->text() == QStringLiteral("second");
        QVERIFY2(named, "the Primary menu button shows the entry's name");
        // It belongs to the host window and would not go with the pane.
        delete editor;
    }

    void maxImagesZeroKeepsNothing()
    {
        env->storeSetting(QStringLiteral("MaxImages"), 0);
        pane = env->makePane();
        QSignalSpy changed(pane.data(), &KvRendAlbumPane::renderImageListChanged);
        // The image is added and trimmed again within the same call, so -1 is returned and no file
        // is left behind.
        QCOMPARE(addNamed(pane, QStringLiteral("a")), -1);
        QCOMPARE(pane->getImageCount(), 0);
        QVERIFY(env->albumFiles().isEmpty());
        // The signal still comes once, although the album ends as empty as it began.
        QCOMPARE(changed.count(), 1);
    }

    // Lowering the maximum trims nothing at once; the next addition trims
    // the oldest entries, with their files, in one go.
    void loweredMaximumTrimsAtNextAddition()
    {
        pane = env->makePane();
        // The default maximum is 10, so none of these is trimmed yet and each index equals the
        // loop counter.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(addNamed(pane, QStringLiteral("e%1").arg(i)), i);
        IntDialogSeen seen;
        answerIntDialog(&seen, 3, true);
        QMetaObject::invokeMethod(pane, "editPrefsRendCnt");
        QCOMPARE(seen.title, QStringLiteral("Render Limits"));
        // Until the next addition the album may hold more than its maximum, and the header says
        // so.
        QCOMPARE(pane->getImageCount(), 10);
        auto* header = pane->findChild<QLabel*>(QStringLiteral("RenderAlbumRendersLbl"));
        QCOMPARE(header->text(), QStringLiteral(" Renders : 10 of 3"));

        // Eleven entries are cut down to 3: e0 to e7 go, and the new one lands at index 2.
        QCOMPARE(addNamed(pane, QStringLiteral("new")), 2);
        QCOMPARE(entryNames(pane), QStringList({"e8", "e9", "new"}));
        pane->model().finishFiles();
        QCOMPARE(env->albumFiles(), QStringList({"e8.jpg", "e9.jpg", "new.jpg"}));
        QCOMPARE(header->text(), QStringLiteral(" Renders : 3 of 3"));
    }

    void filesLiveExactlyAsLongAsEntries()
    {
        pane = env->makePane();
        addNamed(pane, QStringLiteral("a"));
        addNamed(pane, QStringLiteral("b"));
        addNamed(pane, QStringLiteral("c"));
        pane->model().finishFiles();
        // Taken before the removal, because the item is gone afterwards.
        const QString bFile = pane->getImageItem(1)->getFilePath();
        QVERIFY(QFile::exists(bFile));
        QSignalSpy changed(pane.data(), &KvRendAlbumPane::renderImageListChanged);
        pane->editRemoveImage(1);
        pane->editRemoveImage(7); // out of range: nothing removed, no signal
        // One signal for two calls: the one with an index out of range stays silent.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!QFile::exists(bFile));
        QCOMPARE(env->albumFiles(), QStringList({"a.jpg", "c.jpg"}));
        // Closing the pane removes the files of its remaining entries, but not the folder they
        // were in.
        delete pane.data();
        QVERIFY(env->albumFiles().isEmpty());
        QVERIFY(QFileInfo(env->albumFolder()).isDir());
    }

    void imageDataReadBackAndRange()
    {
        pane = env->makePane();
        addNamed(pane, QStringLiteral("a"), 20, 10);
        QImage image;
        // With a single entry, -1 and 1 are the nearest indexes outside the range on either side.
        for (int index : {-1, 1}) {
            // Registered inside the loop, since each registration covers a single message.
            QTest::ignoreMessage(QtWarningMsg,
                                 "Index out of range in KvRendAlbumPane::getImageData()");
            QCOMPARE(pane->getImageData(&image, index), -1);
        }
        // A refused read leaves the caller's image as it was.
        QVERIFY(image.isNull());
        QCOMPARE(pane->getImageData(&image, 0), 0);
        QCOMPARE(image.size(), QSize(20, 10));

        // A grey image comes back from its file as 32-bit, like every other.
        QImage grey(6, 4, QImage::Format_Grayscale8);
        grey.fill(0x80);
        QString name = QStringLiteral("grey");
        QCOMPARE(pane->addImage(&grey, name), 1);
        QCOMPARE(pane->getImageData(&image, 1), 0);
        QCOMPARE(image.format(), QImage::Format_RGB32);
        // Out of range gives null here without a warning, unlike getImageData(), so callers have
        // to check the pointer.
        QVERIFY(!pane->getImageItem(-1));
        QVERIFY(!pane->getImageItem(2));
    }

    // Stored values load as stored (Y follows X); every change saves all five keys.
    void settingsRoundTrip()
    {
        env->storeSetting(QStringLiteral("IconSizeX"), 50);
        env->storeSetting(QStringLiteral("IconSizeY"), 70);
        env->storeSetting(QStringLiteral("MaxImages"), 25);
        env->storeSetting(QStringLiteral("MaxDimX"), 300);
        env->storeSetting(QStringLiteral("CaptureRenders"), 0);
        // Made only now, because the pane reads its settings as it is created.
        pane = env->makePane();
        int x = 0, y = 0;
        pane->getIconSize(x, y);
        // Two different values show that the icon's width and height are loaded separately, while
        // the render limit has a single key for both sides.
        QCOMPARE(QSize(x, y), QSize(50, 70));
        QCOMPARE(pane->model().preferences().maxImages(), 25);
        QCOMPARE(pane->model().preferences().maxDimY(), 300);
        QVERIFY(!pane->model().preferences().capture());
        QCOMPARE(pane->getCaptureText(), QStringLiteral("Capture Renders (300 x 300)"));

        // The dialog's one value replaces both sides, so the stored height of 70 becomes 120 as
        // well.
        answerIntDialog(nullptr, 120, true);
        QMetaObject::invokeMethod(pane, "editPrefsIconSize");
        answerIntDialog(nullptr, 12, true);
        QMetaObject::invokeMethod(pane, "editPrefsRendCnt");
        QMetaObject::invokeMethod(pane, "captureOnOff", Q_ARG(bool, true));
        // The values are read back after the pane has gone, and then once more through a new pane.
        delete pane.data();

        QCOMPARE(env->storedSetting(QStringLiteral("IconSizeX")), 120);
        QCOMPARE(env->storedSetting(QStringLiteral("IconSizeY")), 120);
        QCOMPARE(env->storedSetting(QStringLiteral("MaxImages")), 12);
        QCOMPARE(env->storedSetting(QStringLiteral("MaxDimX")), 300);
        QCOMPARE(env->storedSetting(QStringLiteral("CaptureRenders")), 1);
        pane = env->makePane();
        pane->getIconSize(x, y);
        QCOMPARE(QSize(x, y), QSize(120, 120));
        QCOMPARE(pane->model().preferences().maxImages(), 12);
        QVERIFY(pane->model().preferences().capture());
    }

    // Entries of one name, names with separators and a second album on the
    // same folder (as a second host process has) never share or lose a file.
    void entriesNeverShareFiles()
    {
        pane = env->makePane();
        // Both panes work in the same folder without knowing of each other, so a free file name
        // can only be told from the disk.
        QPointer<KvRendAlbumPane> other = env->makePane();
        QCOMPARE(addNamed(pane, QStringLiteral("Same")), 0);
        QCOMPARE(addNamed(pane, QStringLiteral("Same")), 1);
        QCOMPARE(addNamed(other, QStringLiteral("Same")), 0);
        QCOMPARE(addNamed(pane, QStringLiteral("../escape")), 2);
        QCOMPARE(addNamed(pane, QStringLiteral("a/b")), 3);
        QCOMPARE(addNamed(pane, QStringLiteral("..")), 4);
        // The entries keep their names exactly as given; only the names of their files have to
        // differ.
        QCOMPARE(entryNames(pane), QStringList({"Same", "Same", "../escape", "a/b", ".."}));

        pane->model().finishFiles();
        other->model().finishFiles();
        // Canonical paths resolve ".." and links, so two entries sharing one file would appear
        // once in the set, and "../escape" would show a folder other than the album's.
        QSet<QString> files;
        const QString folder = QFileInfo(env->albumFolder()).canonicalFilePath();
        for (KvRendAlbumPane* album : {pane.data(), other.data()}) {
            for (int i = 0; i < album->getImageCount(); ++i) {
                const QFileInfo info(album->getImageItem(i)->getFilePath());
                QVERIFY2(info.isFile(), qPrintable(info.filePath()));
                QCOMPARE(info.canonicalPath(), folder);
                files.insert(info.canonicalFilePath());
            }
        }
        // Five entries in the first album and one in the second.
        QCOMPARE(files.size(), 6);
        QCOMPARE(env->albumFiles().size(), 6);

        const QString otherFile = other->getImageItem(0)->getFilePath();
        // Takes away its own five files and leaves the second album's, although an entry in each
        // has the name "Same".
        delete pane.data();
        QVERIFY(QFile::exists(otherFile));
        QCOMPARE(env->albumFiles().size(), 1);
        QImage image;
        QCOMPARE(other->getImageData(&image, 0), 0);
        delete other.data();
    }

    // Files this pane did not create (another host process's, or left by an
    // earlier run) are never overwritten, read as entries or removed: the
    // pane's own files take a suffix instead.
    void foreignFilesUntouched()
    {
        QDir().mkpath(env->albumFolder());
        const QStringList foreign = {QStringLiteral("Render 1.jpg"),
                                     QStringLiteral("EditImage 0.jpg"),
                                     QStringLiteral("EditImage 0_2.jpg")};
        for (const QString& name : foreign) {
            QFile file(env->albumFolder() + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not ours");
        }
        // With room for one entry, the render below also trims the first one, which must not take
        // the foreign files of similar names with it.
        env->storeSetting(QStringLiteral("MaxImages"), 1);
        pane = env->makePane();
        QImage image = filled(4, 4, 0xFF808080, QImage::Format_RGB32);
        QString name;
        QCOMPARE(pane->addImage(&image, name), 0);
        // The plain name and the suffix _2 are both taken, so the search goes on to _3.
        QCOMPARE(QFileInfo(pane->getImageItem(0)->getFilePath()).fileName(),
                 QStringLiteral("EditImage 0_3.jpg"));
        render(env->writeImage(QStringLiteral("r.png"), 6, 6)); // trims EditImage 0
        // The unnamed image used number 0 and moved the counter to 1, so this render is number 2.
        // Its file name is free and needs no suffix.
        QCOMPARE(entryNames(pane), QStringList({"Render 2"}));
        QCOMPARE(QFileInfo(pane->getImageItem(0)->getFilePath()).fileName(),
                 QStringLiteral("Render 2.jpg"));
        pane->editRemoveImage(0);
        QCOMPARE(addNamed(pane, QStringLiteral("Render 1")), 0);
        // An image may carry the name of a foreign file: the entry is called "Render 1", while its
        // file takes the first free suffix.
        QCOMPARE(QFileInfo(pane->getImageItem(0)->getFilePath()).fileName(),
                 QStringLiteral("Render 1_2.jpg"));
        // The copy has to be complete before it is replaced, or it might still be written
        // afterwards.
        pane->model().finishFiles();
        // Our file vanished and another process took its name: not ours to
        // read, nor to delete.
        const QString taken = pane->getImageItem(0)->getFilePath();
        QVERIFY(QFile::remove(taken));
        // The replacement is a proper JPG at the same path, so a refusal can only come from
        // telling that it is a different file, not from a failed decode.
        QVERIFY(filled(5, 3, 0xFF0000FF, QImage::Format_RGB32).save(taken, "JPG"));
        QImage read;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("no longer this entry's file")));
        QVERIFY(pane->getImageData(&read, 0) != 0);
        // Closing the pane would delete the entry's file, but the one at that path is no longer
        // its own and has to stay.
        delete pane.data();
        QVERIFY(QFile::exists(taken));
        // Removed by the test itself, so that the listing below shows nothing but the foreign
        // files.
        QVERIFY(QFile::remove(taken));

        // The contents are compared as well, since a file that was overwritten would still be in
        // the list.
        QCOMPARE(env->albumFiles(),
                 QStringList({"EditImage 0.jpg", "EditImage 0_2.jpg", "Render 1.jpg"}));
        for (const QString& name : foreign) {
            QFile file(env->albumFolder() + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("not ours"));
        }
    }

    void paneTexts()
    {
        pane = env->makePane();
        QCOMPARE(pane->objectName(), QStringLiteral("RenderAlbum"));
        QCOMPARE(pane->getLabel(), QStringLiteral("Render Album"));
        // Eight entries under the default maximum of 10, so lowering it to 5 shows a count above
        // the maximum.
        for (int i = 0; i < 8; ++i)
            addNamed(pane, QStringLiteral("e%1").arg(i));
        answerIntDialog(nullptr, 5, true);
        QMetaObject::invokeMethod(pane, "editPrefsRendCnt");
        auto* header = pane->findChild<QLabel*>(QStringLiteral("RenderAlbumRendersLbl"));
        QCOMPARE(header->text(), QStringLiteral(" Renders : 8 of 5"));

        auto* capture = pane->findChild<QCheckBox*>(QStringLiteral("RenderAlbumCaptureRendersCbx"));
        QCOMPARE(capture->text(), QStringLiteral("Capture Renders (2048 x 2048)"));
        IntDialogSeen seen;
        answerIntDialog(&seen, 1000, true);
        QMetaObject::invokeMethod(pane, "editPrefsMaxRendSize");
        // One value sets both sides, and the text of the check box follows as soon as the dialog
        // closes.
        QCOMPARE(capture->text(), QStringLiteral("Capture Renders (1000 x 1000)"));
        QCOMPARE(env->storedSetting(QStringLiteral("MaxDimX")), 1000);

        QListWidget* view = pane->getIconView();
        QCOMPARE(view->objectName(), QStringLiteral("RenderAlbumIconView"));
        QCOMPARE(view->count(), 8);
        QCOMPARE(view->item(7)->text(), QStringLiteral("e7"));
        // Drags out of the view carry the album item type and the entry's index.
        std::unique_ptr<QMimeData> drag(view->model()->mimeData({view->model()->index(3, 0)}));
        QVERIFY(kvIsAlbumDrag(drag.get()));
        // The index is the row at the time the drag starts, 3 for the entry e3.
        QCOMPARE(kvAlbumDragIndex(drag.get()), 3);
    }

    void contextMenuEntries()
    {
        pane = env->makePane();
        // The form in which menuTexts() writes a submenu: its title, then its entries in brackets,
        // with "-" for a separator.
        const QString prefs = QStringLiteral(
            "&Preferences [Icon Size..., Number of Renders..., Maximum Render Size..., -, "
            "Lossless Copies (PNG), Keep Album Between Sessions]");
        std::unique_ptr<QMenu> empty(pane->buildIconContextMenu(nullptr));
        // Without an entry under the pointer, only the preferences are offered.
        QCOMPARE(menuTexts(empty.get()), QStringList({prefs}));

        addNamed(pane, QStringLiteral("a"));
        addNamed(pane, QStringLiteral("b"));
        // Their thumbnails arrive with their copies, before changes are counted.
        pane->model().finishFiles();
        QListWidget* view = pane->getIconView();
        // Row 0 stays current while a menu for row 1 is built below, so a command that went by the
        // current row would open the wrong image.
        view->setCurrentRow(0);
        std::unique_ptr<QMenu> menu(pane->buildIconContextMenu(view->item(0)));
        QCOMPARE(
            menuTexts(menu.get()),
            QStringList({"Open in Render Editor", "-", "Save As...", "-", "Copy to Clipboard",
                         "Remove Image", "-", "Keep", QStringLiteral("Rename\u2026"), "-", prefs}));
        // The view's keys show beside their commands, and only the view takes them.
        const QList<QPair<QString, QKeySequence>> keys = {
            {QStringLiteral("Open in Render Editor"), QKeySequence(Qt::Key_Return)},
            {QStringLiteral("Copy to Clipboard"), QKeySequence(QKeySequence::Copy)},
            {QStringLiteral("Remove Image"), QKeySequence(Qt::Key_Delete)},
            {QStringLiteral("Rename\u2026"), QKeySequence(Qt::Key_F2)}};
        for (const auto& [text, key] : keys) {
            const QAction* action = findMenuAction(menu.get(), text);
            QCOMPARE(action->shortcut(), key);
            // With this context a shortcut answers only while its own widget has the focus, so
            // Return or Delete elsewhere in the window is not taken.
            QCOMPARE(action->shortcutContext(), Qt::WidgetShortcut);
        }
        // The menu's entry opens the right-clicked one, whichever is current.
        std::unique_ptr<QMenu> second(pane->buildIconContextMenu(view->item(1)));
        findMenuAction(second.get(), QStringLiteral("Open in Render Editor"))->trigger();
        second.reset();
        const auto editors = kvApp->getInterface()->findChildren<QDialog*>(
            QStringLiteral("KvEditImage"));
        QCOMPARE(editors.size(), 1);
        bool named = false;
        for (QPushButton* button : editors.first()->findChildren<QPushButton*>())
            named = named || button->text() == QStringLiteral("b");
        QVERIFY2(named, "the editor's Primary image is the right-clicked entry");
        // Deleted by hand, because the editor is a child of the host window and not of the pane.
        delete editors.first();

        QSignalSpy changed(pane.data(), &KvRendAlbumPane::renderImageListChanged);
        // This menu was built for a. Opening b from the other menu in between has not changed what
        // it acts on.
        findMenuAction(menu.get(), QStringLiteral("Remove Image"))->trigger();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(entryNames(pane), QStringList({"b"}));

        // The preference entries of this menu run the dialogs without a change signal.
        IntDialogSeen seen;
        answerIntDialog(&seen, 24, true);
        std::unique_ptr<QMenu> again(pane->buildIconContextMenu(nullptr));
        findMenuAction(again.get(), QStringLiteral("Icon Size..."))->trigger();
        QCOMPARE(seen.title, QStringLiteral("Set Icon Size"));
        // Still 1, the signal of the removal: the icon size changed without adding another.
        QCOMPARE(changed.count(), 1);
    }

    // Each dialog: its texts and range, what Accept and Cancel change, and
    // which way of running it emits the change signal (once).
    void preferenceDialogs_data()
    {
        QTest::addColumn<QString>("how"); // a pane slot, or "action:<class>"
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("emits");

        // Texts shared by the rows of one dialog, whichever way it is opened.
        const QString icon = QStringLiteral("Set Icon Size");
        const QString iconLabel = QStringLiteral("Icon pixel size:");
        const QString cnt = QStringLiteral("Render Limits");
        const QString cntLabel = QStringLiteral("Maximum Renders:");
        const QString dim = QStringLiteral("Maximum Render Dimensions");
        const QString dimLabel = QStringLiteral("Maximum Image Pixel Dimensions:");
        // The pane's editPrefs slots change the setting without a signal. The other pane slots and
        // the actions emit once, even when the dialog is cancelled, so the signal does not prove
        // that a value changed.
        QTest::newRow("context icon size") << "editPrefsIconSize" << true << 24 << icon << iconLabel
                                           << 24 << 400 << "IconSizeX" << 0;
        QTest::newRow("strip icon size")
            << "editIconSize" << true << 24 << icon << iconLabel << 24 << 400 << "IconSizeX" << 1;
        QTest::newRow("strip icon size cancelled")
            << "editIconSize" << false << 24 << icon << iconLabel << 24 << 400 << "IconSizeX" << 1;
        QTest::newRow("action icon size") << "action:KvRendAlbumPrefsIconSizeAction" << true << 30
                                          << icon << iconLabel << 24 << 400 << "IconSizeX" << 1;
        // Accepts 0, the lower end of the range, which is a real setting and not a missing one.
        QTest::newRow("context renders")
            << "editPrefsRendCnt" << true << 0 << cnt << cntLabel << 0 << 30 << "MaxImages" << 0;
        QTest::newRow("strip renders cancelled")
            << "editRendCnt" << false << 4 << cnt << cntLabel << 0 << 30 << "MaxImages" << 1;
        QTest::newRow("action renders cancelled")
            << "action:KvRendAlbumPrefsRendCntAction" << false << 4 << cnt << cntLabel << 0 << 30
            << "MaxImages" << 1;
        QTest::newRow("context size cancelled") << "editPrefsMaxRendSize" << false << 900 << dim
                                                << dimLabel << 0 << 10000 << "MaxDimX" << 0;
        QTest::newRow("strip size")
            << "editRendSize" << true << 1000 << dim << dimLabel << 0 << 10000 << "MaxDimX" << 1;
        QTest::newRow("action size") << "action:KvRendAlbumPrefsRendSizeAction" << true << 1000
                                     << dim << dimLabel << 0 << 10000 << "MaxDimX" << 1;
    }
    void preferenceDialogs()
    {
        QFETCH(QString, how);
        QFETCH(bool, accept);
        QFETCH(int, value);
        QFETCH(QString, title);
        QFETCH(QString, label);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QString, key);
        QFETCH(int, emits);

        pane = env->makePane();
        addNamed(pane, QStringLiteral("wide"), 80, 40);
        // Its thumbnail arrives with its copy, before the dialog's changes are counted.
        pane->model().finishFiles();
        QSignalSpy changed(pane.data(), &KvRendAlbumPane::renderImageListChanged);
        IntDialogSeen seen;
        // Armed first: both ways below return only after the dialog has been answered.
        answerIntDialog(&seen, value, accept);
        if (how.startsWith(QStringLiteral("action:"))) {
            std::unique_ptr<KvAction> action;
            // Drops the 7 characters of "action:" and leaves the class name.
            const QString cls = how.mid(7);
            if (cls == QStringLiteral("KvRendAlbumPrefsIconSizeAction"))
                action = std::make_unique<KvRendAlbumPrefsIconSizeAction>();
            else if (cls == QStringLiteral("KvRendAlbumPrefsRendCntAction"))
                action = std::make_unique<KvRendAlbumPrefsRendCntAction>();
            else
                action = std::make_unique<KvRendAlbumPrefsRendSizeAction>();
            QCOMPARE(action->getActionGroup(), QStringLiteral("Render Album"));
            // The action is given no pane and has to find the open one by itself.
            action->executeAction();
        } else {
            QVERIFY(QMetaObject::invokeMethod(pane, how.toLatin1().constData()));
        }

        // Checked first, because the other fields mean something only if the dialog really
        // appeared.
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.label, label);
        QCOMPARE(seen.min, min);
        QCOMPARE(seen.max, max);
        QVERIFY(seen.whatsThis.startsWith(QStringLiteral("<b>")));
        // However long the label, the bar keeps room to be dragged.
        QVERIFY2(seen.barRoom >= 100, qPrintable(QString::number(seen.barRoom)));
        QCOMPARE(changed.count(), emits);
        // The dialog must be closed by now, or it would block the tests that follow.
        QVERIFY(!QApplication::activeModalWidget());
        // Nothing was stored beforehand, so the slider has to start at the built-in default of its
        // setting.
        const int defaults = key == QStringLiteral("IconSizeX") ? 91
            : key == QStringLiteral("MaxImages")                ? 10
                                                                : 2048;
        QCOMPARE(seen.start, defaults);
        // Cancel must leave the key unwritten, and -12345 is what storedSetting() gives in that
        // case. Saving the old value again would therefore fail here.
        QCOMPARE(env->storedSetting(key), accept ? value : -12345);

        if (key == QStringLiteral("IconSizeX")) {
            // Thumbnails are rebuilt from the files into the new box.
            const int box = accept ? value : 91;
            // The box limits the longer side: 80 by 40 becomes 24 by 12 in a box of 24, and 91 by
            // 45 in the default one of 91.
            const QSize expected = QSize(80, 40).scaled(box, box, Qt::KeepAspectRatio);
            QCOMPARE(pane->getImageItem(0)->getThumbnail().size(), expected);
            QCOMPARE(env->storedSetting(QStringLiteral("IconSizeY")), accept ? value : -12345);
        } else if (key == QStringLiteral("MaxImages")) {
            QCOMPARE(pane->model().preferences().maxImages(), accept ? value : 10);
        } else {
            // The dialog's single value has to arrive in both dimensions.
            QCOMPARE(pane->model().preferences().maxDimX(), accept ? value : 2048);
            QCOMPARE(pane->model().preferences().maxDimY(), accept ? value : 2048);
        }
    }

    // The slider dialog on its own: clamped slider, Accept as the default
    // button, and a What's This button wired to the host's action.
    void intSliderDialog()
    {
        // 0 and 30 are the ends of the range, as the start value of 0 and the clamping of 99 to 30
        // below show.
        KvIntSliderDlg dialog(nullptr, 0, 30, 1, {});
        QCOMPARE(dialog.objectName(), QStringLiteral("KvIntSliderDlg"));
        QVERIFY(dialog.isModal());
        QVERIFY(dialog.findChild<QGridLayout*>(QStringLiteral("KvIntSliderDlgLayout")));
        KvIntSlider* slider = dialog.getSlider();
        QCOMPARE(slider->getValue(), 0);
        slider->setValue(99);
        QCOMPARE(slider->getValue(), 30);
        QVERIFY(slider->isTextEditable());

        QPushButton* accept = nullptr;
        QPushButton* cancel = nullptr;
        QPushButton* help = nullptr;
        // The buttons are told apart by their texts; the What's This button is the one without
        // any.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Accept"))
                accept = button;
            else if (button->text() == QStringLiteral("Cancel"))
                cancel = button;
            else if (button->text().isEmpty())
                help = button;
        }
        QVERIFY(accept && cancel && help);
        QVERIFY(accept->isDefault());
        QVERIFY(!cancel->isDefault());
        QVERIFY(help->whatsThis().startsWith(QStringLiteral("<b>What's This?:</b>")));

        KvAction* whatsThis = kvApp->getInterface()->getActionMgr()->findAction(
            QStringLiteral("KvWhatsThisAction"));
        QVERIFY(whatsThis);
        // An accelerator set on the action wins over its default, so the button has to show the
        // one in force.
        const QKeySequence accel = whatsThis->accel().isEmpty() ? whatsThis->getDefaultAccel()
                                                                : whatsThis->accel();
        QCOMPARE(help->shortcut(), accel);
        QSignalSpy triggered(whatsThis, &QAction::triggered);
        help->click();
        // Exactly one: the button runs the host's action and does not trigger it a second time
        // through its shortcut.
        QCOMPARE(triggered.count(), 1);
        // What's This mode holds for the whole application and would swallow the clicks that
        // follow.
        QWhatsThis::leaveWhatsThisMode();

        // Both buttons can be tried on the same dialog although it was never shown: each click
        // only sets its result.
        cancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        accept->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // No pane is made in this test, so the action finds nothing to work on. If it opened a dialog
    // all the same, the call would wait for an answer that never comes.
    void actionsWithoutPaneDoNothing()
    {
        KvRendAlbumPrefsRendCntAction action;
        QCOMPARE(action.objectName(), QStringLiteral("RenderAlbumRenderNumberAction"));
        QCOMPARE(action.text(), QStringLiteral("Number of Renders..."));
        action.executeAction(); // no pane, no dialog: returns at once
        QVERIFY(!QApplication::activeModalWidget());
    }

    void saveAsWritesTheEntry()
    {
        pane = env->makePane();
        addNamed(pane, QStringLiteral("Render 1"), 30, 20);
        QListWidget* view = pane->getIconView();
        view->setCurrentRow(0);
        QString proposed;
        QString offered;
        bool opening = true;
        // In a folder of its own, so that the change of the save folder can be seen afterwards.
        const QString target = env->path(QStringLiteral("out/saved.png"));
        QDir().mkpath(QFileInfo(target).path());
        // The handler's file argument goes both ways: it arrives with the name offered and leaves
        // with the path chosen.
        kvApp->getInterface()->setImageDialogHandler(
            [&](bool open, QString& file, const QString& start) {
                opening = open;
                offered = file;
                proposed = start;
                file = target;
                return true;
            });
        // Answers yes to any question about overwriting, so that none can hold up the test.
        kvApp->getInterface()->setOverwriteHandler([](const QString&) { return true; });
        // Read before saving, because a successful save moves this path to the folder chosen.
        const QString folder = kvApp->getImageMgr()->getImageSavePath();
        QMetaObject::invokeMethod(pane, "fileSaveAs");
        QVERIFY(!opening);
        QCOMPARE(offered, QStringLiteral("Render 1"));
        QCOMPARE(proposed, folder + QStringLiteral("/Render 1"));
        QCOMPARE(QImage(target).size(), QSize(30, 20));
        QCOMPARE(kvApp->getImageMgr()->getImageSavePath(), QFileInfo(target).path());

        // Copy to Clipboard puts the entry's full image there.
        QApplication::clipboard()->clear();
        // Invoked by name through the meta-object, which works whatever access the slot has in the
        // class.
        QMetaObject::invokeMethod(pane, "editCopyToClipboard");
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(30, 20));
    }

    void missingEntryFileOpensNoDialog()
    {
        pane = env->makePane();
        addNamed(pane, QStringLiteral("gone"));
        // The copy must have been written before it is removed, otherwise there would be nothing
        // to remove yet.
        pane->model().finishFiles();
        pane->getIconView()->setCurrentRow(0);
        QFile::remove(pane->getImageItem(0)->getFilePath());
        bool asked = false;
        kvApp->getInterface()->setImageDialogHandler([&](bool, QString&, const QString&) {
            asked = true;
            return false;
        });
        // The image is read before the user is asked for a name, so a lost file ends the command
        // with this warning and without a dialog.
        QTest::ignoreMessage(
            QtWarningMsg, "Failed to retrieve item image data in KvRendAlbumPane::fileSaveAs()...");
        QMetaObject::invokeMethod(pane, "fileSaveAs");
        QVERIFY(!asked);

        // 3 by 3 differs from the entry's 8 by 8, so its size is enough to show that a failed copy
        // left the clipboard alone.
        const QImage marker = filled(3, 3, 0xFF112233, QImage::Format_RGB32);
        QApplication::clipboard()->setImage(marker);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("editCopyToClipboard")));
        QMetaObject::invokeMethod(pane, "editCopyToClipboard");
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(3, 3));
    }

    // Return in the value field takes the typed value and answers Accept;
    // Escape there only leaves the field.
    void returnInTheValueFieldAccepts_data()
    {
        QTest::addColumn<bool>("escapeFirst");
        QTest::newRow("type and Return") << false;
        QTest::newRow("Escape, then type and Return") << true;
    }
    void returnInTheValueFieldAccepts()
    {
        QFETCH(bool, escapeFirst);
        pane = env->makePane();
        bool stillOpen = false;
        // The slot invoked below blocks in the dialog's own event loop, and the timer fires there,
        // with the dialog already active.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<KvIntSliderDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            KvIntSlider* slider = dialog->getSlider();
            // Looked up anew each time, because the field exists only while it is open for typing.
            const auto field = [slider] {
                return slider->findChild<QLineEdit*>(QStringLiteral("KvSliderEdit"));
            };
            if (escapeFirst) {
                QTest::keyClick(slider, Qt::Key_Return); // opens the field
                QTest::keyClick(field(), Qt::Key_Escape);
                // Escape has to stop at the field; if it went on to the dialog, the dialog would
                // be cancelled.
                QVERIFY(dialog->isVisible());
                // The closed field may still be waiting for its deferred deletion. Running that
                // now makes sure the next look-up finds the new field and not the old one.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            QTest::keyClick(slider, Qt::Key_Return);
            QLineEdit* typed = field();
            QVERIFY(typed);
            QTest::keyClicks(typed, QStringLiteral("7"));
            // A single Return has to do both: take the 7 over into the slider and accept the
            // dialog.
            QTest::keyClick(typed, Qt::Key_Return);
            // Without the fix the dialog would stay up: close it so the test ends.
            QTimer::singleShot(0, [&stillOpen, open = QPointer<KvIntSliderDlg>(dialog)] {
                stillOpen = open && open->isVisible();
                if (stillOpen)
                    open->reject();
            });
        });
        // Returns only when the dialog has closed, so both checks below see the final state.
        QMetaObject::invokeMethod(pane, "editPrefsRendCnt");
        QVERIFY(!stillOpen);
        QCOMPARE(pane->model().preferences().maxImages(), 7);
    }

    // A settings file cannot ask for more than the preference dialogs offer.
    void storedValuesHeldToTheDialogRanges_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        // The bounds are those of the dialogs: 24 to 400 for icons, 0 to 30 for the count and 0 to
        // 10000 for the dimension. A value outside goes to the nearer end, so 20000 becomes 400
        // and 3 becomes 24; it is not replaced by the default.
        QTest::newRow("huge icons") << "IconSizeX" << 20000 << 400;
        QTest::newRow("tiny icons") << "IconSizeX" << 3 << 24;
        QTest::newRow("huge icon height") << "IconSizeY" << 20000 << 400;
        QTest::newRow("negative count") << "MaxImages" << -5 << 0;
        QTest::newRow("huge count") << "MaxImages" << 99999 << 30;
        QTest::newRow("huge dimension") << "MaxDimX" << 50000 << 10000;
        QTest::newRow("negative dimension") << "MaxDimX" << -7 << 0;
        // Any value other than 0 may stand for on, but it is used as a plain 1.
        QTest::newRow("capture other than 0 or 1") << "CaptureRenders" << 5 << 1;
    }
    void storedValuesHeldToTheDialogRanges()
    {
        QFETCH(QString, key);
        QFETCH(int, stored);
        QFETCH(int, used);
        env->storeSetting(key, stored);
        // The row for IconSizeY stores the height alone and so shows that it is bounded by itself,
        // not just copied from the width.
        if (key == QLatin1String("IconSizeX")) // as the dialog stores them
            env->storeSetting(QStringLiteral("IconSizeY"), stored);
        pane = env->makePane();
        int x = 0, y = 0;
        pane->getIconSize(x, y);
        // Keyed like the settings, so that each row can look up the one value it is about.
        const QMap<QString, int> values{
            {"IconSizeX", x},
            {"IconSizeY", y},
            {"MaxImages", pane->model().preferences().maxImages()},
            {"MaxDimX", pane->model().preferences().maxDimX()},
            {"CaptureRenders", pane->model().preferences().capture() ? 1 : 0}};
        QCOMPARE(values.value(key), used);
        QCOMPARE(pane->model().preferences().maxDimY(), pane->model().preferences().maxDimX());
        if (key == QLatin1String("IconSizeX")) {
            // The thumbnail is made at the bounded size.
            render(env->writeImage(QStringLiteral("big.png"), 1000, 1000));
            // A square image fills the square box, so each side equals the bounded size.
            QCOMPARE(pane->getImageItem(0)->getThumbnail().size(), QSize(used, used));
        }
    }

    // Entries show this user's renders: private whatever the umask.
    void privateFilesWhateverTheUmask()
    {
        const QString file = env->writeImage(QStringLiteral("r.png"), 16, 12);
        QDir().mkpath(env->albumFolder());
        // A folder that already exists and is open to others, mode 0705; the pane has to tighten
        // it, not merely create a private one when none is there.
        QFile::setPermissions(env->albumFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                  | QFileDevice::ExeOther);
        // With a mask of 0 the system takes no rights away from new files, so whatever is private
        // below was made so by the album.
        const mode_t oldMask = ::umask(0);
        pane = env->makePane();
        render(file);
        QImage image = filled(4, 4, 0xFF808080, QImage::Format_RGB32);
        QString name = QStringLiteral("opened");
        // Entries from a render file and from an image in memory are both covered, as each has a
        // file of its own.
        pane->addImage(&image, name);
        ::umask(oldMask);
        QCOMPARE(pane->getImageCount(), 2);

        const auto mode = [](const QString& path) {
            struct stat info;
            // lstat looks at the entry itself and does not follow a link. The mask leaves out the
            // file type but keeps the special bits, and a failed call gives -1, which equals
            // neither expected mode.
            return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                            : mode_t(-1);
        };
        QCOMPARE(mode(env->albumFolder()), mode_t(0700));
        for (int i = 0; i < pane->getImageCount(); ++i)
            QCOMPARE(mode(pane->getImageItem(i)->getFilePath()), mode_t(0600));
    }

    // A full disk: the capture is refused with the device's reason, and the
    // album keeps what it had, with no half-written file left.
    void fullDiskRefusesTheCapture()
    {
        // A tiny file system of 512 KiB mounted over the fixture's temporary folder, so that
        // filling it up does not touch the real disk. Where it cannot be mounted, the test is
        // skipped.
        KvSmallTmpfs disk(512 * 1024, env->path(QStringLiteral("tmp")));
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.skipReason()));
        pane = env->makePane();
        render(env->writeImage(QStringLiteral("first.png"), 16, 12));
        // The first copy has to be complete while there is still room for it.
        pane->model().finishFiles();
        QCOMPARE(pane->getImageCount(), 1);
        const QStringList before = env->albumFiles();
        QVERIFY(disk.fillToLeave(0));

        QImage noise(200, 200, QImage::Format_RGB32);
        // Neighbouring pixels differ strongly, so the JPG copy compresses badly and needs real
        // space.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                noise.setPixel(x, y, qRgb((x * 37) ^ y, (y * 91) ^ x, x * y));
        // Outside the small file system, so saving the render itself succeeds and only the album's
        // copy can fail.
        const QString second = env->path(QStringLiteral("second.png"));
        QVERIFY(noise.save(second));
        render(second);
        // The entry is there until its copy fails to be written.
        pane->model().finishFiles();
        // The second entry was taken back when its copy failed, which leaves the first one.
        QCOMPARE(pane->getImageCount(), 1);
        QCOMPARE(env->albumFiles(), before);
        // Counts hidden files too, so a partial file under a hidden name would be noticed.
        QVERIFY(QDir(env->albumFolder()).entryList(QDir::Hidden | QDir::Files).size() == 1);
        const QString status = kvApp->getInterface()->statusBar()->currentMessage();
        // Only the two ends of the message are compared; the system's own reason has to be its
        // last part.
        QVERIFY2(status.startsWith(QLatin1String("Render 2 not captured: its copy could not be "
                                                 "written"))
                     && status.endsWith(QLatin1String("No space left on device)")),
                 qPrintable(status));
    }

    // No temporary folder: nothing is captured, no path is built on an empty
    // base, and the status bar says why.
    void noTemporaryFolderNoCapture()
    {
        // Written while the environment is still intact, so only the album's own folder can be the
        // cause of the refusal.
        const QString file = env->writeImage(QStringLiteral("r.png"), 16, 12);
        // The fixture's temporary base and the system's are plain files.
        const QString blocker = env->path(QStringLiteral("tmp"));
        // The folder is replaced by a plain file of the same name, under which no folder can be
        // made whatever the user's rights. Taking away write permission would not stop a test run
        // as root.
        QVERIFY(QDir(blocker).removeRecursively());
        QFile plain(blocker);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // A null result means the variable was not set, which is different from empty. In that
        // case it is unset again below, not left as an empty string.
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(blocker));
        // An empty base joined with the folder name would give this path at the root. It is
        // compared with its earlier state, since it may exist on the machine for other reasons.
        const bool rootFolderBefore = QFileInfo::exists(QStringLiteral("/RenderAlbumTmp"));

        pane = env->makePane();
        render(file);
        // Restored before the checks, because a failing one leaves the test at once and the
        // blocked path would stay set for the tests after it.
        qputenv("TMPDIR", oldTmp);
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");

        QCOMPARE(pane->getImageCount(), 0);
        QCOMPARE(QFileInfo::exists(QStringLiteral("/RenderAlbumTmp")), rootFolderBefore);
        QCOMPARE(kvApp->getInterface()->statusBar()->currentMessage(),
                 QStringLiteral("Render 1 not captured: the album has no folder for its copies: "
                                "no private temporary folder could be made under %1: Not a "
                                "directory")
                     .arg(blocker));
    }
};

QTEST_MAIN(AlbumTest)
#include "tst_album.moc"
