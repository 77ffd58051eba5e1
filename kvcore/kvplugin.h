// KvPlugin: a plug-in's definition, which the plug-in returns from its
// exported getPluginDefinition(): name, author, description, version and
// the class factories through which the host creates the plug-in's objects.
#pragma once

#include "kvcore/kvversion.h"

#include <QList>
#include <QString>

class KvClassFactory;

class KvPlugin
{
public:
    KvPlugin(const QString& name, const QString& author, const QString& description,
             quint16 majorNumber, quint16 minorNumber, quint16 revision, quint16 build);
    virtual ~KvPlugin();

    KvPlugin(const KvPlugin&) = delete;
    KvPlugin& operator=(const KvPlugin&) = delete;

    void setAuthor(const QString& author) { m_author = author; }
    void setDescription(const QString& description) { m_description = description; }
    void setVersion(quint16 majorNumber, quint16 minorNumber, quint16 revision, quint16 build)
    {
        m_version = KvVersion(majorNumber, minorNumber, revision, build);
    }
    void setVersion(const KvVersion& version) { m_version = version; }
    // The definition keeps but does not own the factory.
    void addClassFactory(KvClassFactory* factory);

    QString getName() const { return m_name; }
    QString getAuthor() const { return m_author; }
    QString getDescription() const { return m_description; }
    KvVersion getVersion() const { return m_version; }
    // In the order they were added.
    QList<KvClassFactory*> getClassFactories() const { return m_factories; }

private:
    QString m_name;
    QString m_author;
    QString m_description;
    KvVersion m_version;
    QList<KvClassFactory*> m_factories;
};
