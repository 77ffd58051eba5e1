// KvActionMgr: the host's actions, found by name and filed in the main
// window's menus (by getDefaultMenuPath) and tool bars (by getDefaultToolBar).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class KvAction;
class KvClassFactory;
class KvMainWindow;
class QAction;
class QMenu;
class QToolBar;

class KvActionMgr : public QObject
{
    Q_OBJECT

public:
    explicit KvActionMgr(KvMainWindow* mainWindow);

    // Creates an action through `factory` and adds it; null (and nothing
    // kept) when the factory makes something other than an action.
    KvAction* createAction(KvClassFactory* factory);
    // Takes ownership of `action`, runs its init(), gives it its default
    // shortcut when it has none, and files it in its menu and tool bar.
    void addAction(KvAction* action);

    // The action whose class name or object name is `name`, or null.
    KvAction* findAction(const QString& name) const;
    QList<KvAction*> actions() const;

    // The menu at `path` ("&Render", or "&Window/&Panes" for a sub-menu),
    // made when `create` is set; matching ignores '&'.
    QMenu* findMenu(const QString& path, bool create = false);
    QToolBar* findToolBar(const QString& name, bool create = false);

private:
    KvMainWindow* m_mainWindow;
    QList<QPointer<KvAction>> m_actions;
};
