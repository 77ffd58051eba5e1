// Menu look-ups shared by the album pane's and the editor strip's tests.
#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

// Texts of a menu's entries, separators as "-", submenus followed by their
// entries in brackets.
inline QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            texts << QStringLiteral("-");
        else if (action->menu())
            texts << action->text() + QStringLiteral(" [")
                    + menuTexts(action->menu()).join(QStringLiteral(", ")) + QStringLiteral("]");
        else
            texts << action->text();
    }
    return texts;
}

// The entry with `text` in the menu or any of its submenus, or null.
inline QAction* findMenuAction(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* found = findMenuAction(action->menu(), text))
                return found;
    }
    return nullptr;
}
