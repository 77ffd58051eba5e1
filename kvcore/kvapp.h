// KvApp: the host's application object. Owns the main window, the render and
// image managers, the style and the script engine, and knows where the
// settings file and the temporary folder are. The global `kvApp` points at the
// live instance (or is null); make one after QApplication and destroy it
// before QApplication. Several may be made one after another in one process.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class KvDisplayView;
class KvImageEditor;
class KvImageMgr;
class KvMainView;
class KvMainWindow;
class KvRenderMgr;
class KvStyle;
class QScriptEngine;
class QWidget;

class KvApp : public QObject
{
    Q_OBJECT

public:
    // `settingsFile`: the INI file of KvAppSettings; empty means the user's
    // configuration folder. `tempBase`: the folder under which the private
    // temporary folder is made; empty means the system temporary folder.
    explicit KvApp(const QString& settingsFile = QString(), const QString& tempBase = QString(),
                   QObject* parent = nullptr);
    ~KvApp() override;

    KvMainWindow* getInterface() const;
    KvRenderMgr* getRenderMgr() const { return m_renderMgr; }
    KvImageMgr* getImageMgr() const { return m_imageMgr; }
    // How scene-linear images are shown across the host.
    KvDisplayView* getDisplayView() const { return m_displayView; }
    // The host's main view, for plug-ins; null when the host has none. The
    // view registers itself and clears this before it goes.
    KvMainView* getMainView() const { return m_mainView; }
    void setMainView(KvMainView* view) { m_mainView = view; }
    // The plug-in that edits images, for the host; null when none is loaded.
    // It registers itself and clears this before it goes.
    KvImageEditor* getImageEditor() const { return m_imageEditor; }
    void setImageEditor(KvImageEditor* editor) { m_imageEditor = editor; }
    KvStyle* getStyle() const;
    QScriptEngine* getScriptEngine() const { return m_scriptEngine; }

    // A per-user folder only its owner can open (mode 0700), made on first
    // use. A folder at the usual place that is not the user's own, is a
    // symbolic link or lets others in is never used: a fresh private folder
    // is made beside it instead (or, when the base folder is unusable, in
    // the system temporary folder). Empty only when no folder could be made.
    QString getTempPath() const;
    // Why getTempPath() gave an empty path ("no private temporary folder can
    // be made under /x: Permission denied"); empty while it gives a folder.
    QString getTempPathProblem() const { return m_tempProblem; }
    QString getSettingsPath() const { return m_settingsPath; }

    // The active modal window, else the main window.
    QWidget* getDialogParent() const;

    // The keyboard modifiers held now, or the override when one is set.
    static Qt::KeyboardModifiers modifierKeyState();
    // For tests only: make modifierKeyState() report `mods` (std::nullopt
    // returns to the real keyboard).
    static void setModifierKeyOverride(std::optional<Qt::KeyboardModifiers> mods);

    // Busy cursor as a stack: each set pushes a wait cursor, each clear pops
    // one. A clear without a set is ignored.
    static void setBusyCursor();
    static void clearBusyCursor();
    static int busyCursorDepth();

    static QString defaultSettingsPath();

private:
    QString makePrivateTempFolder(const QString& base) const;

    QString m_settingsPath;
    QString m_tempBase;
    mutable QString m_tempPath;
    mutable QString m_tempProblem;
    KvRenderMgr* m_renderMgr = nullptr;
    KvImageMgr* m_imageMgr = nullptr;
    KvDisplayView* m_displayView = nullptr;
    KvMainView* m_mainView = nullptr;
    KvImageEditor* m_imageEditor = nullptr;
    QScriptEngine* m_scriptEngine = nullptr;
    QPointer<KvStyle> m_style;
    std::unique_ptr<KvMainWindow> m_mainWindow;
};

// The live application object, or null.
extern KvApp* kvApp;
