// KvActionMgr: files actions in menus and tool bars.
#include "kvcore/kvactionmgr.h"

#include "kvcore/kvaction.h"
#include "kvcore/kvclassfactory.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvnamedobjects.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Takes its text by value, so the caller's title keeps its '&'. "&File" and "File" both come out
// as "File", which is how menus and tool bars are matched.
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Entries without a sub-menu are skipped, so a plain action of the same title never matches; of
// several matching menus the first wins.
QMenu* findChildMenu(const QList<QAction*>& actions, const QString& title)
{
    for (QAction* action : actions)
        if (action->menu() && plain(action->text()) == plain(title))
            return action->menu();
    return nullptr;
}

} // namespace

KvActionMgr::KvActionMgr(KvMainWindow* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("KvActionMgr"));
}

KvAction* KvActionMgr::createAction(KvClassFactory* factory)
{
    KvAction* action = factory ? factory->createInstanceAs<KvAction>() : nullptr;
    // A null action is ignored by addAction(), so a factory that is null or makes something else
    // simply yields null here.
    addAction(action);
    return action;
}

void KvActionMgr::addAction(KvAction* action)
{
    if (!action || m_actions.contains(action))
        return;
    action->setParent(m_mainWindow);
    // The list holds QPointers, so an action destroyed elsewhere leaves a null entry, not a
    // dangling one.
    m_actions.append(action);
    action->init();
    // Tested after init(), so a shortcut set there or earlier wins over the default.
    if (action->shortcut().isEmpty() && !action->getDefaultAccel().isEmpty())
        action->setShortcut(action->getDefaultAccel());
    // Shortcuts work while the main window has focus, menu or not.
    m_mainWindow->addAction(action);

    const QString menuPath = action->getDefaultMenuPath();
    if (!menuPath.isEmpty())
        findMenu(menuPath, true)->addAction(action);
    const QString toolBar = action->getDefaultToolBar();
    if (!toolBar.isEmpty())
        findToolBar(toolBar, true)->addAction(action);
}

KvAction* KvActionMgr::findAction(const QString& name) const
{
    return kvFindObjectByName(m_actions, name);
}

QList<KvAction*> KvActionMgr::actions() const
{
    return kvLivingObjects(m_actions);
}

QMenu* KvActionMgr::findMenu(const QString& path, bool create)
{
    // Empty parts are dropped, so "/&Window//&Panes" walks the same two levels as
    // "&Window/&Panes".
    const QStringList titles = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (titles.isEmpty())
        return nullptr;
    QMenu* menu = findChildMenu(m_mainWindow->menuBar()->actions(), titles.first());
    if (!menu) {
        if (!create)
            return nullptr;
        // insertMenu() does not take ownership, so the menu bar is made the parent here.
        menu = new QMenu(titles.first(), m_mainWindow->menuBar());
        // File is the first menu and Help the last, as users expect.
        const QList<QAction*> bar = m_mainWindow->menuBar()->actions();
        // A null `before` makes insertMenu() append: the case for the first menu of an empty bar,
        // and for any other menu while there is no Help.
        QAction* before = nullptr;
        if (plain(titles.first()) == plain(tr("&File")))
            before = bar.value(0);
        else
            for (QAction* action : bar)
                if (action->menu() && plain(action->text()) == plain(tr("&Help")))
                    before = action;
        m_mainWindow->menuBar()->insertMenu(before, menu);
    }
    for (int i = 1; i < titles.size(); ++i) {
        QMenu* sub = findChildMenu(menu->actions(), titles.at(i));
        if (!sub) {
            if (!create)
                return nullptr;
            sub = menu->addMenu(titles.at(i));
        }
        menu = sub;
    }
    return menu;
}

QToolBar* KvActionMgr::findToolBar(const QString& name, bool create)
{
    for (QToolBar* bar :
         m_mainWindow->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (plain(bar->windowTitle()) == plain(name))
            return bar;
    if (!create)
        return nullptr;
    QToolBar* bar = m_mainWindow->addToolBar(name);
    // QMainWindow's saveState() and restoreState() recognise tool bars by object name; "&Render"
    // gives "RenderToolBar".
    bar->setObjectName(plain(name) + QStringLiteral("ToolBar"));
    return bar;
}
