// KvPluginLoader: loads plug-in libraries into the host. A plug-in is a
// shared library that exports, with C linkage, getSDKVersion() (a KvVersion
// by value) and getPluginDefinition() (a KvPlugin*). Its SDK major version
// must be this host's. Every class factory of the definition is registered
// with the application's script engine and asked for one object: panes are
// docked through the pane manager, actions filed through the action manager.
// Libraries stay loaded for the life of the process, since the host owns
// objects made from their code.
#pragma once

#include "kvcore/kvsdkversion.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class KvApp;
class KvPlugin;
class QLibrary;

class KvPluginLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 sdkMajorVersion = KV_SDK_VERSION_MAJOR;

    struct LoadedPlugin
    {
        QString path;
        KvVersion sdkVersion;
        KvPlugin* definition = nullptr;
        QList<QObject*> created; // panes and actions made for it (owned by the main window)
    };

    explicit KvPluginLoader(KvApp* app, QObject* parent = nullptr);
    ~KvPluginLoader() override;

    // Loads one library; false with the reason in `error` (also sent to the
    // warning channel) when it is refused.
    bool loadPlugin(const QString& path, QString* error = nullptr);
    // Loads every library in `folder`, in name order; returns how many loaded.
    // The reasons for the refused ones are appended to `errors`.
    int loadFolder(const QString& folder, QStringList* errors = nullptr);

    const QList<LoadedPlugin>& plugins() const { return m_plugins; }

private:
    bool refuse(QLibrary* library, const QString& reason, QString* error);
    void instantiate(LoadedPlugin& plugin);

    KvApp* m_app;
    QList<LoadedPlugin> m_plugins;
};
