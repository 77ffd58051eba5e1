// The built Render Album module loaded by the host's own loader, as kvhost
// does: its definition, factories, script registration, the two main actions,
// and renders from the host's commands reaching the album and an open editor.
// The module's classes are seen only through the host's interfaces and their
// meta-objects; this test links none of the plug-in's code.
#include "host/kvpluginloader.h"
#include "host/rendercommands.h"
#include "host/rendersizedialog.h"
#include "host/renderstatus.h"
#include "kvcore/kvaction.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvclassfactory.h"
#include "kvcore/kvguid.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvpane.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvplugin.h"
#include "kvcore/kvrendermgr.h"
#include "kvcore/kvstyle.h"
#include "tests/plugin/loadedhost.h"

#include <QDialog>
#include <QDockWidget>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScriptEngine>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

// Checks the module from outside: each test function, the _data ones aside, builds its own
// LoadedHost, so the album, actions and editors start anew and the destructor deletes editors
// still open. QVERIFY(host.loaded()) comes before other use of the host, since its accessors look
// up things the load must have put there. QVERIFY and QCOMPARE return from the function on
// failure, so later lines may lean on earlier checks. Expected texts, counts and factory positions
// are written out here and must change together with the module.
class TestPlugin : public QObject
{
    Q_OBJECT
private slots:
    void identifiesItself();
    void factoriesInOrder_data();
    void factoriesInOrder();
    void hostCreatesPaneAndActions();
    void paneActionShowsAndHidesThePane();
    void editorActionAspects();
    void editorActionOpensAFurtherEditor_data();
    void editorActionOpensAFurtherEditor();
    void scriptsConstructClassesByName();
    void scriptsCallThePanesSlots();
    void announcedRenderReachesAlbumAndEditorStrip();
    void renderCommandLandsInTheAlbum();
    void renderCommandAsksForTheSize();
    void renderImageFileAndWatchedFolderLandInTheAlbum();
};

void TestPlugin::identifiesItself()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    // This version is read from the loader's entry for the module, while the one compared last
    // comes from the definition object. The two are separate numbers, and each has to be kept up
    // on its own.
    QCOMPARE(host.sdkVersion(), KvVersion(4, 22, 0, 7));
    KvPlugin* definition = host.definition();
    QVERIFY(definition);
    QCOMPARE(definition->getName(), QStringLiteral("Render Album Pane"));
    QCOMPARE(definition->getAuthor(), QStringLiteral("Tessary, Inc."));
    QCOMPARE(definition->getDescription(),
             QStringLiteral("Capture Renders to an Album for viewing or editing"));
    QCOMPARE(definition->getVersion(), KvVersion(1, 15, 0, 15));
}

void TestPlugin::factoriesInOrder_data()
{
    // Column names and types must match the QFETCH lines in factoriesInOrder(). The position is
    // the index in the definition's factory list, so reordering the factories breaks these rows
    // and also editorActionAspects(), which takes index 5.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("classId");
    QTest::addColumn<bool>("isPane");

    QTest::newRow("pane") << 0 << "KvRendAlbumPane"
                          << "0953D132-B45A-492c-AFA1-2FC384A85CCB" << true;
    QTest::newRow("pane action") << 1 << "KvRendAlbumAction"
                                 << "8CF10511-B4E7-4878-B512-18C61AA25987" << false;
    QTest::newRow("icon size") << 2 << "KvRendAlbumPrefsIconSizeAction"
                               << "33A1AFC7-D999-40ee-8116-A2848179C808" << false;
    QTest::newRow("render count") << 3 << "KvRendAlbumPrefsRendCntAction"
                                  << "C0D35416-0817-401a-85B5-A78FAA88D3B2" << false;
    QTest::newRow("render size") << 4 << "KvRendAlbumPrefsRendSizeAction"
                                 << "7B461917-8EB7-4399-91C8-54FF06970E5F" << false;
    QTest::newRow("editor action") << 5 << "KvEditTextureAction"
                                   << "CB46F9F1-67C8-4a6a-B2FD-061C83ABCC05" << false;
}

