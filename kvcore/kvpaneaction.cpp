// KvPaneAction: shows and hides a pane through the pane manager.
#include "kvcore/kvpaneaction.h"

#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpane.h"
#include "kvcore/kvpanemgr.h"

#include <QSignalBlocker>

KvPaneAction::KvPaneAction(const QString& paneClassName, QObject* parent)
    : KvAction(paneClassName, QString(), parent), m_paneClassName(paneClassName)
{
    setCheckable(true);
}

QString KvPaneAction::getActionGroup() const
{
    return tr("Panes");
}

QString KvPaneAction::getDefaultMenuPath() const
{
    return tr("&Window");
}

KvPane* KvPaneAction::findPane() const
{
    KvMainWindow* window = kvApp ? kvApp->getInterface() : nullptr;
    KvPaneMgr* panes = window ? window->getPaneMgr() : nullptr;
    return panes ? panes->findPane(m_paneClassName) : nullptr;
}

void KvPaneAction::init()
{
    KvAction::init();
    setCheckable(true);
    // A menu draws the icon of a checkable entry in place of its check mark,
    // and the check mark is what says the pane is shown; tool bars keep it.
    setIconVisibleInMenu(false);
    KvPane* pane = findPane();
    if (!pane) {
        // The pane may come later (from another plug-in): take it up then.
        KvMainWindow* window = kvApp ? kvApp->getInterface() : nullptr;
        if (window && window->getPaneMgr() && !m_waiting) {
            m_waiting = true;
            connect(window->getPaneMgr(), &KvPaneMgr::paneAdded, this, [this] {
                if (!m_following && findPane())
                    init();
            });
        }
        return;
    }
    if (!pane->getLabel().isEmpty())
        setText(pane->getLabel());
    KvPaneMgr* panes = kvApp->getInterface()->getPaneMgr();
    {
        const QSignalBlocker blocker(this);
        setChecked(panes->isPaneVisible(m_paneClassName));
    }
    if (m_following)
        return;
    m_following = true;
    connect(panes, &KvPaneMgr::paneVisibilityChanged, this, [this](KvPane* changed, bool visible) {
        if (changed != findPane() || isChecked() == visible)
            return;
        const QSignalBlocker blocker(this);
        setChecked(visible);
    });
}

void KvPaneAction::toggleAction(bool on)
{
    KvMainWindow* window = kvApp ? kvApp->getInterface() : nullptr;
    KvPaneMgr* panes = window ? window->getPaneMgr() : nullptr;
    if (panes)
        panes->showPane(m_paneClassName, on);
}
