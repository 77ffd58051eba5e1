// The host's plug-in loader against the test plug-ins: a good one, one
// without the exported functions and one built for another SDK.
#include "host/kvpluginloader.h"
#include "kvcore/kvaction.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvpane.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvplugin.h"
#include "tests/common/kvtestfixture.h"

#include <QDockWidget>
#include <QMenu>
#include <QScriptEngine>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// Builds the full path from a folder fixed at compile time: "kvtestplugin" becomes
// libkvtestplugin.so in KV_TEST_PLUGIN_DIR. The macro has to be a string literal, since it is
// joined to "/lib" by the compiler.
QString testPlugin(const QString& name)
{
    return QStringLiteral(KV_TEST_PLUGIN_DIR "/lib") + name + QStringLiteral(".so");
}

} // namespace

// Each test starts a KvTestApp and a loader of its own, so what a plug-in registers in one is not
// there in the next. The tests load a library and then look for its traces in the host: panes in
// the pane manager, actions in menus and tool bars, classes in the script engine. For a refused
// library the same places have to be empty.
class TestPluginLoader : public QObject
{
    Q_OBJECT

private slots:
    void loadsGoodPlugin();
    void paneActionShowsAndHidesPane();
    void registersClassesWithScriptEngine();
    void refusesBadLibraries_data();
    void refusesBadLibraries();
    void refusesSecondLoadOfSameLibrary();
    void loadsFolder();
};

void TestPluginLoader::loadsGoodPlugin()
{
    KvTestApp app;
    KvPluginLoader loader(app.app());
    QString error;
    QVERIFY2(loader.loadPlugin(testPlugin("kvtestplugin"), &error), qPrintable(error));
    QVERIFY(error.isEmpty());

    QCOMPARE(loader.plugins().size(), 1);
    const KvPluginLoader::LoadedPlugin& plugin = loader.plugins().first();
    QCOMPARE(plugin.sdkVersion, KvVersion(4, 22, 0, 7));
    QCOMPARE(plugin.definition->getName(), QStringLiteral("Test Plug-in"));
    QCOMPARE(plugin.definition->getVersion(), KvVersion(1, 2, 3, 4));
    QCOMPARE(plugin.created.size(), 2);

    KvPane* pane = app.mainWindow()->getPaneMgr()->findPane("KvTestPane");
    QVERIFY(pane);
    // The pane manager puts the pane into a dock, so the pane's parent is the dock and the dock's
    // parent is the main window.
    QDockWidget* dock = qobject_cast<QDockWidget*>(pane->parentWidget());
    QVERIFY(dock);
    QCOMPARE(dock->parentWidget(), app.mainWindow());
    QCOMPARE(dock->windowTitle(), QStringLiteral("Test Pane"));

    KvActionMgr* actions = app.mainWindow()->getActionMgr();
    KvAction* action = actions->findAction("KvTestPaneAction");
    QVERIFY(action);
    QCOMPARE(actions->findAction("TestPaneAction"), action); // by object name too
    QCOMPARE(action->text(), QStringLiteral("Test Pane")); // the pane's label
    QCOMPARE(action->shortcut(), QKeySequence("Ctrl+T"));
    QMenu* window = actions->findMenu("&Window");
    QVERIFY(window);
    QVERIFY(window->actions().contains(action));
    QToolBar* tools = actions->findToolBar("Test Tools");
    QVERIFY(tools);
    QVERIFY(tools->actions().contains(action));
}

void TestPluginLoader::paneActionShowsAndHidesPane()
{
    KvTestApp app;
    KvPluginLoader loader(app.app());
    QVERIFY(loader.loadPlugin(testPlugin("kvtestplugin")));
    // A pane counts as visible only within a window that is shown, so the window has to be on
    // screen before the first check.
    app.mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));

    KvPaneMgr* panes = app.mainWindow()->getPaneMgr();
    KvAction* action = app.mainWindow()->getActionMgr()->findAction("KvTestPaneAction");
    QVERIFY(action->isCheckable());
    QVERIFY(action->isChecked());
    QVERIFY(panes->isPaneVisible("KvTestPane"));

    // One trigger hides the pane and the next shows it again; the check mark has to follow both
    // times.
    action->trigger();
    QVERIFY(!panes->isPaneVisible("KvTestPane"));
    QVERIFY(!action->isChecked());
    action->trigger();
    QVERIFY(panes->isPaneVisible("KvTestPane"));

    // Closing the dock by other means unchecks the action.
    panes->dockOf(panes->findPane("KvTestPane"))->close();
    // Retries while events are processed, because the action may learn of the closed dock only
    // through the event loop.
    QTRY_VERIFY(!action->isChecked());
}

