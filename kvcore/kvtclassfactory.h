// KvTClassFactory<T>: a factory whose registerClass makes T known to a
// script engine: T* converts to and from script values, and a constructor
// named after the class is set on the engine's global object.
#pragma once

#include "kvcore/kvtcustomclassfactory.h"

#include <QMetaType>
#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptValue>

// Connects a QObject class T to a script engine in both directions. registerClass installs
// toScript and fromScript as the conversions for T* and construct as the script constructor, with
// the factory's own address as its data, so the factory must outlive the engine's use of that
// constructor. Converted objects stay under Qt ownership, while constructed ones follow
// getOwnership().
template <class T> class KvTClassFactory : public KvTCustomClassFactory<T>
{
public:
    using KvTCustomClassFactory<T>::KvTCustomClassFactory;

    void registerClass(QScriptEngine* engine) override
    {
        KvClassFactory::registerClass(engine);
        if (!engine)
            return;
        qRegisterMetaType<T*>();
        qScriptRegisterMetaType<T*>(engine, &toScript, &fromScript);
        QScriptValue constructor = engine->newFunction(&construct, static_cast<void*>(this));
        QScriptValue cls = engine->newQMetaObject(this->metaObject(), constructor);
        engine->globalObject().setProperty(this->className(), cls, QScriptValue::KeepExistingFlags);
    }

private:
    static QScriptValue toScript(QScriptEngine* engine, T* const& object)
    {
        // Each call makes a new wrapper, so the enums have to be registered on it again.
        QScriptValue value = engine->newQObject(object, QScriptEngine::QtOwnership);
        KvClassFactory::registerEnumsOnClass(engine, &T::staticMetaObject, value);
        return value;
    }

    static void fromScript(const QScriptValue& value, T*& object)
    {
        QObject* wrapped = value.toQObject();
        // A value that wraps no QObject, or one of an unrelated class, gives null.
        object = wrapped ? static_cast<T*>(T::staticMetaObject.cast(wrapped)) : nullptr;
    }

    static QScriptValue construct(QScriptContext* context, QScriptEngine* engine, void* data)
    {
        // The cast must name the exact type whose pointer registerClass stored as void*.
        auto* factory = static_cast<KvTClassFactory<T>*>(data);
        if (!factory)
            return QScriptValue();
        QObject* object = factory->createInstance(context);
        QScriptValue value = engine->newQObject(object, factory->getOwnership());
        KvClassFactory::registerEnumsOnClass(engine, factory->metaObject(), value);
        return value;
    }
};
