// Render Editor and album together: a real album pane in the host's pane
// manager, real files in a temporary folder, file dialogs answered by the
// fixture and message boxes closed from the event loop.
#include "album/albummodel.h"
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"
#include "albumlink/albumiconview.h"
#include "editing/editlayer.h"
#include "editor/editorpreferences.h"
#include "editor/idmenu.h"
#include "editor/imagelabel.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvintslider.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvrendermgr.h"
#include "tests/album/menuhelpers.h"
#include "tests/common/claimedsizeimages.h"
#include "tests/common/editoraccess.h"
#include "tests/common/imagewords.h"
#include "tests/common/kvtestfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// QImage::save picks the format from the extension in the name. It creates no folders, so a name
// such as "big/huge.png" needs its folder made first.
QString writeImage(const KvTestApp& app, const QString& name, int w, int h)
{
    const QString file = app.filePath(name);
    filled(w, h, 0xFF406080, QImage::Format_RGB32).save(file);
    return file;
}

// Filled in from the event loop. If no message box came up, shown stays false and the texts stay
// empty, so tests check shown or the text afterwards.
struct MessageSeen
{
    bool shown = false;
    QString title;
    QString text;
};

// Closes the next message box once it is up, recording what it said.
void closeNextMessage(MessageSeen* seen)
{
    // Call this before the action that opens the box: the action blocks in the box's own event
    // loop, and that loop is what fires the timer. The record must outlive that moment, since only
    // its address is captured. The texts are read before accept() ends the box.
    QTimer::singleShot(0, [seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen->shown = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        box->accept();
    });
}

// Makes a fresh accessor on each call. Although it takes a const editor, the state it hands out
// can be written, and some tests use that to set up a zoom or a context index.
KvEditTextureDlgTest inside(const KvEditTextureDlg& editor)
{
    return KvEditTextureDlgTest(editor);
}

// A menu here is a child of the push button that opens it, so the button is found through the
// parent. The result is null for a null menu or when the parent is no push button.
QPushButton* buttonOf(QMenu* menu)
{
    return menu ? qobject_cast<QPushButton*>(menu->parentWidget()) : nullptr;
}

} // namespace

// Tests build their scene in a fixed order: pane, entries, then editor. An editor opened while no
// pane exists gets no strip at all. The editors are mostly locals of the test, so they are gone
// before cleanup() takes the application down.
class AlbumStripTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<KvTestApp> app;
    // A QPointer turns null when the pane dies, whoever deletes it, so a test can destroy the pane
    // and add another without keeping a dangling pointer.
    QPointer<KvRendAlbumPane> pane;

    // The pane manager takes the pane from here on, so tests do not delete it, except the one that
    // checks its early death.
    KvRendAlbumPane* addPane()
    {
        pane = new KvRendAlbumPane;
        kvApp->getInterface()->getPaneMgr()->addPane(pane);
        return pane;
    }
    // Needs addPane() first. A negative result from addImage means the entry was refused. QVERIFY
    // returns from this helper only: a failure is recorded, but the calling test carries on.
    void addEntry(const QString& name, int w, int h, QRgb colour = 0xFF808080)
    {
        QImage image = filled(w, h, colour, QImage::Format_RGB32);
        QString n = name;
        QVERIFY(pane->addImage(&image, n) >= 0);
    }
    // The caller owns this editor. That differs from KvEditTextureDlg::openEditor, used in one
    // test below, whose editor is left to the host.
    std::unique_ptr<KvEditTextureDlg> openEditor()
    {
        return std::make_unique<KvEditTextureDlg>(kvApp->getInterface(), -1);
    }
    // Texts in row order. Row i of the strip stands for album entry i, so one comparison checks
    // both names and order.
    static QStringList stripTexts(const KvEditTextureDlg& editor)
    {
        QStringList texts;
        for (int i = 0; i < inside(editor).albumView()->count(); ++i)
            texts << inside(editor).albumView()->item(i)->text();
        return texts;
    }