void TestPluginLoader::registersClassesWithScriptEngine()
{
    KvTestApp app;
    KvPluginLoader loader(app.app());
    QVERIFY(loader.loadPlugin(testPlugin("kvtestplugin")));
    QScriptEngine* engine = app.app()->getScriptEngine();

    // A registered class appears to scripts as its constructor, so typeof gives "function"; an
    // unknown name would give "undefined".
    QCOMPARE(engine->evaluate("typeof KvTestPane").toString(), QStringLiteral("function"));
    QCOMPARE(engine->evaluate("typeof KvTestPaneAction").toString(), QStringLiteral("function"));

    const QScriptValue made = engine->evaluate("new KvTestPane()");
    QVERIFY2(!engine->hasUncaughtException(), qPrintable(engine->uncaughtException().toString()));
    // Declared after the loader and the app, so the object is destroyed before either of them.
    std::unique_ptr<QObject> pane(made.toQObject()); // Qt ownership: ours to delete
    QVERIFY(pane);
    QCOMPARE(pane->objectName(), QStringLiteral("TestPane"));
    QVERIFY(qobject_cast<KvPane*>(pane.get()));
    // The class's enumerations come with the object.
    QCOMPARE(made.property("Dark").toInt32(), 2);

    // The class's pointer type goes to scripts as the wrapped object with its
    // enumerations, and comes back as the object, or null for any other.
    engine->globalObject().setProperty("made", made);
    QCOMPARE(engine->evaluate("made.self().Light").toInt32(), 1);
    QVERIFY(engine->evaluate("made.isSelf(made.self())").toBool());
    std::unique_ptr<QObject> other(engine->evaluate("new KvTestPaneAction()").toQObject());
    // The evaluated value is already gone, so the object is wrapped once more to be handed to the
    // script.
    engine->globalObject().setProperty("other", engine->newQObject(other.get()));
    QVERIFY(!engine->evaluate("made.isSelf(other)").toBool());
    // An object of another class arrives as null and does not raise a script error, so the
    // comparison is simply false.
    QVERIFY2(!engine->hasUncaughtException(), qPrintable(engine->uncaughtException().toString()));
}

void TestPluginLoader::refusesBadLibraries_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no exported functions")
        << testPlugin("kvtestplugin_noexports")
        << "does not export getSDKVersion() and getPluginDefinition()";
    // Only the exported SDK version stands against this library: its major number is 5, where the
    // good plug-in has 4.
    QTest::newRow("other SDK major version")
        << testPlugin("kvtestplugin_sdk5") << "built for SDK 5.22.0.7";
    QTest::newRow("missing file") << QStringLiteral(KV_TEST_PLUGIN_DIR "/libnothere.so")
                                  << "no such file";
}

void TestPluginLoader::refusesBadLibraries()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    KvTestApp app;
    KvPluginLoader loader(app.app());
    QString error;
    // The loader logs the same reason that it returns. It is escaped because parentheses and dots
    // mean something else in a pattern: "getSDKVersion()" would otherwise match without its
    // parentheses.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(reason)));
    QVERIFY(!loader.loadPlugin(path, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // A refused library leaves nothing behind: no entry in the loader, no pane and no action.
    QVERIFY(loader.plugins().isEmpty());
    QVERIFY(app.mainWindow()->getPaneMgr()->panes().isEmpty());
    QVERIFY(!app.mainWindow()->getActionMgr()->findAction("KvTestPaneAction"));
}

void TestPluginLoader::refusesSecondLoadOfSameLibrary()
{
    KvTestApp app;
    KvPluginLoader loader(app.app());
    QVERIFY(loader.loadPlugin(testPlugin("kvtestplugin")));
    QString error;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already loaded"));
    QVERIFY(!loader.loadPlugin(testPlugin("kvtestplugin"), &error));
    // Still the one pane of the first load, so the refusal came before the plug-in could register
    // anything again.
    QCOMPARE(app.mainWindow()->getPaneMgr()->panes().size(), 1);
}

void TestPluginLoader::loadsFolder()
{
    KvTestApp app;
    // A file that only looks like a library is refused like the others.
    QTemporaryDir folder;
    // Copies go into a folder of their own, so the counts below depend only on the files named
    // here. %1 takes the name: "kvtestplugin" becomes libkvtestplugin.so.
    for (const char* name : {"kvtestplugin", "kvtestplugin_noexports", "kvtestplugin_sdk5"})
        QVERIFY(
            QFile::copy(testPlugin(name), folder.filePath(QStringLiteral("lib%1.so").arg(name))));
    QFile fake(folder.filePath("libfake.so"));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    fake.close();
    // Does not have the name of a library, so it is passed over without an error.
    QFile text(folder.filePath("readme.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();

    KvPluginLoader loader(app.app());
    QStringList errors;
    // Three warnings are expected, one for each refused file, and each has to turn up for the test
    // to pass.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("libfake.so refused"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("libkvtestplugin_noexports.so refused"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("libkvtestplugin_sdk5.so refused"));
    // Five files: one loads, three are refused with an error each, and readme.txt counts as
    // neither. A refused library does not stop the rest of the folder from being tried.
    QCOMPARE(loader.loadFolder(folder.path(), &errors), 1);
    QCOMPARE(errors.size(), 3);
    QVERIFY(app.mainWindow()->getPaneMgr()->findPane("KvTestPane"));
}

QTEST_MAIN(TestPluginLoader)
#include "tst_pluginloader.moc"
