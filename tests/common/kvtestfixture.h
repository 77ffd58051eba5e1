// KvTestApp: a live kvApp for one test, inside the test's QApplication
// (QTEST_MAIN), with its settings file and its temporary folder in a
// temporary directory of its own, so no test touches the user's settings or
// folders. Make one per test function (or per test class) and let it go out
// of scope; it destroys the KvApp and resets the test hooks.
//
//     void MyTest::savesPreferences()
//     {
//         KvTestApp app;
//         app.answerImageDialog(app.filePath("out.png"));   // file dialogs
//         app.setModifiers(Qt::ControlModifier);             // "Ctrl held"
//         ... kvApp->getInterface(), KvAppSettings("Group") ...
//         QCOMPARE(app.settings().value("Group/Key").toInt(), 3);
//     }
#pragma once

#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"

#include <QDir>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class KvTestApp
{
public:
    KvTestApp()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("tmp"));
        m_app = std::make_unique<KvApp>(settingsPath(), m_dir.filePath(QStringLiteral("tmp")));
    }

    ~KvTestApp()
    {
        m_app.reset();
        KvApp::setModifierKeyOverride(std::nullopt);
        while (KvApp::busyCursorDepth() > 0)
            KvApp::clearBusyCursor();
    }

    KvTestApp(const KvTestApp&) = delete;
    KvTestApp& operator=(const KvTestApp&) = delete;

    KvApp* app() const { return m_app.get(); }
    KvMainWindow* mainWindow() const { return m_app->getInterface(); }

    // The private folder of this test; files made here vanish with it.
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    // A reader of the settings file, to check what was written.
    std::unique_ptr<QSettings> settings() const
    {
        return std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat);
    }

    // Every image dialog from now on is accepted with `file` (an empty
    // string means "cancelled").
    void answerImageDialog(const QString& file)
    {
        mainWindow()->setImageDialogHandler([file](bool, QString& chosen, const QString&) {
            chosen = file;
            return !file.isEmpty();
        });
    }
    // Every overwrite question from now on is answered with `replace`.
    void answerOverwrite(bool replace)
    {
        mainWindow()->setOverwriteHandler([replace](const QString&) { return replace; });
    }
    // KvApp::modifierKeyState() reports `mods` until the fixture ends.
    void setModifiers(Qt::KeyboardModifiers mods) { KvApp::setModifierKeyOverride(mods); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KvApp> m_app;
};