// Runs once for each data row, with a new host each time, and looks at one factory per run.
void TestPlugin::factoriesInOrder()
{
    QFETCH(int, position);
    QFETCH(QString, className);
    QFETCH(QString, classId);
    QFETCH(bool, isPane);

    LoadedHost host;
    QVERIFY(host.loaded());
    const QList<KvClassFactory*> factories = host.definition()->getClassFactories();
    // Keeps at(position) in range for positions 0 to 5, and fails when a class is added to the
    // module without a row here.
    QCOMPARE(factories.size(), 6);
    KvClassFactory* factory = factories.at(position);
    QCOMPARE(factory->className(), className);
    bool parsed = false;
    const KvGuid expected = KvGuid::fromString(classId, &parsed);
    // A mistyped id in a data row fails here, apart from a true mismatch with the factory's id.
    QVERIFY(parsed);
    QCOMPARE(factory->classId(), expected);
    // The rows keep the ids in mixed case, while toString() has to give upper case: 492c in the
    // pane's row is expected back as 492C.
    QCOMPARE(factory->classId().toString(), classId.toUpper());
    // The pointer meta-type was registered under its name at load.
    QVERIFY(QMetaType::type(qPrintable(className + QLatin1Char('*'))) != QMetaType::UnknownType);

    // Both creation entries make a new object of the class without parent.
    for (int entry = 0; entry < 2; ++entry) {
        // Entry 0 goes through createInstance() and entry 1 through createObject(). The caller
        // owns the result, so the unique_ptr deletes it at the end of each pass.
        std::unique_ptr<QObject> object(entry == 0 ? factory->createInstance()
                                                   : factory->createObject());
        QVERIFY(object);
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
        // With a parent, the object would have two owners: the parent and the unique_ptr above.
        QVERIFY(!object->parent());
        // The two casts together make the kinds exclusive: row 0 must be a KvPane and no KvAction,
        // the other five rows the reverse.
        QCOMPARE(qobject_cast<KvPane*>(object.get()) != nullptr, isPane);
        QCOMPARE(qobject_cast<KvAction*>(object.get()) != nullptr, !isPane);
    }
}

void TestPlugin::hostCreatesPaneAndActions()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    KvPane* pane = host.pane();
    QVERIFY(pane);
    // The dock must be the pane's direct parent; paneActionShowsAndHidesThePane() reaches it the
    // same way.
    QVERIFY(qobject_cast<QDockWidget*>(pane->parentWidget()));
    QCOMPARE(pane->getLabel(), QStringLiteral("Render Album"));
    for (const char* name :
         {"KvRendAlbumAction", "KvRendAlbumPrefsIconSizeAction", "KvRendAlbumPrefsRendCntAction",
          "KvRendAlbumPrefsRendSizeAction", "KvEditTextureAction"})
        QVERIFY2(host.action(name), name);

    KvActionMgr* actions = host.app().mainWindow()->getActionMgr();
    KvAction* editor = host.action("KvEditTextureAction");
    // The ampersand is part of the menu's lookup name. contains() compares pointers, so the menu
    // must hold the very action that findAction() returned, not another one of the same class.
    QVERIFY(actions->findMenu(QStringLiteral("&Render"))->actions().contains(editor));
    QVERIFY(actions->findToolBar(QStringLiteral("Tools"))->actions().contains(editor));
    QVERIFY(actions->findMenu(QStringLiteral("&Window"))
                ->actions()
                .contains(host.action("KvRendAlbumAction")));
}

void TestPlugin::paneActionShowsAndHidesThePane()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    // A child widget's isVisible() is true only while its window is shown, so without this the
    // dock would count as hidden whatever the action does.
    host.app().mainWindow()->show();
    KvAction* action = host.action("KvRendAlbumAction");
    QVERIFY(action->isCheckable());
    QCOMPARE(action->text(), QStringLiteral("Render Album")); // the pane's label
    QDockWidget* dock = qobject_cast<QDockWidget*>(host.pane()->parentWidget());
    QVERIFY(dock->isVisible());
    QVERIFY(action->isChecked());
    // The first trigger has to hide the dock and clear the check mark together; the second brings
    // the dock back.
    action->trigger();
    QVERIFY(!dock->isVisible());
    QVERIFY(!action->isChecked());
    action->trigger();
    QVERIFY(dock->isVisible());
}

