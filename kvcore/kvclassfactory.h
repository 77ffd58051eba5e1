// KvClassFactory: makes objects of one class for the host, and exposes the
// class to the host's script engine. Plug-ins derive their factories from
// KvTClassFactory<T>.
#pragma once

#include "kvcore/kvguid.h"

#include <QObject>
#include <QString>

class QMetaObject;
class QScriptContext;
class QScriptEngine;
class QScriptValue;

class KvClassFactory
{
public:
    KvClassFactory(const QMetaObject* metaObject, const KvGuid& classId);
    virtual ~KvClassFactory();

    KvClassFactory(const KvClassFactory&) = delete;
    KvClassFactory& operator=(const KvClassFactory&) = delete;

    // Creation on behalf of a script; the base ignores the context and
    // returns createInstance().
    virtual QObject* createInstance(QScriptContext* context);
    // A new object of the class, made with its default constructor and
    // without parent; the caller owns it.
    virtual QObject* createInstance() = 0;
    // The second creation entry; forwards to createInstance().
    virtual QObject* createObject();
    // Makes the class known to `engine`; the base only remembers that it
    // was registered there.
    virtual void registerClass(QScriptEngine* engine);

    // createInstance() as a T; null, with the object deleted, when the
    // factory makes something else.
    template <class T> T* createInstanceAs()
    {
        QObject* object = createInstance();
        T* typed = qobject_cast<T*>(object);
        if (!typed)
            delete object;
        return typed;
    }

    const QMetaObject* metaObject() const { return m_metaObject; }
    QString className() const;
    const KvGuid& classId() const { return m_classId; }
    QScriptEngine* registeredEngine() const { return m_engine; }

    // Adds every enumerator of `metaObject` (and of its bases) to `value` as
    // a read-only property holding the enumerator's number.
    static void registerEnumsOnClass(QScriptEngine* engine, const QMetaObject* metaObject,
                                     QScriptValue& value);

private:
    const QMetaObject* m_metaObject;
    KvGuid m_classId;
    QScriptEngine* m_engine = nullptr;
};
