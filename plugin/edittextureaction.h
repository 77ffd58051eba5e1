// KvEditTextureAction: the host action that opens a new Render Editor.
#pragma once

#include "kvcore/kvaction.h"

class KvEditTextureAction : public KvAction
{
    Q_OBJECT
public:
    KvEditTextureAction();

    QString getActionGroup() const override;
    QString getDefaultMenuPath() const override;
    QString getDefaultToolBar() const override;

public slots:
    // The texts and the icon are all set at construction; nothing to add.
    void init() override;
    // Opens a further editor with no album entry: modeless with Ctrl held,
    // modal without. The host main window owns it.
    void executeAction() override;
};