void TestPlugin::editorActionAspects()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    // The action takes the host style's icon for its name when it is made.
    QPixmap mark(16, 16);
    mark.fill(Qt::magenta);
    // The icon has to be set before the factory call below. The host's own editor action was made
    // while the module loaded, before this icon was there, so the test makes another one.
    host.app().app()->getStyle()->setActionIcon(QStringLiteral("KvEditTextureAction"), QIcon(mark));
    // Index 5 is the editor action's place, as the data rows of factoriesInOrder() have it.
    std::unique_ptr<QObject> made(host.definition()->getClassFactories().at(5)->createInstance());
    auto* action = qobject_cast<KvAction*>(made.get());
    QVERIFY(action);
    QCOMPARE(action->icon().pixmap(16, 16).toImage().pixel(8, 8), QColor(Qt::magenta).rgb());

    QCOMPARE(action->text(), QStringLiteral("Render Editor..."));
    QCOMPARE(action->getDescription(),
             QStringLiteral("Capture Renders to an Album for viewing or editing"));
    QCOMPARE(action->objectName(), QStringLiteral("KvEditTextureAction"));
    // The tool tip is the action's text without the trailing dots.
    QCOMPARE(action->toolTip(), QStringLiteral("Render Editor"));
    QCOMPARE(action->whatsThis(),
             QStringLiteral("<b>Render Editor:</b><br>Opens the Render Editor to allow editing or "
                            "blending of rendered images."));
    QCOMPARE(action->getActionGroup(), QStringLiteral("Render"));
    QCOMPARE(action->getDefaultMenuPath(), QStringLiteral("&Render"));
    QCOMPARE(action->getDefaultToolBar(), QStringLiteral("Tools"));
    // Its init() does nothing: the base's would add a status tip.
    action->init();
    QVERIFY(action->statusTip().isEmpty());
}

void TestPlugin::editorActionOpensAFurtherEditor_data()
{
    QTest::addColumn<bool>("ctrlHeld");
    QTest::newRow("without Ctrl: modal") << false;
    QTest::newRow("with Ctrl: modeless") << true;
}

void TestPlugin::editorActionOpensAFurtherEditor()
{
    QFETCH(bool, ctrlHeld);
    LoadedHost host;
    QVERIFY(host.loaded());
    // The modifiers are set through the fixture and must be in place before the trigger, which
    // chooses between modal and modeless by them.
    host.app().setModifiers(ctrlHeld ? Qt::ControlModifier : Qt::NoModifier);
    KvAction* action = host.action("KvEditTextureAction");
    // In the modal row too, trigger() has to return with the editor still open, because the checks
    // below read the open dialog.
    action->trigger();
    // editors() searches the top-level widgets. A dialog stays top-level even with a parent, so
    // the parent check that follows does not conflict with finding it here.
    QCOMPARE(LoadedHost::editors().size(), 1);
    QDialog* first = LoadedHost::editors().first();
    QCOMPARE(first->parentWidget(), host.app().mainWindow());
    QVERIFY(first->isVisible());
    QCOMPARE(first->isModal(), !ctrlHeld);
    QCOMPARE(first->windowTitle(), QStringLiteral("Render Editor"));
    // No album entry: both image menu buttons show no image.
    int empty = 0;
    // Each comparison adds 1 or 0, so the sum is the number of buttons with exactly this text.
    for (QPushButton* button : first->findChildren<QPushButton*>())
        empty += button->text() == QStringLiteral("(No Image)");
    QCOMPARE(empty, 2);

    // Each trigger opens another one; the action keeps none of them.
    action->executeAction();
    // The first editor is still open, so the count goes from 1 to 2. Both are deleted by the
    // host's destructor.
    QCOMPARE(LoadedHost::editors().size(), 2);
}

void TestPlugin::scriptsConstructClassesByName()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    QScriptEngine* engine = host.app().app()->getScriptEngine();
    for (KvClassFactory* factory : host.definition()->getClassFactories()) {
        const QString name = factory->className();
        // typeof does not throw on an unknown name but gives "undefined", so a class that was not
        // registered shows up as a plain mismatch.
        QCOMPARE(engine->evaluate(QStringLiteral("typeof ") + name).toString(),
                 QStringLiteral("function"));
        const QScriptValue made = engine->evaluate(QStringLiteral("new %1()").arg(name));
        // The exception is checked before the result is used as an object; on failure the message
        // is the script's error text.
        QVERIFY2(!engine->hasUncaughtException(), qPrintable(made.toString()));
        std::unique_ptr<QObject> object(made.toQObject()); // Qt ownership: ours to delete
        QVERIFY(object);
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()), name);
    }
    // The editor action made by a script is the same action the host files.
    const QScriptValue action = engine->evaluate(
        "var a = new KvEditTextureAction(); a.text + '|' + a.objectName");
    QCOMPARE(action.toString(), QStringLiteral("Render Editor...|KvEditTextureAction"));
    // This object was made outside the loop and has no unique_ptr, so it is deleted by hand like
    // the others.
    delete engine->evaluate("a").toQObject();
}

