// Integer-id menu: each item's id is kept in its action's data.
#include "editor/idmenu.h"

#include <QAbstractButton>
#include <QAction>

namespace {
// Marks an action as an item with an id. Separators don't get this property, so a valid value is
// what tells an item from a separator, even when the item's id is 0.
const char* const kIdProperty = "kvMenuId";
}

KvIdMenu::KvIdMenu(QWidget* parent) : QMenu(parent)
{
    connect(this, &QMenu::triggered, this, &KvIdMenu::emitActivated);
}

QAction* KvIdMenu::insertItem(const QString& text, int id)
{
    QAction* action = addAction(text);
    action->setProperty(kIdProperty, id);
    return action;
}

QAction* KvIdMenu::insertSeparator()
{
    return addSeparator();
}

void KvIdMenu::insertChoices(KvChoiceTable table)
{
    for (const KvChoice& choice : table) {
        if (choice.separatorBefore)
            insertSeparator();
        insertItem(QString::fromLatin1(choice.menuText), choice.id);
    }
}

QAction* KvIdMenu::actionForId(int id) const
{
    const QList<QAction*> all = actions();
    for (QAction* action : all) {
        // Validity has to be tested before the number: a separator's missing property converts to
        // 0 and would pass for the item with id 0. With duplicate ids the first action in menu
        // order wins.
        const QVariant value = action->property(kIdProperty);
        if (value.isValid() && value.toInt() == id)
            return action;
    }
    return nullptr;
}

QString KvIdMenu::text(int id) const
{
    const QAction* action = actionForId(id);
    return action ? action->text() : QString();
}

QList<int> KvIdMenu::ids() const
{
    QList<int> result;
    const QList<QAction*> all = actions();
    for (const QAction* action : all) {
        const QVariant value = action->property(kIdProperty);
        if (value.isValid())
            result.append(value.toInt());
    }
    return result;
}

// Goes by the menu's parent, so the menu must be constructed with its button as parent.
// QPushButton::setMenu() does not reparent, and a menu attached by that call alone would give null
// here.
QAbstractButton* KvIdMenu::ownerButton(const KvIdMenu* menu)
{
    return menu ? qobject_cast<QAbstractButton*>(menu->parentWidget()) : nullptr;
}

void KvIdMenu::emitActivated(QAction* action)
{
    // Items of a submenu reach us through triggered() as well; only our own count.
    const QVariant value = action ? action->property(kIdProperty) : QVariant();
    if (value.isValid() && actions().contains(action))
        emit activated(value.toInt());
}
