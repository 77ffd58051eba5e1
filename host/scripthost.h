// KvScriptHost: what the host offers the scripts that --script runs, as the
// global object "host", beside the classes the plug-ins registered. Also
// runs a script file in the host's script engine.
#pragma once

#include <QObject>
#include <QString>

class KvRenderCommands;
class QScriptEngine;

class KvScriptHost : public QObject
{
    Q_OBJECT
public:
    explicit KvScriptHost(KvRenderCommands* commands, QObject* parent = nullptr);

    // Sets "host" on the engine's global object.
    void install(QScriptEngine* engine);

    // Evaluates the file; false with "file:line: message" in `error` when it
    // cannot be read or throws.
    static bool runFile(QScriptEngine* engine, const QString& path, QString* error);

public slots:
    // The pane of that class name, or null.
    QObject* findPane(const QString& className) const;
    // The action of that class or object name: a plug-in's, or one of the
    // host's own ("KvHostRenderAction", ...); null when there is none.
    QObject* findAction(const QString& name) const;
    // Renders `count` test scenes, announced one by one.
    void render(int count);
    // Announces an image file as a finished render; false, with the reason
    // on the warning channel, when it is not an image that can be read.
    bool announce(const QString& path);
    // Ends the host with this exit status.
    void quit(int status);

private:
    KvRenderCommands* m_commands;
};
