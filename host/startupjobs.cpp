// KvStartupJobs: command-line options and the jobs they start.
#include "host/startupjobs.h"

#include "host/demorun.h"
#include "host/rendercommands.h"
#include "host/rendersizedialog.h"
#include "host/scripthost.h"
#include "host/watchedfolders.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns command-line options into start-up work. prepareEnvironment() has to run before the
// application object exists, since it picks the platform through the environment; addOptions()
// must come before parsing, and start() takes the parsed result. start() builds the render
// commands and the script host, checks option values, then queues the jobs on zero timers so that
// they begin once the event loop runs. A demo excludes the other jobs; otherwise the script waits
// for the renders, if there are any. The option objects are function statics, so that registration
// and lookup use the same names.
const QCommandLineOption& renderOption()
{
    static const QCommandLineOption option(QStringLiteral("render"),
                                           QStringLiteral("Render <n> test scenes at start-up."),
                                           QStringLiteral("n"));
    return option;
}

const QCommandLineOption& scriptOption()
{
    static const QCommandLineOption option(
        QStringLiteral("script"),
        QStringLiteral("Run the script <file> after start-up (after the renders)."),
        QStringLiteral("file"));
    return option;
}

const QCommandLineOption& demoOption()
{
    static const QCommandLineOption option(
        QStringLiteral("demo"),
        QStringLiteral("Headless demo: render three scenes, edit them in the Render Editor, save "
                       "the result and "
                       "screenshots into <dir>, print each path and exit."),
        QStringLiteral("dir"));
    return option;
}

const QCommandLineOption& rendersDirOption()
{
    static const QCommandLineOption option(
        QStringLiteral("renders-dir"),
        QStringLiteral("Save test scene renders into <dir> (default: %1).")
            .arg(KvRenderCommands::defaultRendersFolder()),
        QStringLiteral("dir"));
    return option;
}

bool hasDisplay()
{
    // A variable that is set but empty counts as no display, hence the test of the first
    // character.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Handler that dropOffscreenNoise() passes other messages to; null until prepareEnvironment()
// installs the filter.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform says this of every window it sizes; to a user
// reading the demo's output it only looks like a fault.
void dropOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void KvStartupJobs::prepareEnvironment(int argc, char** argv)
{
    // The demo, and the options that only print, need no display.
    bool headless = false;
    // The raw arguments are searched by hand because this runs before the options are parsed.
    // Index 0 is the program name, and 7 is the length of "--demo=", so "--demo=out" matches while
    // "--demolish" does not.
    for (int i = 1; i < argc && !headless; ++i) {
        const char* arg = argv[i];
        headless = std::strcmp(arg, "--demo") == 0 || std::strncmp(arg, "--demo=", 7) == 0
            || std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0
            || std::strcmp(arg, "--help-all") == 0 || std::strcmp(arg, "--version") == 0
            || std::strcmp(arg, "-v") == 0;
    }
    // An explicit platform choice stands.
    if (headless && !hasDisplay() && !std::getenv("QT_QPA_PLATFORM")) {
        // Qt reads this variable while the application object is constructed, so setting it later
        // would have no effect.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        previousHandler = qInstallMessageHandler(dropOffscreenNoise);
    }
}

void KvStartupJobs::addOptions(QCommandLineParser& parser)
{
    parser.addOption(renderOption());
    parser.addOption(scriptOption());
    parser.addOption(demoOption());
    parser.addOption(rendersDirOption());
}

QString KvStartupJobs::settingsFile(const QCommandLineParser& parser,
                                    const QCommandLineOption& settingsOption)
{
    // An explicit settings option wins even in a demo; without a demo, value() gives that option's
    // default if it was not set.
    if (parser.isSet(settingsOption) || !parser.isSet(demoOption()))
        return parser.value(settingsOption);
    // A relative folder is resolved against the current directory: with --demo out in /tmp this
    // gives /tmp/out/kvhost-demo.ini.
    return QDir(parser.value(demoOption())).absoluteFilePath(QStringLiteral("kvhost-demo.ini"));
}

KvStartupJobs::KvStartupJobs(KvApp* app, QObject* parent) : QObject(parent), m_app(app) { }

KvStartupJobs::~KvStartupJobs() = default;

bool KvStartupJobs::start(const QCommandLineParser& parser)
{
    KvMainWindow* window = m_app ? m_app->getInterface() : nullptr;
    if (!window)
        return false;
    const bool demo = parser.isSet(demoOption());
    QString renders = parser.value(rendersDirOption());
    // An empty --renders-dir counts as not given. A demo then saves below its own folder, in
    // "renders".
    if (renders.isEmpty())
        renders = demo
            ? QDir(parser.value(demoOption())).absoluteFilePath(QStringLiteral("renders"))
            : KvRenderCommands::defaultRendersFolder();
    m_commands = new KvRenderCommands(window, renders);
    m_commands->addToMenu();
    // The demo keeps to its own folders.
    if (!demo)
        m_commands->watchedFolderList()->restore();
    m_scriptHost = new KvScriptHost(m_commands, this);
    m_scriptHost->install(m_app->getScriptEngine());

    int renderCount = 0;
    // Values are checked before any job is queued, so a bad one starts no job. toInt() rejects
    // "3x" and sets ok to false; 0 is accepted and queues no renders.
    if (parser.isSet(renderOption())) {
        bool ok = false;
        renderCount = parser.value(renderOption()).toInt(&ok);
        if (!ok || renderCount < 0) {
            std::fprintf(stderr, "kvhost: --render needs a whole number of scenes, not \"%s\"\n",
                         qPrintable(parser.value(renderOption())));
            return false;
        }
    }
    if (demo && parser.value(demoOption()).isEmpty()) {
        std::fprintf(stderr, "kvhost: --demo needs a folder\n");
        return false;
    }
    m_scriptPath = parser.value(scriptOption());

    if (demo) {
        m_commands->setInteractive(false);
        m_demo = new KvDemoRun(m_commands, parser.value(demoOption()), this);
        connect(m_demo, &KvDemoRun::finished, this,
                [](int status) { QCoreApplication::exit(status); });
        // Returning first lets the caller enter the event loop; an exit() issued before that loop
        // runs would have no effect.
        QTimer::singleShot(0, m_demo, &KvDemoRun::start);
        return true;
    }
    if (renderCount > 0) {
        // Connected before the renders are queued, so their completion cannot be missed.
        if (!m_scriptPath.isEmpty())
            connect(m_commands, &KvRenderCommands::rendersDone, this, &KvStartupJobs::runScript);
        // m_commands is the context object, so the call is dropped if it is destroyed before the
        // timer fires.
        QTimer::singleShot(0, m_commands, [this, renderCount] {
            m_commands->queueRenders(
                renderCount,
                {KvRenderSizeDialog::kDefaultWidth, KvRenderSizeDialog::kDefaultHeight});
        });
    } else if (!m_scriptPath.isEmpty()) {
        QTimer::singleShot(0, this, &KvStartupJobs::runScript);
    }
    return true;
}

void KvStartupJobs::runScript()
{
    // Once, after the start-up renders; later renders do not run it again.
    disconnect(m_commands, &KvRenderCommands::rendersDone, this, &KvStartupJobs::runScript);
    QString error;
    if (KvScriptHost::runFile(m_app->getScriptEngine(), m_scriptPath, &error))
        return;
    // A headless run has nobody to notice a script that went wrong: end it.
    std::fprintf(stderr, "kvhost: %s\n", qPrintable(error));
    QCoreApplication::exit(1);
}
