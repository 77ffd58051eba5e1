// KvAction: base of the host's actions. The host files an action by its
// group, menu path and tool bar, and calls executeAction() when it is
// triggered (toggleAction(bool) when a checkable action is toggled).
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QString>

class KvAction : public QAction
{
    Q_OBJECT

public:
    ~KvAction() override;

    virtual QString getActionGroup() const;
    // Menu path with '/' between levels; empty means no menu.
    virtual QString getDefaultMenuPath() const;
    // Tool bar name; empty means no tool bar.
    virtual QString getDefaultToolBar() const;
    virtual QKeySequence getDefaultAccel() const;

    QString getDescription() const { return m_description; }
    // The shortcut in use (empty when none).
    QKeySequence accel() const { return shortcut(); }

public slots:
    // Called once when the host adds the action: takes the style's icon for
    // the object name (the class name when it has none) and the help texts.
    virtual void init();
    // The application style changed: fetch the icon again.
    virtual void styleChange();
    // Status tip from the description.
    virtual void updateInlineHelp();
    virtual void executeAction();
    virtual void toggleAction(bool on);

protected:
    KvAction(const QString& text, const QString& description, QObject* parent = nullptr);

private:
    QString m_description;
};
