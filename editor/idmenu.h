// A menu whose items carry integer ids: the editor's one helper for every
// menu that reports a choice by number (image, compare, type menus).
#pragma once

#include "base/choice.h"

#include <QList>
#include <QMenu>

class QAbstractButton;
class QAction;

class KvIdMenu : public QMenu
{
    Q_OBJECT
public:
    explicit KvIdMenu(QWidget* parent = nullptr);

    // Appends an item; the returned action belongs to the menu.
    QAction* insertItem(const QString& text, int id);
    QAction* insertSeparator();
    // Appends every entry of a choice table with its menu text and id.
    void insertChoices(KvChoiceTable table);

    // The first item carrying `id`, or null.
    QAction* actionForId(int id) const;
    // The item's text; empty when no item carries `id`.
    QString text(int id) const;
    // Ids of the items, in menu order (separators left out).
    QList<int> ids() const;
    // The button that carries `menu` (its parent); null for no menu or button.
    static QAbstractButton* ownerButton(const KvIdMenu* menu);

signals:
    void activated(int id);

private slots:
    void emitActivated(QAction* action);
};
