// The album's three preference actions for the pane's options menu: each runs
// one preference dialog of the album pane and then announces the change.
#pragma once

#include "kvcore/kvaction.h"

class KvRendAlbumPrefsIconSizeAction : public KvAction
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit KvRendAlbumPrefsIconSizeAction(QObject* parent = nullptr);
    QString getActionGroup() const override;
    void executeAction() override;
};

class KvRendAlbumPrefsRendCntAction : public KvAction
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit KvRendAlbumPrefsRendCntAction(QObject* parent = nullptr);
    QString getActionGroup() const override;
    void executeAction() override;
};

class KvRendAlbumPrefsRendSizeAction : public KvAction
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit KvRendAlbumPrefsRendSizeAction(QObject* parent = nullptr);
    QString getActionGroup() const override;
    void executeAction() override;
};