void TestPlugin::scriptsCallThePanesSlots()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    QScriptEngine* engine = host.app().app()->getScriptEngine();
    // evaluate() returns the value of the last expression, here the header text; the pane itself
    // stays in the script variable and is fetched below.
    const QScriptValue made = engine->evaluate(
        "var pane = new KvRendAlbumPane(); pane.getHeaderText()");
    QVERIFY2(!engine->hasUncaughtException(), qPrintable(made.toString()));
    QCOMPARE(made.toString(), QStringLiteral(" Renders : 0 of 10"));
    // Declared after host, so the script's pane is destroyed before the host and its script
    // engine.
    std::unique_ptr<QObject> scriptPane(engine->evaluate("pane").toQObject());

    // The host's own pane, handed to a script, answers its slots there.
    const QString path = writePng(host.app().filePath("r.png"), QSize(12, 8), 0xFF205080);
    kvApp->getRenderMgr()->announceRender(path);
    // newQObject() leaves ownership with Qt by default, so the engine does not delete the host's
    // pane.
    engine->globalObject().setProperty("album", engine->newQObject(host.pane()));
    QCOMPARE(engine->evaluate("album.refresh(); album.getHeaderText()").toString(),
             QStringLiteral(" Renders : 1 of 10"));
    // Index 0 is the one render announced above; removing it must empty the view.
    engine->evaluate("album.editRemoveImage(0)");
    QVERIFY(!engine->hasUncaughtException());
    QCOMPARE(host.albumView()->count(), 0);
}

void TestPlugin::announcedRenderReachesAlbumAndEditorStrip()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    // The editor is opened before the render is announced, so the strip has to pick up the new
    // image while open and not just when it is built.
    host.app().setModifiers(Qt::ControlModifier);
    host.action("KvEditTextureAction")->trigger();
    QCOMPARE(LoadedHost::editors().size(), 1);
    QListWidget* strip = editorStrip(LoadedHost::editors().first());
    QVERIFY(strip);
    QCOMPARE(strip->count(), 0);

    const QString path = writePng(host.app().filePath("frame.png"), QSize(40, 30), 0xFF336699);
    // writePng() returns an empty string when saving fails, which would otherwise look like a
    // missing album entry.
    QVERIFY(!path.isEmpty());
    kvApp->getRenderMgr()->announceRender(path);
    // No event loop runs between the announcement and these checks, so album and strip must both
    // be up to date when announceRender() returns.
    QCOMPARE(itemTexts(host.albumView()), QStringList{"Render 1"});
    QCOMPARE(itemTexts(strip), QStringList{"Render 1"});

    // A failed render leaves both as they were.
    kvApp->getRenderMgr()->announceFailedRender();
    QCOMPARE(itemTexts(strip), QStringList{"Render 1"});
}

void TestPlugin::renderCommandLandsInTheAlbum()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    // Declared after host, so the commands object goes before the main window it was given.
    KvRenderCommands commands(host.app().mainWindow(), host.app().filePath("renders"));
    commands.setInteractive(false);
    commands.addToMenu();
    QMenu* menu = host.app().mainWindow()->getActionMgr()->findMenu(QStringLiteral("&Render"));
    QVERIFY(menu->actions().contains(commands.renderAction()));
    QVERIFY(menu->actions().contains(host.action("KvEditTextureAction")));

    // Both spies are attached before anything is queued, so no emission is missed.
    QSignalSpy saved(&commands, &KvRenderCommands::renderSaved);
    QSignalSpy done(&commands, &KvRenderCommands::rendersDone);
    commands.queueRenders(2, QSize(48, 36));
    // One rendersDone is awaited for the whole queue of two; by then both renderSaved emissions
    // must have been recorded.
    QVERIFY(done.wait(60000));
    QCOMPARE(saved.size(), 2);
    QCOMPARE(itemTexts(host.albumView()), (QStringList{"Render 1", "Render 2"}));
    // Each render is a PNG of the chosen size in the renders folder, and
    // the two differ.
    const QString first = saved.at(0).first().toString();
    // Each entry of the spy is one emission's argument list, and the first argument of renderSaved
    // is the file's path.
    const QString second = saved.at(1).first().toString();
    QCOMPARE(QFileInfo(first).absolutePath(),
             QFileInfo(host.app().filePath("renders")).absoluteFilePath());
    QCOMPARE(QFileInfo(first).suffix(), QStringLiteral("png"));
    const QImage a(first), b(second);
    QCOMPARE(a.size(), QSize(48, 36));
    QVERIFY(a != b);

    // A cancelled render is a failed one: nothing new in the album.
    commands.queueRenders(1, QSize(400, 3000));
    commands.cancelRenders();
    // wait() counts only emissions that come after it starts, so the cancelled queue has to report
    // its end through the event loop and not inside cancelRenders().
    QVERIFY(done.wait(60000));
    // The spy still holds the two saves from before, so 2 means the cancelled render saved
    // nothing.
    QCOMPARE(saved.size(), 2);
    QCOMPARE(host.albumView()->count(), 2);
    // The status bar names the render that was cancelled.
    QVERIFY2(host.app().mainWindow()->statusBar()->currentMessage().startsWith(
                 QStringLiteral("Render cancelled: 400 x 3000 at ")),
             qPrintable(host.app().mainWindow()->statusBar()->currentMessage()));
}

