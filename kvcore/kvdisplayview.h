// KvDisplayView: how the host shows scene-linear images, everywhere at once.
// The frame buffer's controls set it; the album's thumbnails and anything
// else that draws a float image follow it through changed(). Kept in the
// settings group "DisplayView" and read back when the application starts.
#pragma once

#include "base/viewsettings.h"

#include <QObject>
#include <QString>

class KvDisplayView : public QObject
{
    Q_OBJECT
public:
    // Reads the stored settings (the defaults where there are none).
    explicit KvDisplayView(QObject* parent = nullptr);

    KvViewSettings settings() const { return m_settings; }
    // Clamps, stores and announces the settings when they differ.
    void setSettings(const KvViewSettings& settings);

    // The layer of a multi-layer file to show; empty is the default layer.
    QString layer() const { return m_layer; }
    void setLayer(const QString& layer);

    // The OpenColorIO config the host's preference names; empty leaves it
    // to $OCIO.
    QString ocioConfigPath() const { return m_ocioConfig; }
    void setOcioConfigPath(const QString& path);

signals:
    void changed();

private:
    void store() const;

    KvViewSettings m_settings;
    QString m_layer;
    QString m_ocioConfig;
};
