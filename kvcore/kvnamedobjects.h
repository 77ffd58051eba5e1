// Lookups over a manager's guarded list of objects (panes, actions): the
// ones still alive, and one found by its class name or, failing that, its
// object name.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

template <class T> QList<T*> kvLivingObjects(const QList<QPointer<T>>& objects)
{
    QList<T*> living;
    for (const QPointer<T>& object : objects)
        if (object)
            living.append(object);
    return living;
}

// The class name wins over an object name that happens to be the same.
template <class T> T* kvFindObjectByName(const QList<QPointer<T>>& objects, const QString& name)
{
    for (const QPointer<T>& object : objects)
        if (object && QLatin1String(object->metaObject()->className()) == name)
            return object;
    for (const QPointer<T>& object : objects)
        if (object && object->objectName() == name)
            return object;
    return nullptr;
}