void TestPlugin::renderCommandAsksForTheSize()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    // Unlike the other render tests, this one leaves out setInteractive(false), because it needs
    // the size dialog.
    KvRenderCommands commands(host.app().mainWindow(), host.app().filePath("renders"));
    commands.addToMenu();
    QSignalSpy saved(&commands, &KvRenderCommands::renderSaved);
    QSignalSpy done(&commands, &KvRenderCommands::rendersDone);

    // Cancelling the size dialog renders nothing.
    QTimer::singleShot(0, [] {
        // The zero timer fires once the dialog runs its own event loop inside trigger(). Without
        // it, trigger() would wait for a user.
        if (auto* dialog = qobject_cast<KvRenderSizeDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    commands.renderAction()->trigger();
    QVERIFY(!commands.isBusy());

    // A default QSize is invalid, -1 by -1, so if no dialog appears the comparison with 640 x 480
    // fails. It is captured by reference and must outlive the timer call.
    QSize offered;
    QTimer::singleShot(0, [&offered] {
        auto* dialog = qobject_cast<KvRenderSizeDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Read before the spin boxes change; afterwards it would no longer be the size the dialog
        // offered.
        offered = dialog->renderSize();
        dialog->findChild<QSpinBox*>("renderWidth")->setValue(32);
        dialog->findChild<QSpinBox*>("renderHeight")->setValue(24);
        dialog->accept();
    });
    commands.renderAction()->trigger();
    QCOMPARE(offered, QSize(640, 480));
    // The progress is in the status bar; no dialog stands in the way.
    QVERIFY(!host.app().mainWindow()->findChild<QProgressDialog*>());
    // The main window is never shown in this test, so isVisible() would be false throughout;
    // isVisibleTo() asks whether the status would show along with the window. The check must come
    // before the wait, while the render is still under way.
    QVERIFY(commands.renderStatus()->isVisibleTo(host.app().mainWindow()));
    QVERIFY(done.wait(60000));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(QImage(saved.first().first().toString()).size(), QSize(32, 24));
    QCOMPARE(itemTexts(host.albumView()), QStringList{"Render 1"});
    QVERIFY(!commands.renderStatus()->isVisibleTo(host.app().mainWindow()));
}

void TestPlugin::renderImageFileAndWatchedFolderLandInTheAlbum()
{
    LoadedHost host;
    QVERIFY(host.loaded());
    KvRenderCommands commands(host.app().mainWindow(), host.app().filePath("renders"));
    commands.setInteractive(false);

    // "Render Image File...", answered by the fixture's file dialog.
    const QString file = writePng(host.app().filePath("outside.png"), QSize(20, 10), 0xFF804020);
    // The answer is set first because renderImageFile() asks for the file as part of the call.
    host.app().answerImageDialog(file);
    commands.renderImageFile();
    // Files the host did not render are named after themselves.
    QCOMPARE(itemTexts(host.albumView()), QStringList{"outside"});
    QString error;
    // A missing file has to be refused with a message naming it, and the album must stay at one
    // entry.
    QVERIFY(!commands.announceImageFile(host.app().filePath("missing.png"), &error));
    QVERIFY(error.contains("missing.png"));
    QCOMPARE(host.albumView()->count(), 1);

    // A watched folder: a new image there is announced once it is complete.
    QTemporaryDir watched;
    QVERIFY(commands.watchFolder(watched.path()));
    // Watching the same folder again succeeds but adds no second entry, so the list stays at 1.
    QVERIFY(commands.watchFolder(watched.path())); // already watched: once only
    QCOMPARE(commands.watchedFolders().size(), 1);
    // The spy sits on the render manager and not on the commands, since the watched image has to
    // arrive as a finished render. It is attached before the file is written.
    QSignalSpy finished(kvApp->getRenderMgr(), &KvRenderMgr::renderFinished);
    writePng(watched.filePath("from-another-renderer.png"), QSize(30, 20), 0xFF102030);
    QVERIFY(finished.wait(10000));
    QCOMPARE(itemTexts(host.albumView()), (QStringList{"outside", "from-another-renderer"}));
}

// Supplies main() with one application object for all test functions. The moc file is included
// below because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPlugin)
#include "tst_plugin.moc"
