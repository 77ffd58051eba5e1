// kvhost: the host application. Makes the application object and its main
// window, loads the plug-ins of a folder and shows the window.
#include "host/imagesaveoptionsdialog.h"
#include "host/kvhosttheme.h"
#include "host/kvpluginloader.h"
#include "host/quitonsignal.h"
#include "host/startupjobs.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvstyle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    KvStartupJobs::prepareEnvironment(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvhost"));
    QApplication::setApplicationVersion(QStringLiteral(KV_HOST_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Host application that loads plug-ins."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption pluginDir(QStringLiteral("plugin-dir"),
                                       QStringLiteral("Load the plug-ins in <dir> (default: %1).")
                                           .arg(QStringLiteral(KV_DEFAULT_PLUGIN_DIR)),
                                       QStringLiteral("dir"),
                                       QStringLiteral(KV_DEFAULT_PLUGIN_DIR));
    const QCommandLineOption settingsFile(QStringLiteral("settings"),
                                          QStringLiteral("Keep settings in the INI file <file>."),
                                          QStringLiteral("file"));
    parser.addOption(pluginDir);
    parser.addOption(settingsFile);
    KvStartupJobs::addOptions(parser);
    parser.process(application);

    KvApp app(KvStartupJobs::settingsFile(parser, settingsFile));
    // From here on SIGTERM and SIGINT end the event loop cleanly.
    kvQuitOnSignal(&app);
    kvInstallHostTheme(app.getStyle());
    KvPluginLoader loader(&app);
    QStringList refused;
    loader.loadFolder(parser.value(pluginDir), &refused);
    KvStartupJobs jobs(&app);
    if (!jobs.start(parser))
        return 2;

    KvImageSaveOptionsDialog::addToMenu(app.getInterface(), app.getImageMgr());
    app.getInterface()->restoreLayout();
    // The warnings went to the terminal; someone who started the host from a
    // desktop sees the reasons here.
    if (!refused.isEmpty())
        app.getInterface()->statusBar()->showMessage(refused.join(QStringLiteral("  ")));
    app.getInterface()->show();
    return application.exec();
}
