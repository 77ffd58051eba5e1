// KvApp: application object, private temporary folder and busy cursor.
#include "kvcore/kvapp.h"

#include "fileio/fileerrortext.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvrendermgr.h"
#include "kvcore/kvstyle.h"

#include <QApplication>
#include <QDir>
#include <QScriptEngine>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// Builds the host's long-lived objects in a fixed order, publishes itself through this global, and
// takes them down again with the main window first. The temporary folder is found lazily: each
// request checks the remembered folder again before falling back to the usual name and then to a
// random one. The busy cursor depth and the modifier override belong to the process, not to an
// instance, so they outlive any one application object.
KvApp* kvApp = nullptr;

namespace {

int busyDepth = 0;
std::optional<Qt::KeyboardModifiers> modifierOverride;

// True when `path` is a real directory (not a link), owned by this user and
// closed to everyone else.
bool isPrivateFolder(const QString& path)
{
    // lstat() does not follow links, so a symbolic link is judged as a link and fails S_ISDIR even
    // when it points at a private folder.
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // The mask 077 covers the group and other bits: mode 0700 leaves 0 and passes, 0750 leaves 050
    // and fails.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool pathExists(const QString& path)
{
    struct stat info;
    // A dangling link counts as existing, since the name is taken all the same.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

KvApp::KvApp(const QString& settingsFile, const QString& tempBase, QObject* parent)
    : QObject(parent),
      m_settingsPath(settingsFile.isEmpty() ? defaultSettingsPath() : settingsFile),
      m_tempBase(tempBase.isEmpty() ? QDir::tempPath() : tempBase)
{
    if (kvApp)
        qWarning("KvApp: a second application object replaces the first");
    // Set before the members are built, so their constructors already find kvApp; getters for
    // objects not made yet still return null.
    kvApp = this;

    m_renderMgr = new KvRenderMgr(this);
    m_imageMgr = new KvImageMgr(this);
    m_displayView = new KvDisplayView(this);
    m_scriptEngine = new QScriptEngine(this);

    auto* style = new KvStyle;
    // Held in a QPointer because QApplication deletes the style when another replaces it;
    // getStyle() then gives null.
    m_style = style;
    QApplication::setStyle(style); // the application owns its style

    m_mainWindow = std::make_unique<KvMainWindow>();
}

KvApp::~KvApp()
{
    // Panes and actions go first: they may still reach kvApp while dying.
    m_mainWindow.reset();
    // Deleted by hand while this object is still whole; the managers, being children, go later in
    // the QObject destructor.
    delete m_scriptEngine;
    m_scriptEngine = nullptr;
    // If a newer instance has taken over the global, it stays in place.
    if (kvApp == this)
        kvApp = nullptr;
}

KvMainWindow* KvApp::getInterface() const
{
    return m_mainWindow.get();
}

KvStyle* KvApp::getStyle() const
{
    return m_style.data();
}

QString KvApp::defaultSettingsPath()
{
    // The generic location has no application part, so the kvhost folder is added below. Nothing
    // is created here.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/kvhost/kvhost.ini");
}

QString KvApp::getTempPath() const
{
    // Checked on each call, as the folder may have been removed or its mode changed since.
    if (!m_tempPath.isEmpty() && isPrivateFolder(m_tempPath))
        return m_tempPath;

    // The user id keeps users apart in a shared base, for example /tmp/kvhost-1000.
    const QString usual = m_tempBase + QStringLiteral("/kvhost-") + QString::number(::geteuid());
    if (!pathExists(usual)) {
        QDir().mkpath(m_tempBase);
        ::mkdir(QFile::encodeName(usual).constData(), 0700);
    }
    // Checked after making it too: someone may have raced us to the name.
    if (isPrivateFolder(usual)) {
        m_tempPath = usual;
        m_tempProblem.clear();
        return m_tempPath;
    }
    if (pathExists(usual))
        qWarning("KvApp: %s is not a private folder of this user; using a fresh one",
                 qUtf8Printable(usual));
    // A failure leaves the path empty, so the next call starts over from the usual name.
    m_tempPath = makePrivateTempFolder(m_tempBase);
    if (m_tempPath.isEmpty() && m_tempBase != QDir::tempPath())
        m_tempPath = makePrivateTempFolder(QDir::tempPath());
    return m_tempPath;
}

QString KvApp::makePrivateTempFolder(const QString& base) const
{
    // mkdtemp() replaces the six X's in this buffer with a unique suffix and makes the folder with
    // mode 0700, so the buffer must be writable and holds the real name afterwards.
    QByteArray pattern = QFile::encodeName(base + QStringLiteral("/kvhost-")
                                           + QString::number(::geteuid())
                                           + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        m_tempProblem = QStringLiteral("no private temporary folder could be made under %1: %2")
                            .arg(base, kvFileErrorText(errno));
        qWarning("KvApp: %s", qUtf8Printable(m_tempProblem));
        return QString();
    }
    m_tempProblem.clear();
    return QFile::decodeName(pattern);
}

QWidget* KvApp::getDialogParent() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_mainWindow.get();
}

Qt::KeyboardModifiers KvApp::modifierKeyState()
{
    if (modifierOverride)
        return *modifierOverride;
    // Asks the window system for the present state, where keyboardModifiers() would give that of
    // the last event received.
    return QGuiApplication::queryKeyboardModifiers();
}

void KvApp::setModifierKeyOverride(std::optional<Qt::KeyboardModifiers> mods)
{
    modifierOverride = mods;
}

void KvApp::setBusyCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Counted even without a GUI application, so that sets and clears still pair up.
    ++busyDepth;
}

void KvApp::clearBusyCursor()
{
    if (busyDepth == 0) {
        qWarning("KvApp::clearBusyCursor() without setBusyCursor()");
        // Returning here keeps the depth from going negative and leaves alone an override cursor
        // pushed by other code.
        return;
    }
    --busyDepth;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

int KvApp::busyCursorDepth()
{
    return busyDepth;
}
