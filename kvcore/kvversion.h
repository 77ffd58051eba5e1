// KvVersion: a four-part version number (major, minor, revision, build).
// A plain value type: plug-ins return it by value from a C-linkage function.
#pragma once

#include <QString>
#include <QtGlobal>

class KvVersion
{
public:
    KvVersion() = default;
    KvVersion(quint16 majorNumber, quint16 minorNumber, quint16 revision, quint16 build)
        : m_major(majorNumber), m_minor(minorNumber), m_revision(revision), m_build(build)
    {
    }

    // Not named major()/minor(): those are macros in some C libraries.
    quint16 majorVersion() const { return m_major; }
    quint16 minorVersion() const { return m_minor; }
    quint16 revision() const { return m_revision; }
    quint16 build() const { return m_build; }

    QString toString() const
    {
        return QStringLiteral("%1.%2.%3.%4").arg(m_major).arg(m_minor).arg(m_revision).arg(m_build);
    }

    bool operator==(const KvVersion& o) const
    {
        return m_major == o.m_major && m_minor == o.m_minor && m_revision == o.m_revision
            && m_build == o.m_build;
    }
    bool operator!=(const KvVersion& o) const { return !(*this == o); }

private:
    quint16 m_major = 0;
    quint16 m_minor = 0;
    quint16 m_revision = 0;
    quint16 m_build = 0;
};
