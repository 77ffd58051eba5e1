// KvScriptHost: the scripts' "host" object, and running a script file.
#include "host/scripthost.h"

#include "host/rendercommands.h"
#include "host/rendersizedialog.h"
#include "kvcore/kvaction.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpane.h"
#include "kvcore/kvpanemgr.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QScriptEngine>

// Exposes a small set of host functions to scripts and runs script files in a given engine.
// install() publishes this object as a global, after which scripts reach panes and actions through
// the application's main window, and start renders or announce images through m_commands. Lookups
// go through kvApp at call time, so they yield null while there is no application or main window.
// runFile() is static and uses none of this object's state.
KvScriptHost::KvScriptHost(KvRenderCommands* commands, QObject* parent)
    : QObject(parent), m_commands(commands)
{
    setObjectName(QStringLiteral("host"));
}

void KvScriptHost::install(QScriptEngine* engine)
{
    if (engine)
        engine->globalObject().setProperty(QStringLiteral("host"), engine->newQObject(this));
}

bool KvScriptHost::runFile(QScriptEngine* engine, const QString& path, QString* error)
{
    QFile file(path);
    if (!engine || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("%1: cannot be read").arg(path);
        return false;
    }
    const QString program = QString::fromUtf8(file.readAll());
    const QScriptValue result = engine->evaluate(program, path);
    if (!engine->hasUncaughtException())
        return true;
    // result holds the thrown value here, and the line number must be read before
    // clearExceptions() discards it.
    if (error)
        *error = QStringLiteral("%1:%2: %3")
                     .arg(path)
                     .arg(engine->uncaughtExceptionLineNumber())
                     .arg(result.toString());
    engine->clearExceptions();
    return false;
}

QObject* KvScriptHost::findPane(const QString& className) const
{
    KvMainWindow* window = kvApp ? kvApp->getInterface() : nullptr;
    return window && window->getPaneMgr() ? window->getPaneMgr()->findPane(className) : nullptr;
}

QObject* KvScriptHost::findAction(const QString& name) const
{
    KvMainWindow* window = kvApp ? kvApp->getInterface() : nullptr;
    // A null name would make findChild() below match any action, so empty names stop here.
    if (!window || name.isEmpty())
        return nullptr;
    // Plug-in actions are asked first and so win over a main window action of the same name.
    if (window->getActionMgr())
        if (KvAction* action = window->getActionMgr()->findAction(name))
            return action;
    // The host's own commands (Render, Quit, ...) are plain actions of the
    // main window, found by object name.
    return window->findChild<QAction*>(name);
}

void KvScriptHost::render(int count)
{
    if (m_commands)
        m_commands->queueRenders(
            count, {KvRenderSizeDialog::kDefaultWidth, KvRenderSizeDialog::kDefaultHeight});
}

bool KvScriptHost::announce(const QString& path)
{
    QString error;
    if (m_commands && m_commands->announceImageFile(path, &error))
        return true;
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return false;
}

void KvScriptHost::quit(int status)
{
    QCoreApplication::exit(status);
}
