// KvDisplayMapping: scene-linear pixels to display bytes as the display
// settings say (the album's float entries are shown this way): through the
// OpenColorIO config's display and view when the settings name one, else
// through the built-in view. kvSharedOcioConfig is the one loader of the
// configs the host's preference or $OCIO name, for the frame buffer, the
// editor and kvedit too.
#pragma once

#include "base/floatimage.h"
#include "base/viewsettings.h"

#include <QImage>
#include <QString>

#include <memory>

class KvOcioConfig;
class KvViewTransform;

// The config a preference names, else $OCIO's; loaded once for each path
// and file time, and shared. Null when neither names one (`error` then
// empty) or when it cannot be loaded (`error` says why).
std::shared_ptr<const KvOcioConfig> kvSharedOcioConfig(const QString& preferencePath,
                                                       QString* error = nullptr);

class KvDisplayMapping
{
public:
    // `ocioConfigPath` as kvSharedOcioConfig takes it. A config that cannot
    // be loaded leaves the built-in views, and problem() names it.
    explicit KvDisplayMapping(const KvViewSettings& settings = KvViewSettings(),
                              const QString& ocioConfigPath = QString());
    ~KvDisplayMapping();

    const KvViewSettings& settings() const { return m_settings; }
    const std::shared_ptr<const KvOcioConfig>& config() const { return m_config; }
    // Why the config named could not be loaded; empty when it was, or when
    // none was named.
    QString problem() const { return m_problem; }

    // As KvViewTransform::apply; false with `error` set when the settings'
    // display or view cannot be shown (then nothing is written).
    bool apply(const KvFloatPixels& pixels, QImage& target, QString* error = nullptr) const;
    // A new image; null when it cannot be made.
    QImage applied(const KvFloatPixels& pixels, QString* error = nullptr) const;

private:
    KvViewSettings m_settings;
    std::shared_ptr<const KvOcioConfig> m_config;
    std::shared_ptr<const KvViewTransform> m_builtIn;
    QString m_problem;
};
