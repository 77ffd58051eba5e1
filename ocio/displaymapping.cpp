// KvDisplayMapping: the one choice between OpenColorIO and the built-in views.
#include "ocio/displaymapping.h"

#include "imaging/viewtransform.h"
#include "ocio/ocioconfig.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Shows pixels through an OpenColorIO config or the built-in transform, and keeps the last config
// loaded for the whole process. The constructor chooses once: it sets either m_config or
// m_builtIn, and apply() relies on one of them being there. Configs are handed out as shared
// pointers, so a new cache entry leaves those in use alive.
struct CachedConfig
{
    QString path;
    QDateTime modified;
    qint64 size = -1;
    std::shared_ptr<const KvOcioConfig> config;
    QString error;
};

QMutex cacheMutex;
CachedConfig cached;

} // namespace

std::shared_ptr<const KvOcioConfig> kvSharedOcioConfig(const QString& preferencePath,
                                                       QString* error)
{
    const QString path = preferencePath.isEmpty() ? KvOcioConfig::environmentPath()
                                                  : preferencePath;
    if (error)
        error->clear();
    if (path.isEmpty())
        return nullptr;
    const QFileInfo file(path);
    // Held through the load as well, so threads asking for the same config wait for one load.
    QMutexLocker lock(&cacheMutex);
    // A config edited on the disk is read again.
    if (cached.path != path || cached.modified != file.lastModified()
        || cached.size != file.size()) {
        CachedConfig fresh;
        fresh.path = path;
        fresh.modified = file.lastModified();
        fresh.size = file.size();
        // A failure is stored too, as a null config with its error, so a broken file is not read
        // again until its path, time or size changes.
        fresh.config = KvOcioConfig::load(path, &fresh.error);
        cached = std::move(fresh);
    }
    if (error)
        *error = cached.error;
    return cached.config;
}

// Not make_shared: its type tag would be a unique symbol in the plug-in.
KvDisplayMapping::KvDisplayMapping(const KvViewSettings& settings, const QString& ocioConfigPath)
    : m_settings(settings.clamped())
{
    if (m_settings.usesOcio())
        m_config = kvSharedOcioConfig(ocioConfigPath, &m_problem);
    // Also reached when OpenColorIO is asked for but no path is named; problem() is then empty.
    if (!m_config)
        m_builtIn.reset(new KvViewTransform(m_settings));
}

KvDisplayMapping::~KvDisplayMapping() = default;

bool KvDisplayMapping::apply(const KvFloatPixels& pixels, QImage& target, QString* error) const
{
    if (m_config)
        return m_config->apply(pixels, m_settings, target, error);
    if (m_builtIn->apply(pixels, target))
        return true;
    if (error)
        *error = QStringLiteral("not enough memory for a %1 x %2 display image")
                     .arg(pixels.width)
                     .arg(pixels.height);
    return false;
}

QImage KvDisplayMapping::applied(const KvFloatPixels& pixels, QString* error) const
{
    QImage target;
    if (!apply(pixels, target, error))
        return QImage();
    return target;
}
