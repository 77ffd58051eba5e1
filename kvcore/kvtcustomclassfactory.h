// KvTCustomClassFactory<T>: a factory that makes T with its default
// constructor and holds the script ownership of the objects it hands to
// scripts (Qt ownership unless told otherwise).
#pragma once

#include "kvcore/kvclassfactory.h"

#include <QScriptEngine>

template <class T> class KvTCustomClassFactory : public KvClassFactory
{
public:
    KvTCustomClassFactory(const QMetaObject* metaObject, const KvGuid& classId,
                          QScriptEngine::ValueOwnership ownership = QScriptEngine::QtOwnership)
        : KvClassFactory(metaObject, classId), m_ownership(ownership)
    {
    }

    using KvClassFactory::createInstance;
    QObject* createInstance() override { return new T(); }

    QScriptEngine::ValueOwnership getOwnership() const { return m_ownership; }

protected:
    QScriptEngine::ValueOwnership m_ownership;
};
