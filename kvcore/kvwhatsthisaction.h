// KvWhatsThisAction: the host action that enters What's This mode.
// Object name "KvWhatsThisAction"; default shortcut Shift+F1.
#pragma once

#include "kvcore/kvaction.h"

class KvWhatsThisAction : public KvAction
{
    Q_OBJECT

public:
    explicit KvWhatsThisAction(QObject* parent = nullptr);

    QString getActionGroup() const override;
    QString getDefaultMenuPath() const override;
    QString getDefaultToolBar() const override;
    QKeySequence getDefaultAccel() const override;

public slots:
    void init() override;
    void executeAction() override;
};