private slots:
    // Runs before each test function, so a test starts with a new application object and no pane.
    void init() { app = std::make_unique<KvTestApp>(); }
    // Also runs after a test that has already reset the application itself; resetting an empty
    // pointer does nothing.
    void cleanup() { app.reset(); }

    void stripShowsTheAlbum()
    {
        addPane();
        addEntry(QStringLiteral("wide"), 200, 100);
        addEntry(QStringLiteral("tall"), 50, 100);
        auto editor = openEditor();
        QVERIFY(inside(*editor).albumStrip());
        QCOMPARE(inside(*editor).albumStrip()->objectName(), QStringLiteral("KvAlbumWidget"));
        // The second number is the album's limit on entries. Adding an eleventh trims the oldest,
        // which stripMenuFollowsItsEntry relies on.
        QCOMPARE(inside(*editor).albumStrip()->title(), QStringLiteral(" Renders : 2 of 10"));
        QCOMPARE(stripTexts(*editor), QStringList({"wide", "tall"}));
        // The height is fixed, minimum equal to maximum: the icon size of 91 plus 37. With an icon
        // size of 24 the same sum gives 61.
        QCOMPARE(inside(*editor).albumView()->minimumHeight(), 91 + 37);
        QCOMPARE(inside(*editor).albumView()->maximumHeight(), 91 + 37);
        const QSize icon = inside(*editor).albumView()->item(0)->icon().availableSizes().value(0);
        // The 200 x 100 image is fitted to a width of 91 with its proportions kept: 91 * 100 / 200
        // = 45.5, cut to 45.
        QCOMPARE(icon, QSize(91, 45));
        // The ids in the image menu are album indexes, so two entries give 0 and 1.
        QCOMPARE(inside(*editor).imageMenu0()->ids(), QList<int>({0, 1}));
    }

    // A capture with two editors open updates both strips and drops their
    // album-based Compare choices; a layer keeps an entry that is removed.
    void captureUpdatesEveryEditor()
    {
        addPane();
        addEntry(QStringLiteral("first"), 40, 30);
        addEntry(QStringLiteral("second"), 20, 10);
        auto one = openEditor();
        auto two = openEditor();
        for (KvEditTextureDlg* editor : {one.get(), two.get()}) {
            // Loads "first", 40 x 30, into the primary layer of both editors; its removal further
            // down must leave that image in place.
            editor->imageMenu0Changed(0);
            // Ids from 3 up are album entries in the Compare menus, the index plus 3. Lower ids do
            // not depend on the album, such as 2 for the result.
            editor->compareMenu0Changed(3 + 1); // album entry "second"
            editor->compareMenu1Changed(2); // Result
            QCOMPARE(buttonOf(inside(*editor).compareMenu0())->text(), QStringLiteral("second"));
        }

        // The file reaches the album as a new entry, and the album's list change is what brings
        // both editors up to date; neither is told directly.
        kvApp->getRenderMgr()->announceRender(writeImage(*app, QStringLiteral("r.png"), 16, 16));
        for (KvEditTextureDlg* editor : {one.get(), two.get()}) {
            QCOMPARE(stripTexts(*editor), QStringList({"first", "second", "Render 1"}));
            QCOMPARE(inside(*editor).albumStrip()->title(), QStringLiteral(" Renders : 3 of 10"));
            // Choice 4 named an album position, so it is dropped to -1 and the button returns to
            // its prompt. Choice 2, the result, does not depend on the list and must survive.
            QCOMPARE(inside(*editor).state().compareChoice0, -1);
            QCOMPARE(buttonOf(inside(*editor).compareMenu0())->text(),
                     QStringLiteral("Select Image"));
            QCOMPARE(inside(*editor).state().compareChoice1, 2);
            QCOMPARE(inside(*editor).imageMenu0()->ids(), QList<int>({0, 1, 2}));
            QCOMPARE(inside(*editor).imageMenu1()->ids(), QList<int>({0, 1, 2}));
        }

        // Removal acts on the strip's current row, so the row is set first. The command is given
        // in one editor and must show in both.
        inside(*one).albumView()->setCurrentRow(0);
        one->rendAlbumRemoveImage();
        QCOMPARE(pane->getImageCount(), 2);
        for (KvEditTextureDlg* editor : {one.get(), two.get()}) {
            QCOMPARE(stripTexts(*editor), QStringList({"second", "Render 1"}));
            // Both editors loaded "first" before it was removed, so a 40 x 30 image here proves
            // that the layer does not depend on the entry.
            QVERIFY(inside(*editor).state().primaryLayer->sourceImage());
            QCOMPARE(inside(*editor).state().primaryLayer->sourceImage()->size(), QSize(40, 30));
        }

        // Only the album pane's own signal counts: with `one` cut off from
        // the pane its strip goes stale, and a stranger's signal changes nothing.
        disconnect(pane, nullptr, &one->albumStrip(), nullptr);
        // Takes "second" out of the album. Only the editor still connected may follow, so from
        // here the two strips differ.
        pane->editRemoveImage(0);
        QObject stranger;
        // The stranger calls the same slot and will carry the pane's class name as its object
        // name, so a sender recognised by name alone would be let through.
        connect(&stranger, &QObject::objectNameChanged, one.get(),
                &KvEditTextureDlg::renderAlbumListChanged);
        // Changing the name emits objectNameChanged, which runs the slot with the stranger as its
        // sender.
        stranger.setObjectName(QStringLiteral("KvRendAlbumPane"));
        one->renderAlbumListChanged(); // no sender at all
        // The stale list still shows "second". Had one of the two calls been obeyed, the strip
        // would have been refilled and would match the other editor's.
        QCOMPARE(stripTexts(*one), QStringList({"second", "Render 1"}));
        QCOMPARE(stripTexts(*two), QStringList({"Render 1"}));
    }

    // "Save Image As..." on a thumbnail saves that entry, even with a result;
    // "Copy to Clipboard" in the same menu copies the result.
    void stripMenuSavesEntryAndCopiesResult()
    {
        addPane();
        addEntry(QStringLiteral("primary"), 40, 30);
        addEntry(QStringLiteral("other"), 24, 12);
        auto editor = openEditor();
        editor->imageMenu0Changed(0);
        // Loading the primary image already produces a result. It is 40 x 30 against 24 x 12 for
        // "other", so the size of a saved or copied image tells which of the two was used.
        QVERIFY(inside(*editor).state().resultImage
                && !inside(*editor).state().resultImage->isNull());
        QCOMPARE(inside(*editor).state().resultImage->size(), QSize(40, 30));

        const QString target = app->filePath(QStringLiteral("saved/out.png"));
        // The separate folder makes the change of save path visible, and it has to exist before
        // the image is written.
        QDir().mkpath(QFileInfo(target).path());
        QString offered;
        QString start;
        // The file argument works both ways: it arrives holding the proposed name and leaves
        // holding the answer. Returning true stands for an accepted dialog. The handler keeps
        // references to locals and serves both saves in this test.
        kvApp->getInterface()->setImageDialogHandler([&](bool, QString& file, const QString& from) {
            offered = file;
            start = from;
            file = target;
            return true;
        });
        // The target is written twice, so the second save meets an existing file and needs this
        // answer.
        app->answerOverwrite(true);
        // Read before saving, because a successful save moves this path to the target's folder.
        const QString saveFolder = kvApp->getImageMgr()->getImageSavePath();

        // Building the menu for an item is what records the clicked entry. The menu is never
        // shown; its actions are triggered directly.
        std::unique_ptr<QMenu> menu(
            inside(*editor).buildAlbumContextMenu(inside(*editor).albumView()->item(1)));
        QCOMPARE(inside(*editor).state().albumContextIndex, 1);
        findMenuAction(menu.get(), QStringLiteral("Save Image As..."))->trigger();
        QCOMPARE(offered, QStringLiteral("RenderEdit Image"));
        QCOMPARE(start, saveFolder + QStringLiteral("/RenderEdit Image"));
        // 24 x 12 is the clicked entry; the result would have been 40 x 30.
        QCOMPARE(QImage(target).size(), QSize(24, 12));
        QCOMPARE(kvApp->getImageMgr()->getImageSavePath(), QFileInfo(target).path());

        // Emptied first so that an image left over from earlier cannot satisfy the check.
        QApplication::clipboard()->clear();
        findMenuAction(menu.get(), QStringLiteral("Copy to Clipboard"))->trigger();
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(40, 30));

        // Set as Secondary loads the clicked entry into layer 1.
        findMenuAction(menu.get(), QStringLiteral("Set as Secondary Image"))->trigger();
        QCOMPARE(inside(*editor).state().secondaryLayer->sourceImage()->size(), QSize(24, 12));

        // Outside the menu the result is what Save As writes.
        inside(*editor).state().albumContextIndex = -1;
        // The target still holds the 24 x 12 entry, so matching the result's size shows that the
        // file was written anew from the result.
        editor->fileSaveAs();
        QCOMPARE(QImage(target).size(), inside(*editor).state().resultImage->size());
    }

    // With "Propose File Names With Extensions" the name carries the format
    // of the filter the dialog starts on (PNG, then the last one saved); a
    // name chosen without an extension gets that one.
    void saveNameWithExtension()
    {
        addPane();
        addEntry(QStringLiteral("primary"), 40, 30);
        auto editor = openEditor();
        editor->imageMenu0Changed(0);
        QVERIFY(
            KvEditorPreferences::setOn(KvEditorPreferences::Switch::SaveNamesWithExtension, true));
        app->answerOverwrite(true);
        const QString folder = kvApp->getImageMgr()->getImageSavePath();
        // The order of the rows matters. The first two are offered PNG; "photo.jpeg" then saves a
        // JPEG, and that is why the third is offered .jpg. An extension the user typed, such as
        // .jpeg, is kept as it is.
        const struct
        {
            const char* answer;
            const char* offered;
            const char* written;
        } saves[] = {
            {"plain", "RenderEdit Image.png", "plain.png"},
            {"photo.jpeg", "RenderEdit Image.png", "photo.jpeg"},
            {"again", "RenderEdit Image.jpg", "again.jpg"},
        };
        for (const auto& save : saves) {
            QString offered;
            QString start;
            const QString answer = app->filePath(QString::fromLatin1(save.answer));
            // Installed anew in each pass because it refers to variables that live only for that
            // pass.
            kvApp->getInterface()->setImageDialogHandler(
                [&](bool, QString& file, const QString& from) {
                    offered = file;
                    start = from;
                    file = answer;
                    return true;
                });
            editor->fileSaveAs();
            QCOMPARE(offered, QString::fromLatin1(save.offered));
            // The folder was read before the loop and a save changes it, so only the first pass
            // can be compared with it. Comparing the two pointers is enough, since save refers to
            // the array element itself.
            if (save.answer == saves[0].answer)
                QCOMPARE(start, folder + QStringLiteral("/RenderEdit Image.png"));
            QCOMPARE(QImage(app->filePath(QString::fromLatin1(save.written))).size(),
                     QSize(40, 30));
        }
    }

    // The real dialog: the proposed format's filter is the one shown, and
    // choosing another filter changes the name's extension.
    void saveDialogFollowsTheFilter()
    {
        addPane();
        addEntry(QStringLiteral("primary"), 40, 30);
        auto editor = openEditor();
        editor->imageMenu0Changed(0);
        QVERIFY(
            KvEditorPreferences::setOn(KvEditorPreferences::Switch::SaveNamesWithExtension, true));
        // The real dialog starts in this folder, so accepting the bare proposed name writes into
        // the temporary folder.
        kvApp->getImageMgr()->setImageSavePath(app->filePath(QString()));
        // An empty handler means no canned answer, so a real QFileDialog opens and blocks in
        // fileSaveAs().
        kvApp->getInterface()->setImageDialogHandler({});
        QString shownFirst;
        QString shownAfter;
        QString filterFirst;
        // Read, then answered in every case, so that a failure cannot leave
        // the dialog waiting.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // These are the object names Qt gives the widgets of its own file dialog. A native
            // dialog has no such children, and the search would then give null.
            auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                                : nullptr;
            auto* types = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))
                                 : nullptr;
            // Stays at -1 when there is no combo box or no JPEG filter, which leads to the branch
            // that only closes the dialog.
            const int jpeg = types
                ? types->findText(QStringLiteral("JPEG image"), Qt::MatchStartsWith)
                : -1;
            if (name && jpeg >= 0) {
                shownFirst = name->text();
                filterFirst = dialog->selectedNameFilter();
                types->setCurrentIndex(jpeg);
                // setCurrentIndex does not emit activated, which stands for a choice made by the
                // user. The dialog changes its filter on that signal, so it is emitted by hand.
                emit types->activated(jpeg);
                shownAfter = name->text();
                // accept() is protected in QFileDialog but public in QDialog. The cast only gets
                // past the access check; the call is virtual, so the file dialog's own version
                // still runs.
                static_cast<QDialog*>(dialog)->accept();
            } else if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        editor->fileSaveAs();
        // The strings were filled while fileSaveAs() was blocked in the dialog. Empty strings here
        // mean that the dialog or its widgets were not found.
        QCOMPARE(shownFirst, QStringLiteral("RenderEdit Image.png"));
        QVERIFY(filterFirst.startsWith(QStringLiteral("PNG image")));
        QCOMPARE(shownAfter, QStringLiteral("RenderEdit Image.jpg"));
        QCOMPARE(QImage(app->filePath(QStringLiteral("RenderEdit Image.jpg"))).size(),
                 QSize(40, 30));
    }

    // Renders landing while the strip's menu is open shift the entries: the
    // menu's commands still act on the clicked entry, and on none once it
    // has been trimmed away.
    void stripMenuFollowsItsEntry()
    {
        addPane();
        // The widths 10, 20 and 30 identify the entries later, when their positions have changed.
        addEntry(QStringLiteral("a"), 10, 10);
        addEntry(QStringLiteral("b"), 20, 10);
        addEntry(QStringLiteral("c"), 30, 10);
        auto editor = openEditor();
        const QString target = app->filePath(QStringLiteral("saved.png"));
        app->answerImageDialog(target);
        app->answerOverwrite(true);
        std::unique_ptr<QMenu> menu(
            inside(*editor).buildAlbumContextMenu(inside(*editor).albumView()->item(1)));
        // Three entries and eight new ones make 11, one over the limit of 10, so exactly one, the
        // oldest, is trimmed.
        for (int i = 0; i < 8; ++i)
            addEntry(QStringLiteral("new %1").arg(i), 8, 8); // trims "a": "b" moves to 0
        // The menu was built for index 1. With "a" gone, both the remembered index and the strip's
        // current row must have moved to 0 along with "b".
        QCOMPARE(inside(*editor).state().albumContextIndex, 0);
        QCOMPARE(inside(*editor).albumView()->currentRow(), 0);
        findMenuAction(menu.get(), QStringLiteral("Save Image As..."))->trigger();
        // 20 x 10 is "b". Had the index stayed at 1, the file would hold "c", 30 x 10.
        QCOMPARE(QImage(target).size(), QSize(20, 10));
        findMenuAction(menu.get(), QStringLiteral("Set as Secondary Image"))->trigger();
        QCOMPARE(inside(*editor).state().secondaryLayer->sourceImage()->size(), QSize(20, 10));

        addEntry(QStringLiteral("last"), 8, 8); // trims "b"
        // The clicked entry no longer exists, so the index becomes -1 rather than pointing at "c",
        // which has moved into its place.
        QCOMPARE(inside(*editor).state().albumContextIndex, -1);
        QCOMPARE(inside(*editor).albumView()->currentItem(), nullptr);
        // With no entry to act on, the command must leave all ten in the album.
        findMenuAction(menu.get(), QStringLiteral("Remove Image"))->trigger();
        QCOMPARE(pane->getImageCount(), 10);
    }

    void stripMenuEntries()
    {
        addPane();
        addEntry(QStringLiteral("a"), 8, 8);
        auto editor = openEditor();
        // menuTexts writes a submenu as its title with its entries in brackets, and a separator as
        // a dash.
        const QString prefs = QStringLiteral(
            "&Preferences [Icon Size..., Number of Renders..., Maximum Render Size..., -, "
            "New Layers Use Full Levels Range, Fit Large Images When Opened, "
            "Propose File Names With Extensions]");
        // No item under the mouse: the entry commands are left out, the preferences remain and the
        // context index is -1.
        std::unique_ptr<QMenu> empty(inside(*editor).buildAlbumContextMenu(nullptr));
        QCOMPARE(inside(*editor).state().albumContextIndex, -1);
        QCOMPARE(menuTexts(empty.get()), QStringList({prefs}));
        std::unique_ptr<QMenu> full(
            inside(*editor).buildAlbumContextMenu(inside(*editor).albumView()->item(0)));
        QCOMPARE(
            menuTexts(full.get()),
            QStringList({"Set as Primary Image", "Set as Secondary Image", "-", "Save Image As...",
                         "Copy to Clipboard", "Remove Image", "-", prefs}));

        // The levels preference is kept and reaches the open editor's layers.
        QAction* fullLevels = findMenuAction(empty.get(), "New Layers Use Full Levels Range");
        QVERIFY(fullLevels && fullLevels->isCheckable() && !fullLevels->isChecked());
        // Triggering a checkable action toggles it, so this switches the preference on.
        fullLevels->trigger();
        QVERIFY(KvEditorPreferences::newLayersUseFullLevelsRange());
        // The second layer existed before the switch was thrown, so an open editor is updated as
        // well as later ones.
        QCOMPARE(inside(*editor).state().secondaryLayer->startLevelsRange(), int(LevelsFullRange));
        // A menu built afterwards must read the stored preference and not start unchecked again.
        std::unique_ptr<QMenu> again(inside(*editor).buildAlbumContextMenu(nullptr));
        QVERIFY(findMenuAction(again.get(), "New Layers Use Full Levels Range")->isChecked());
    }

    void iconSizeFromStripRefillsAtNewSize()
    {
        addPane();
        // Twice as wide as high, so the expected icon is 24 x 12 when the size is 24.
        addEntry(QStringLiteral("a"), 80, 40);
        auto editor = openEditor();
        // Set up before the command, because the size dialog blocks until it is answered. The
        // slider is the dialog's only input used here, and accepting applies its value.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto* slider = dialog->findChild<KvIntSlider*>())
                slider->setValue(24);
            dialog->accept();
        });
        editor->rendAlbumEditPrefsIconSize();
        // Both the height of the strip and the icons must follow at once: 24 + 37 = 61 for the
        // height.
        QCOMPARE(inside(*editor).albumView()->minimumHeight(), 24 + 37);
        QCOMPARE(inside(*editor).albumView()->item(0)->icon().availableSizes().value(0),
                 QSize(24, 12));
    }

    // Opening a file adds it to the album under its base name and remembers
    // its folder. One over the size limit adds nothing and changes nothing
    // but the message: the next Open starts where the last good one did.
    void fileOpenAddsToAlbum()
    {
        addPane();
        auto editor = openEditor();
        const QString startFolder = kvApp->getImageMgr()->getImageOpenPath();
        QDir().mkpath(app->filePath(QStringLiteral("big")));
        // 2049 is one pixel over the limit of 2048, the smallest width that must be refused.
        app->answerImageDialog(writeImage(*app, QStringLiteral("big/huge.png"), 2049, 4));
        editor->fileOpen();
        QCOMPARE(pane->getImageCount(), 0);
        // The box does not block: fileOpen() has returned and the box is still there as a child of
        // the editor.
        QVERIFY(editor->findChild<QMessageBox*>());
        QCOMPARE(kvApp->getImageMgr()->getImageOpenPath(), startFolder);
        // Guards the check before it, which would prove nothing if the starting folder were the
        // one holding the refused file.
        QVERIFY(startFolder != app->filePath(QStringLiteral("big")));
        // Deleted so that the box does not linger into the next Open, which is expected to
        // succeed.
        delete editor->findChild<QMessageBox*>();

        app->answerImageDialog(writeImage(*app, QStringLiteral("photo.png"), 30, 20));
        editor->fileOpen();
        // The entry is named after the file without its extension.
        QCOMPARE(stripTexts(*editor), QStringList({"photo"}));
        QCOMPARE(kvApp->getImageMgr()->getImageOpenPath(), app->path());
        // After a good one, a refused file leaves that folder in place too.
        app->answerImageDialog(app->filePath(QStringLiteral("big/huge.png")));
        editor->fileOpen();
        QCOMPARE(kvApp->getImageMgr()->getImageOpenPath(), app->path());
        QCOMPARE(stripTexts(*editor), QStringList({"photo"}));
        delete editor->findChild<QMessageBox*>();
        // The opened image goes to the album only.
        QVERIFY(!inside(*editor).state().primaryLayer->sourceImage()
                || inside(*editor).state().primaryLayer->sourceImage()->isNull());

        editor->imageMenu0Changed(0);
        // Stores the result, built from the primary image chosen just before, as a new entry at
        // the end of the strip.
        editor->saveToAlbum();
        QCOMPARE(stripTexts(*editor), QStringList({"photo", "EditImage 0"}));
    }

    void pasteFromClipboard()
    {
        addPane();
        auto editor = openEditor();
        QApplication::clipboard()->clear();
        MessageSeen seen;
        // Must come before the paste, which waits in the message box until it is closed.
        closeNextMessage(&seen);
        editor->editPasteFromClipboard();
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Clipboard"));
        QCOMPARE(seen.text, QStringLiteral("There is no image available on the Clipboard."));
        // A failed paste must not leave an image behind; either no result or a null one is
        // accepted.
        QVERIFY(!inside(*editor).state().resultImage
                || inside(*editor).state().resultImage->isNull());
        // The depth counts nested busy cursors, so 0 shows that the path ending in a message also
        // restored the cursor.
        QCOMPARE(KvApp::busyCursorDepth(), 0);

        // Set away from 1 by hand, so that the return to 100% after the paste can be seen.
        inside(*editor).state().resultsZoom = 0.5f;
        QApplication::clipboard()->setImage(filled(37, 23, 0xFF102030, QImage::Format_RGB32));
        editor->editPasteFromClipboard();
        QCOMPARE(inside(*editor).state().resultsZoom, 1.0f);
        QVERIFY(inside(*editor).zoomLabel()->text().contains(QStringLiteral("100%")));
        // The label shows the size of the pasted image, so it was refreshed after the result was
        // replaced.
        QVERIFY(inside(*editor).zoomLabel()->text().contains(QStringLiteral("37 X 23")));
        QCOMPARE(KvApp::busyCursorDepth(), 0);
    }

    // Encoded data from another program is decoded under the size limit.
    void pasteEncodedClipboardData()
    {
        addPane();
        auto editor = openEditor();
        auto* small = new QMimeData;
        // Only encoded bytes are offered, with no ready image object, so the editor has to decode
        // them itself.
        small->setData(QStringLiteral("image/png"),
                       claimed::encoded(filled(3, 2, 0xFF405060, QImage::Format_RGB32), "png"));
        // The clipboard takes ownership of the data object, so the test does not delete it.
        QApplication::clipboard()->setMimeData(small);
        editor->editPasteFromClipboard();
        QVERIFY(inside(*editor).state().resultImage);
        QCOMPARE(inside(*editor).state().resultImage->size(), QSize(3, 2));

        auto* huge = new QMimeData;
        // The data claims 60000 x 60000 pixels. Decoding that at four bytes a pixel would take
        // about 14 GB, so the refusal has to come from the declared size.
        huge->setData(QStringLiteral("image/png"), claimed::png(60000, 60000));
        QApplication::clipboard()->setMimeData(huge);
        MessageSeen seen;
        closeNextMessage(&seen);
        editor->editPasteFromClipboard();
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Clipboard"));
        QCOMPARE(seen.text,
                 QStringLiteral("cannot read 'the clipboard image': the image is 60000 x 60000 "
                                "pixels, more than the limit of 16384 x 16384"));
        // The earlier 3 x 2 result is still there: a refused paste replaces nothing.
        QCOMPARE(inside(*editor).state().resultImage->size(), QSize(3, 2));
        QCOMPARE(KvApp::busyCursorDepth(), 0);
    }

    // With nothing to save, Save As says so and asks for no file.
    void saveWithoutAnyImage()
    {
        addPane();
        auto editor = openEditor();
        bool asked = false;
        // Records whether a file was asked for. Returning false stands for a cancelled dialog, so
        // nothing would be written even if it were called.
        kvApp->getInterface()->setImageDialogHandler([&](bool, QString&, const QString&) {
            asked = true;
            return false;
        });
        MessageSeen seen;
        closeNextMessage(&seen);
        editor->fileSaveAs();
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QStringLiteral("There is no image to save."));
        QVERIFY(!asked);
    }

    // An entry whose file vanished from disk: loading it changes nothing, and
    // with no result to fall back on Save As says there is nothing to save.
    void vanishedEntryFile()
    {
        addPane();
        addEntry(QStringLiteral("gone"), 20, 10);
        auto editor = openEditor();
        // The entry's copy is on the disk before it vanishes.
        pane->model().finishFiles();
        // The check on remove() also proves that the file existed, without which the rest of the
        // test would mean nothing.
        QVERIFY(QFile::remove(pane->getImageItem(0)->getFilePath()));
        QPushButton* button = buttonOf(inside(*editor).imageMenu0());
        // Kept for comparison: a load that fails must not change the button's text either.
        const QString before = button->text();
        // Double-clicking an entry normally loads it into the primary layer.
        editor->rendAlbumDoubleClicked(inside(*editor).albumView()->item(0));
        QVERIFY(!inside(*editor).state().primaryLayer->sourceImage()
                || inside(*editor).state().primaryLayer->sourceImage()->isNull());
        QCOMPARE(button->text(), before);
        // The entry is still listed but its image cannot be read, and this shows as a null result.
        QVERIFY(!inside(*editor).getAlbumImage(0));

        bool asked = false;
        kvApp->getInterface()->setImageDialogHandler([&](bool, QString&, const QString&) {
            asked = true;
            return false;
        });
        MessageSeen seen;
        closeNextMessage(&seen);
        std::unique_ptr<QMenu> menu(
            inside(*editor).buildAlbumContextMenu(inside(*editor).albumView()->item(0)));
        // The clicked entry gives no image and no result exists to take its place, so the message
        // must come before a file is asked for.
        findMenuAction(menu.get(), QStringLiteral("Save Image As..."))->trigger();
        QCOMPARE(seen.text, QStringLiteral("There is no image to save."));
        QVERIFY(!asked);
    }

    // The pane goes first (as when the host window closes, or the plug-in
    // unloads) while editors with strips are still open: every album command
    // then does nothing, and nothing reaches the dead pane or its view.
    void paneDestroyedWhileEditorsOpen()
    {
        addPane();
        addEntry(QStringLiteral("a"), 20, 10);
        addEntry(QStringLiteral("b"), 30, 15);
        auto editor = openEditor();
        // Entry 1 is 30 x 15. It becomes the primary image and with it the result, and both sizes
        // are checked after the pane is gone.
        editor->imageMenu0Changed(1);
        // Id 3 is album entry 0, so a Compare choice depends on the album at the moment the pane
        // dies.
        editor->compareMenu0Changed(3);
        // Deleted directly, without going through the pane manager, while the editor still has its
        // strip.
        delete pane.data();

        // The strip's items outlive the pane, so rows can still be selected and clicked although
        // no entry stands behind them.
        inside(*editor).albumView()->setCurrentRow(0);
        editor->rendAlbumDoubleClicked(inside(*editor).albumView()->item(0));
        editor->rendAlbumSelectedToLayer(1);
        editor->blend1IconDropped(inside(*editor).albumView()->viewport());
        // Id 4 would be album entry 1, which can no longer be looked up.
        editor->compareMenu1Changed(4);
        editor->rendAlbumRemoveImage();
        editor->rendAlbumEditPrefsIconSize();
        editor->rendAlbumEditPrefsRendCnt();
        editor->rendAlbumEditPrefsRendSize();
        editor->saveToAlbum();
        editor->imageMenu0Build();
        // Resizing makes the editor lay itself out again, strip included, with no pane to ask.
        editor->resize(editor->size() + QSize(20, 20));
        // The three preference commands would each open a dialog if a pane existed; none may be
        // left waiting.
        QVERIFY(!QApplication::activeModalWidget());
        // The layers keep what they had; the second layer got nothing.
        QCOMPARE(inside(*editor).state().primaryLayer->sourceImage()->size(), QSize(30, 15));
        QVERIFY(!inside(*editor).state().secondaryLayer->sourceImage()
                || inside(*editor).state().secondaryLayer->sourceImage()->isNull());

        // The strip's Save As falls back to the result when the entry is gone.
        const QString target = app->filePath(QStringLiteral("result.png"));
        app->answerImageDialog(target);
        app->answerOverwrite(true);
        {
            // The inner scope destroys the menu before the editor is reset below.
            std::unique_ptr<QMenu> menu(
                inside(*editor).buildAlbumContextMenu(inside(*editor).albumView()->item(1)));
            findMenuAction(menu.get(), QStringLiteral("Save Image As..."))->trigger();
        }
        // 30 x 15 is the result made from entry 1 before the pane was destroyed.
        QCOMPARE(QImage(target).size(), QSize(30, 15));

        // An editor owned by the host window dies with it, after the pane.
        editor.reset();
        // The same application takes a second pane; the old pointer has cleared itself and is
        // simply set again.
        addPane();
        addEntry(QStringLiteral("c"), 8, 8);
        // Held by a plain pointer because the test does not own this editor. It must not be used
        // once the application is reset.
        KvEditTextureDlg* owned = KvEditTextureDlg::openEditor(0);
        QVERIFY(inside(*owned).albumView());
        // Tears down the host here, inside the test, while the editor is still open. Reaching the
        // end without a crash is the check.
        app.reset();
    }

    // The strip's thumbnails carry the entries' details; Open tells why the
    // album refused a file, without holding the editor up.
    void stripDetailsAndOpenRefusals()
    {
        addPane();
        auto editor = openEditor();
        // The second argument is the render time in milliseconds, which comes back in the last
        // line of the tooltip.
        kvApp->getRenderMgr()->announceRender(writeImage(*app, QStringLiteral("r.png"), 30, 20),
                                              900);
        const QString tip = inside(*editor).albumView()->item(0)->toolTip();
        // The strip must show the pane's own text, so the details cannot differ between the two.
        QCOMPARE(tip, pane->entryToolTip(0));
        QVERIFY2(tip.contains(QStringLiteral("30 \u00d7 20 pixels")), qPrintable(tip));
        QVERIFY2(tip.endsWith(QStringLiteral("Rendered in 900 ms")), qPrintable(tip));

        // Only the width is over 2048; one side too long is enough for a refusal.
        app->answerImageDialog(writeImage(*app, QStringLiteral("photo.png"), 2600, 1400));
        editor->fileOpen();
        // Needs no timer: Open returns with the box still showing, so it can be examined here.
        auto* box = editor->findChild<QMessageBox*>();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(),
                 QStringLiteral("photo.png was not added to the album: 2600 \u00d7 "
                                "1400 is over the 2048 limit"));
        box->accept();
        // The one entry is the render; the refused file added nothing.
        QCOMPARE(pane->getImageCount(), 1);
    }

    // Image files dropped on a layer's thumbnail go into the album, and the
    // first one becomes that layer's image; refusals are named in the status bar.
    void filesDroppedOnALayer()
    {
        addPane();
        auto editor = openEditor();
        // The unreadable file comes first in the drop, so "fill" becomes the layer's image as the
        // first one that loads, not the first in the list.
        const QString text = app->filePath(QStringLiteral("notes.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no pixels");
        file.close();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(text),
                      QUrl::fromLocalFile(writeImage(*app, QStringLiteral("fill.png"), 24, 12)),
                      QUrl::fromLocalFile(writeImage(*app, QStringLiteral("rim.png"), 8, 8))});
        // The drag data is shared by both events and stays with the test, which keeps it alive on
        // the stack until the drop is handled.
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(inside(*editor).thumbnail(1), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Has to be set up before the drop. It keeps the expected warning out of the log and also
        // makes the test fail if the warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read")));
        QApplication::sendEvent(inside(*editor).thumbnail(1), &drop);

        QCOMPARE(stripTexts(*editor), QStringList({"fill", "rim"}));
        // Thumbnail 1 belongs to the second layer, so that is where the 24 x 12 image must arrive.
        QVERIFY(inside(*editor).secondary().sourceImage());
        QCOMPARE(inside(*editor).secondary().sourceImage()->size(), QSize(24, 12));
        // Only the refused file is named; the two that were added need no message.
        QCOMPARE(kvApp->getInterface()->statusBar()->currentMessage(),
                 QStringLiteral("notes.txt not loaded: notes.txt is not an image the album can "
                                "read"));
    }

    void withoutAlbumPaneNothingHappens()
    {
        // No addPane() before this: the editor is opened without an album and must work without
        // its strip.
        auto editor = openEditor();
        QVERIFY(!inside(*editor).albumStrip());
        QVERIFY(!inside(*editor).albumView());
        QVERIFY(!editor->findChild<QGroupBox*>(QStringLiteral("KvAlbumWidget")));
        QVERIFY(!inside(*editor).findAlbum());
        QVERIFY(!inside(*editor).getAlbumImage(0));
        app->answerImageDialog(writeImage(*app, QStringLiteral("photo.png"), 30, 20));
        // The chosen file is a good one, but with no album to take it the Open did not succeed, so
        // its folder must not be remembered.
        const QString openFolder = kvApp->getImageMgr()->getImageOpenPath();
        editor->fileOpen();
        QCOMPARE(kvApp->getImageMgr()->getImageOpenPath(), openFolder);
        editor->saveToAlbum();
        editor->rendAlbumRemoveImage();
        editor->rendAlbumEditPrefsIconSize(); // no pane: no dialog to block on
        editor->rendAlbumEditPrefsRendCnt();
        editor->rendAlbumEditPrefsRendSize();
        // Index 0 has no entry behind it here and must be ignored.
        editor->imageMenu0Changed(0);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// Supplies main() with a QApplication, which the widgets, the clipboard and the modal dialogs in
// these tests need.
QTEST_MAIN(AlbumStripTest)
#include "tst_albumstrip.moc"
