// KvPaneMgr: the host's panes. Each pane is docked in the main window and
// found by its class name.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class KvActionMenu;
class KvClassFactory;
class KvMainWindow;
class KvPane;
class QDockWidget;

class KvPaneMgr : public QObject
{
    Q_OBJECT

public:
    explicit KvPaneMgr(KvMainWindow* mainWindow);

    // Creates a pane through `factory` and docks it; null (and nothing kept)
    // when the factory makes something other than a pane.
    KvPane* createPane(KvClassFactory* factory);
    // Docks `pane` in the main window, which takes ownership of it.
    void addPane(KvPane* pane);

    // The pane whose class name (or, failing that, object name) is
    // `className`, or null.
    KvPane* findPane(const QString& className) const;
    QList<KvPane*> panes() const;

    QDockWidget* dockOf(const KvPane* pane) const;
    // Shows or hides the pane's dock; false when there is no such pane.
    bool showPane(const QString& className, bool visible);
    bool isPaneVisible(const QString& className) const;

    // Each pane's saveSettings, kept in the settings file under the group
    // "KvPane_<class name>"; addPane hands them back through restoreSettings.
    void saveAllSettings() const;

    // A menu filled by the pane's buildOptionsMenu; the caller owns it.
    KvActionMenu* createOptionsMenu(KvPane* pane, QWidget* parent) const;

signals:
    void paneAdded(KvPane* pane);
    // The pane's dock was shown or hidden.
    void paneVisibilityChanged(KvPane* pane, bool visible);

private:
    void showOptionsMenu(KvPane* pane, const QPoint& globalPos);

    KvMainWindow* m_mainWindow;
    QList<QPointer<KvPane>> m_panes;
};
