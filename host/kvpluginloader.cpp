// KvPluginLoader: QLibrary loading, version check and object creation.
#include "host/kvpluginloader.h"

#include "kvcore/kvaction.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvclassfactory.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpane.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvplugin.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

using SdkVersionFunction = KvVersion (*)();
using PluginDefinitionFunction = KvPlugin* (*)();

} // namespace

KvPluginLoader::KvPluginLoader(KvApp* app, QObject* parent) : QObject(parent), m_app(app) { }

KvPluginLoader::~KvPluginLoader() = default;

// The common way out for a plug-in that is turned down. It takes over `library`, which may be null
// when nothing was opened yet, and returns false so that callers can return its result directly.
bool KvPluginLoader::refuse(QLibrary* library, const QString& reason, QString* error)
{
    qWarning("%s", qUtf8Printable(reason));
    if (error)
        *error = reason;
    if (library) {
        library->unload(); // nothing was made from it yet
        delete library;
    }
    return false;
}

// Goes from the cheapest check to the most committing step: path, duplicate, load, exports,
// version, definition. Up to the definition check a failure unloads the library again; after it
// the plug-in stays, whatever instantiate() manages to create.
bool KvPluginLoader::loadPlugin(const QString& path, QString* error)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    const QString name = info.fileName();
    if (canonical.isEmpty())
        return refuse(nullptr, tr("Plug-in %1 refused: no such file").arg(path), error);
    // Canonical paths are compared, so a second link to a loaded library is caught as well.
    for (const LoadedPlugin& loaded : m_plugins)
        if (loaded.path == canonical)
            return refuse(nullptr, tr("Plug-in %1 refused: it is already loaded").arg(name), error);

    auto* library = new QLibrary(canonical);
    // The error string is read while the arguments are built, before refuse() deletes the library
    // object.
    if (!library->load())
        return refuse(library, tr("Plug-in %1 refused: %2").arg(name, library->errorString()),
                      error);

    auto sdkVersion = reinterpret_cast<SdkVersionFunction>(library->resolve("getSDKVersion"));
    auto definition = reinterpret_cast<PluginDefinitionFunction>(
        library->resolve("getPluginDefinition"));
    if (!sdkVersion || !definition) {
        return refuse(
            library,
            tr("Plug-in %1 refused: it does not export getSDKVersion() and getPluginDefinition()")
                .arg(name),
            error);
    }
    // The version is asked for before getPluginDefinition() is called, because a KvPlugin built
    // against another major version may not match the class this host was compiled with. Only the
    // major number is compared.
    const KvVersion version = sdkVersion();
    if (version.majorVersion() != sdkMajorVersion) {
        return refuse(library,
                      tr("Plug-in %1 refused: it was built for SDK %2, this host needs SDK %3.x")
                          .arg(name, version.toString())
                          .arg(sdkMajorVersion),
                      error);
    }
    KvPlugin* plugin = definition();
    if (!plugin)
        return refuse(library, tr("Plug-in %1 refused: it gave no plug-in definition").arg(name),
                      error);

    // The QLibrary object is dropped but the library stays loaded: objects
    // made from its code live on in the main window.
    delete library;

    LoadedPlugin loaded;
    loaded.path = canonical;
    loaded.sdkVersion = version;
    loaded.definition = plugin;
    // Has to come before the append: the list stores a copy, and instantiate() fills in `created`
    // on this local one.
    instantiate(loaded);
    m_plugins.append(loaded);
    return true;
}

// Makes one object per class factory, sorts them by type and hands them to the main window's
// managers. Without an application or main window it does nothing, so the plug-in is still listed
// as loaded, with `created` empty.
void KvPluginLoader::instantiate(LoadedPlugin& plugin)
{
    KvMainWindow* window = m_app ? m_app->getInterface() : nullptr;
    if (!window)
        return;
    QList<KvPane*> panes;
    QList<KvAction*> actions;
    for (KvClassFactory* factory : plugin.definition->getClassFactories()) {
        if (!factory)
            continue;
        // Registration comes before the type of the object is known, so a class that is neither
        // pane nor action is still registered with the script engine.
        factory->registerClass(m_app->getScriptEngine());
        QObject* object = factory->createInstance();
        // A null object fails both casts and ends in the warning branch, where deleting it does
        // nothing.
        if (auto* pane = qobject_cast<KvPane*>(object)) {
            panes.append(pane);
        } else if (auto* action = qobject_cast<KvAction*>(object)) {
            actions.append(action);
        } else {
            qWarning("Plug-in %s: class %s is neither a pane nor an action; not created",
                     qUtf8Printable(plugin.definition->getName()),
                     qUtf8Printable(factory->className()));
            delete object;
        }
    }
    // Panes first, so that pane actions find their pane in init().
    for (KvPane* pane : panes) {
        window->getPaneMgr()->addPane(pane);
        plugin.created.append(pane);
    }
    for (KvAction* action : actions) {
        window->getActionMgr()->addAction(action);
        plugin.created.append(action);
    }
}

// A refused library does not stop the others; its reason is collected and the loop goes on. Files
// that are not libraries by name are passed over without an error.
int KvPluginLoader::loadFolder(const QString& folder, QStringList* errors)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        const QString reason = tr("Plug-in folder %1 does not exist").arg(folder);
        qWarning("%s", qUtf8Printable(reason));
        if (errors)
            errors->append(reason);
        return 0;
    }
    int count = 0;
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    QStringList seen;
    for (const QFileInfo& file : files) {
        // Version links (libx.so.1 -> libx.so.1.0) name one library once.
        if (!QLibrary::isLibrary(file.fileName()) || seen.contains(file.canonicalFilePath()))
            continue;
        // Noted before loading, so a further link to the same file is skipped silently, even if
        // the library was refused, instead of adding an "already loaded" error.
        seen.append(file.canonicalFilePath());
        QString error;
        if (loadPlugin(file.filePath(), &error))
            ++count;
        else if (errors)
            errors->append(error);
    }
    return count;
}
