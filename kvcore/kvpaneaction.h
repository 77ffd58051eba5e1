// KvPaneAction: a checkable action that shows and hides one pane, named by
// the pane's class name; its check mark follows the pane's visibility.
#pragma once

#include "kvcore/kvaction.h"

class KvPane;

class KvPaneAction : public KvAction
{
    Q_OBJECT

public:
    QString getActionGroup() const override;
    QString getDefaultMenuPath() const override;
    QString getPaneClassName() const { return m_paneClassName; }

public slots:
    // Becomes checkable, takes the pane's label as its text and follows the
    // pane's visibility.
    void init() override;
    void toggleAction(bool on) override;

protected:
    explicit KvPaneAction(const QString& paneClassName, QObject* parent = nullptr);

private:
    KvPane* findPane() const;

    QString m_paneClassName;
    bool m_following = false;
    bool m_waiting = false;
};
