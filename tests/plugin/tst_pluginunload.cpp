// Loading and unloading the Render Album module: the definition and its
// factories are built at load in their order and destroyed at unload in the
// reverse one, and the library really leaves the process. A process of its
// own, since the host's loader keeps every plug-in loaded for good.
#include "kvcore/kvclassfactory.h"
#include "kvcore/kvplugin.h"
#include "kvcore/kvversion.h"

#include <QLibrary>
#include <QLoggingCategory>
#include <QtTest>

#include <dlfcn.h>

namespace {

QStringList traced;

void traceHandler(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && qstrcmp(context.category, "kv.plugin") == 0)
        traced << message;
}

const QStringList kClasses{"KvRendAlbumPane",
                           "KvRendAlbumAction",
                           "KvRendAlbumPrefsIconSizeAction",
                           "KvRendAlbumPrefsRendCntAction",
                           "KvRendAlbumPrefsRendSizeAction",
                           "KvEditTextureAction"};

QStringList expectedTrace(const char* verb, bool reversed)
{
    QStringList lines;
    for (const QString& name : kClasses)
        lines << QStringLiteral("class factory %1 %2").arg(name, QLatin1String(verb));
    if (reversed)
        std::reverse(lines.begin(), lines.end());
    return lines;
}

bool isMapped(const char* path)
{
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

class TestPluginUnload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void buildsInOrderAndDestroysInReverse();
};

void TestPluginUnload::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("kv.plugin.debug=true"));
    qInstallMessageHandler(traceHandler);
}

void TestPluginUnload::cleanupTestCase()
{
    qInstallMessageHandler(nullptr);
}

void TestPluginUnload::buildsInOrderAndDestroysInReverse()
{
    const char* path = KV_RENDERALBUM_MODULE;
    QVERIFY(!isMapped(path));
    // Twice: a second load after an unload builds a fresh definition.
    for (int round = 0; round < 2; ++round) {
        traced.clear();
        QLibrary library(QString::fromLocal8Bit(path));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        QCOMPARE(traced, expectedTrace("built", false));

        auto sdk = reinterpret_cast<KvVersion (*)()>(library.resolve("getSDKVersion"));
        auto definition = reinterpret_cast<KvPlugin* (*)()>(library.resolve("getPluginDefinition"));
        QVERIFY(sdk && definition);
        QCOMPARE(sdk(), KvVersion(4, 22, 0, 7));
        QStringList names;
        for (KvClassFactory* factory : definition()->getClassFactories())
            names << factory->className();
        QCOMPARE(names, kClasses);
        // Beside the two functions only the slider class is visible outside.
        QVERIFY(library.resolve("_ZN15KvREFloatSlider16staticMetaObjectE"));
        QVERIFY(!library.resolve("_ZN15KvRendAlbumPane7refreshEv"));

        traced.clear();
        QVERIFY(library.unload());
        QCOMPARE(traced, expectedTrace("destroyed", true));
        QVERIFY(!isMapped(path));
    }
}

QTEST_MAIN(TestPluginUnload)
#include "tst_pluginunload.moc"
