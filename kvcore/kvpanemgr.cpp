// KvPaneMgr: docks panes in the main window and finds them by class name.
#include "kvcore/kvpanemgr.h"

#include "kvcore/kvactionmenu.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvclassfactory.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvnamedobjects.h"
#include "kvcore/kvpane.h"
#include "kvcore/kvpanesettings.h"

#include <QDockWidget>

#include <memory>

namespace {

// Built from the class name alone, never the object name, so two panes of one class read and write
// the same group.
QString settingsGroup(const KvPane* pane)
{
    return QStringLiteral("KvPane_") + QString::fromLatin1(pane->metaObject()->className());
}

} // namespace

KvPaneMgr::KvPaneMgr(KvMainWindow* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("KvPaneMgr"));
}

KvPane* KvPaneMgr::createPane(KvClassFactory* factory)
{
    // A factory that yields no pane leaves null here; addPane ignores null, so it passes through
    // to the caller.
    KvPane* pane = factory ? factory->createInstanceAs<KvPane>() : nullptr;
    addPane(pane);
    return pane;
}

void KvPaneMgr::addPane(KvPane* pane)
{
    // A second add of the same pane would wrap it in another dock and connect everything twice.
    if (!pane || m_panes.contains(pane))
        return;
    // QMainWindow tells docks apart by object name when it saves and restores its layout, so each
    // dock needs one: a pane without an object name lends its class name plus "Dock".
    const QString name = pane->objectName().isEmpty()
        ? QString::fromLatin1(pane->metaObject()->className())
        : pane->objectName();
    auto* dock = new QDockWidget(pane->getLabel(), m_mainWindow);
    dock->setObjectName(name + QStringLiteral("Dock"));
    // setWidget makes the dock the pane's parent, which is the link dockOf follows back.
    dock->setWidget(pane);
    m_mainWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
    // Listed before paneAdded goes out, because a listener such as KvPaneAction calls findPane
    // from its handler.
    m_panes.append(pane);

    KvPaneSettings settings;
    const KvAppSettings stored(settingsGroup(pane));
    for (const QString& key : stored.keys())
        settings.setValue(key, stored.getValue(key));
    pane->restoreSettings(settings);

    // The dock can outlive its pane, so the handlers below hold a guarded pointer and do nothing
    // once the pane is gone.
    QPointer<KvPane> guarded(pane);
    // Right-click on the dock (or on a part of the pane that has no menu of
    // its own) opens the pane's options menu.
    dock->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dock, &QWidget::customContextMenuRequested, this,
            [this, guarded, dock](const QPoint& pos) {
                if (guarded)
                    showOptionsMenu(guarded, dock->mapToGlobal(pos));
            });
    // The signal's own flag is ignored: Qt also sends false when the dock is merely tabbed behind
    // another, while isPaneVisible still counts such a dock as shown.
    connect(dock, &QDockWidget::visibilityChanged, this, [this, guarded](bool) {
        if (guarded)
            emit paneVisibilityChanged(
                guarded, isPaneVisible(QString::fromLatin1(guarded->metaObject()->className())));
    });
    emit paneAdded(pane);
}

KvPane* KvPaneMgr::findPane(const QString& className) const
{
    return kvFindObjectByName(m_panes, className);
}

QList<KvPane*> KvPaneMgr::panes() const
{
    return kvLivingObjects(m_panes);
}

QDockWidget* KvPaneMgr::dockOf(const KvPane* pane) const
{
    return pane ? qobject_cast<QDockWidget*>(pane->parentWidget()) : nullptr;
}

bool KvPaneMgr::showPane(const QString& className, bool visible)
{
    KvPane* pane = findPane(className);
    QDockWidget* dock = dockOf(pane);
    if (!dock)
        return false;
    dock->setVisible(visible);
    // A dock tabbed behind others is not hidden, so setVisible alone would leave it covered.
    if (visible)
        dock->raise();
    return true;
}

bool KvPaneMgr::isPaneVisible(const QString& className) const
{
    QDockWidget* dock = dockOf(findPane(className));
    // isHidden, not isVisible: a dock of a window not yet shown counts as shown.
    return dock && !dock->isHidden();
}

void KvPaneMgr::saveAllSettings() const
{
    for (KvPane* pane : panes()) {
        KvPaneSettings settings;
        pane->saveSettings(settings);
        KvAppSettings stored(settingsGroup(pane));
        for (auto it = settings.values().cbegin(); it != settings.values().cend(); ++it)
            stored.setValue(it.key(), it.value());
    }
}

void KvPaneMgr::showOptionsMenu(KvPane* pane, const QPoint& globalPos)
{
    // The menu's parent is the main window, which would otherwise keep each opened menu until it
    // closes; the pointer frees it on return.
    std::unique_ptr<KvActionMenu> menu(createOptionsMenu(pane, m_mainWindow));
    if (!menu->isEmpty())
        menu->exec(globalPos);
}

KvActionMenu* KvPaneMgr::createOptionsMenu(KvPane* pane, QWidget* parent) const
{
    auto* menu = new KvActionMenu(pane ? pane->getLabel() : QString(), parent);
    if (pane)
        pane->buildOptionsMenu(menu);
    return menu;
}
