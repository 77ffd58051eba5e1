// LoadedHost: the host with the built Render Album module loaded by the
// host's own loader, for one test function, and helpers to look into it.
#pragma once

#include "host/kvpluginloader.h"
#include "kvcore/kvaction.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvpane.h"
#include "kvcore/kvpanemgr.h"
#include "tests/common/kvtestfixture.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QListWidget>

// The host with the module loaded, for one test function.
class LoadedHost
{
public:
    LoadedHost()
    {
        QString error;
        m_loaded = m_loader.loadPlugin(QStringLiteral(KV_RENDERALBUM_MODULE), &error);
        if (!m_loaded)
            qWarning("%s", qPrintable(error));
    }
    ~LoadedHost()
    {
        // Editors are children of the main window, but close them first so
        // that none outlives its album pane.
        for (QWidget* editor : editors())
            delete editor;
    }

    bool loaded() const { return m_loaded; }
    KvTestApp& app() { return m_app; }
    KvPlugin* definition() const { return m_loader.plugins().value(0).definition; }
    KvVersion sdkVersion() const { return m_loader.plugins().value(0).sdkVersion; }
    KvPane* pane() const
    {
        return m_app.mainWindow()->getPaneMgr()->findPane(QStringLiteral("KvRendAlbumPane"));
    }
    KvAction* action(const char* name) const
    {
        return m_app.mainWindow()->getActionMgr()->findAction(QString::fromLatin1(name));
    }
    QListWidget* albumView() const
    {
        return pane() ? pane()->findChild<QListWidget*>(QStringLiteral("RenderAlbumIconView"))
                      : nullptr;
    }
    static QList<QDialog*> editors()
    {
        QList<QDialog*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("KvEditTextureDlg"))
                found << static_cast<QDialog*>(widget);
        return found;
    }

private:
    KvTestApp m_app;
    KvPluginLoader m_loader{m_app.app()};
    bool m_loaded = false;
};

inline QStringList itemTexts(const QListWidget* view)
{
    QStringList texts;
    for (int i = 0; view && i < view->count(); ++i)
        texts << view->item(i)->text();
    return texts;
}

// The album strip along the bottom of an editor.
inline QListWidget* editorStrip(QDialog* editor)
{
    auto* strip = editor->findChild<QWidget*>(QStringLiteral("KvAlbumWidget"));
    return strip ? strip->findChild<QListWidget*>() : nullptr;
}

inline QString writePng(const QString& path, const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path) ? path : QString();
}
