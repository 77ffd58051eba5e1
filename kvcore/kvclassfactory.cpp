// KvClassFactory: base of the class factories.
#include "kvcore/kvclassfactory.h"

#include <QMetaEnum>
#include <QMetaObject>
#include <QScriptEngine>
#include <QScriptValue>

// Holds the meta-object and class id of one class and funnels the creation calls into the pure
// virtual createInstance(), so a derived factory need only implement that one. The meta-object and
// the engine are kept as plain pointers, not owned.
KvClassFactory::KvClassFactory(const QMetaObject* metaObject, const KvGuid& classId)
    : m_metaObject(metaObject), m_classId(classId)
{
}

KvClassFactory::~KvClassFactory() = default;

QObject* KvClassFactory::createInstance(QScriptContext*)
{
    return createInstance();
}

QObject* KvClassFactory::createObject()
{
    return createInstance();
}

void KvClassFactory::registerClass(QScriptEngine* engine)
{
    m_engine = engine;
}

QString KvClassFactory::className() const
{
    return m_metaObject ? QString::fromLatin1(m_metaObject->className()) : QString();
}

void KvClassFactory::registerEnumsOnClass(QScriptEngine*, const QMetaObject* metaObject,
                                          QScriptValue& value)
{
    if (!metaObject || !value.isObject())
        return;
    // Counting from 0 instead of enumeratorOffset() takes in the enums inherited from base
    // classes. Enumerators land directly on the object, without their enum's name.
    for (int e = 0; e < metaObject->enumeratorCount(); ++e) {
        const QMetaEnum meta = metaObject->enumerator(e);
        for (int k = 0; k < meta.keyCount(); ++k)
            value.setProperty(QString::fromLatin1(meta.key(k)), QScriptValue(meta.value(k)),
                              QScriptValue::ReadOnly | QScriptValue::Undeletable);
    }
}
