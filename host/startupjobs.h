// KvStartupJobs: what kvhost does around the plug-ins once they are loaded:
// the Render menu, and the command-line jobs --render N, --script FILE and
// --demo DIR.
#pragma once

#include <QCommandLineOption>
#include <QObject>
#include <QString>

class KvApp;
class KvDemoRun;
class KvRenderCommands;
class KvScriptHost;
class QCommandLineParser;

class KvStartupJobs : public QObject
{
    Q_OBJECT
public:
    // Before the QApplication is made: without a display, a demo (and
    // --help or --version) runs on the offscreen platform.
    static void prepareEnvironment(int argc, char** argv);
    // Adds --render, --script, --demo and --renders-dir.
    static void addOptions(QCommandLineParser& parser);
    // The settings file to use: --demo keeps its own in its folder, so that
    // the user's preferences neither change it nor are changed by it.
    static QString settingsFile(const QCommandLineParser& parser,
                                const QCommandLineOption& settingsOption);

    explicit KvStartupJobs(KvApp* app, QObject* parent = nullptr);
    ~KvStartupJobs() override;

    // Installs the Render menu and the script host and schedules the jobs
    // the options ask for. False (with the reason on standard error) for a
    // bad option value.
    bool start(const QCommandLineParser& parser);

    KvRenderCommands* renderCommands() const { return m_commands; }

private:
    void runScript();

    KvApp* m_app;
    KvRenderCommands* m_commands = nullptr;
    KvScriptHost* m_scriptHost = nullptr;
    KvDemoRun* m_demo = nullptr;
    QString m_scriptPath;
};
