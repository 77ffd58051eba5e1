// KvActionMenu: a menu filled with host actions named by their class name.
#pragma once

#include <QMenu>
#include <QString>

class KvActionMenu : public QMenu
{
    Q_OBJECT

public:
    explicit KvActionMenu(const QString& title = QString(), QWidget* parent = nullptr);

    using QWidget::insertAction;
    // Puts the host action `actionClassName` at position `index`; -1 (or an
    // index past the end) appends. False when the host has no such action.
    bool insertAction(const QString& actionClassName, int index);
};
