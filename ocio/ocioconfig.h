// KvOcioConfig: an OpenColorIO config, loaded once, that lists its displays
// and views and shows scene-linear pixels through one of them.
#pragma once

#include "base/floatimage.h"
#include "base/viewsettings.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class KvOcioConfig
{
public:
    // The config at `path`, checked, with a scene_linear role; null with
    // "cannot load the OpenColorIO config 'P': <the reason>" in *error
    // otherwise, the reason in OpenColorIO's words where it has them.
    static std::shared_ptr<const KvOcioConfig> load(const QString& path, QString* error);
    static QString environmentPath(); // $OCIO, empty when unset

    ~KvOcioConfig();
    KvOcioConfig(const KvOcioConfig&) = delete;
    KvOcioConfig& operator=(const KvOcioConfig&) = delete;

    QString path() const;
    QStringList displays() const;
    // Empty for a display the config does not have.
    QStringList views(const QString& display) const;
    QString defaultDisplay() const;
    QString defaultView(const QString& display) const;

    // Writes the display image of `pixels` into `target` (ARGB32, reused
    // when it already is one of that size): the exposure multiplies the
    // scene-linear values (the config's scene_linear role), the display and
    // view of `settings` map them, the display gamma and the rounding follow
    // as in KvViewTransform's linear view. A single channel or the luminance
    // goes through the view as a grey; alpha shows as KvViewTransform shows
    // it. Without a display and view in `settings` the built-in view is
    // used. The bytes do not depend on the thread count. Safe to call from
    // several threads at once. False with *error set for a display or view
    // the config does not have, or one OpenColorIO cannot build.
    bool apply(const KvFloatPixels& pixels, const KvViewSettings& settings, QImage& target,
               QString* error) const;

private:
    struct Impl;
    explicit KvOcioConfig(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};
