// KvActionMenu: menu of host actions.
#include "kvcore/kvactionmenu.h"

#include "kvcore/kvaction.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"

// Puts host actions into a menu by looking them up through kvApp, its main window and that
// window's action manager. When a link in that chain is null, the menu stays unchanged.
KvActionMenu::KvActionMenu(const QString& title, QWidget* parent) : QMenu(title, parent) { }

bool KvActionMenu::insertAction(const QString& actionClassName, int index)
{
    KvMainWindow* window = kvApp ? kvApp->getInterface() : nullptr;
    KvActionMgr* actions = window ? window->getActionMgr() : nullptr;
    KvAction* action = actions ? actions->findAction(actionClassName) : nullptr;
    if (!action)
        return false;
    const QList<QAction*> current = QMenu::actions();
    // With three entries, index 1 inserts before the second, while 3 or -1 appends.
    if (index < 0 || index >= current.size())
        addAction(action);
    else
        QWidget::insertAction(current.at(index), action);
    return true;
}
