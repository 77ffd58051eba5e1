// KvPlugin: plug-in definition.
#include "kvcore/kvplugin.h"

// Holds a plug-in's descriptive data and its list of class factories, which the host reads to
// create objects.
KvPlugin::KvPlugin(const QString& name, const QString& author, const QString& description,
                   quint16 majorNumber, quint16 minorNumber, quint16 revision, quint16 build)
    : m_name(name), m_author(author), m_description(description),
      m_version(majorNumber, minorNumber, revision, build)
{
}

KvPlugin::~KvPlugin() = default;

void KvPlugin::addClassFactory(KvClassFactory* factory)
{
    // Null and repeated factories are skipped, so each is listed once.
    if (factory && !m_factories.contains(factory))
        m_factories.append(factory);
}
