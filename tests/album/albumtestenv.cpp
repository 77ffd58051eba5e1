/*
 * Prepares image files, settings and panes for the album tests on the fixture's host, and answers
 * a modal dialog that would otherwise block the test. The tests store a setting before makePane,
 * so that the new pane starts with it. answerIntDialog likewise comes before the call that opens
 * the dialog, since its work waits in the event queue until the dialog runs its own loop.
 */
#include "albumtestenv.h"

#include "album/intsliderdlg.h"
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvintslider.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpanemgr.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

QString AlbumTestEnv::albumFolder() const
{
    return kvApp->getTempPath() + QStringLiteral("/RenderAlbumTmp");
}

QStringList AlbumTestEnv::albumFiles() const
{
    return QDir(albumFolder()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

QString AlbumTestEnv::writeImage(const QString& name, int w, int h, QRgb colour) const
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    const QString file = path(name);
    image.save(file);
    return file;
}

void AlbumTestEnv::storeSetting(const QString& key, int value) const
{
    KvAppSettings(QStringLiteral("KvRenderAlbum")).setIntValue(key, value);
}

int AlbumTestEnv::storedSetting(const QString& key) const
{
    // The default of -12345 lets a test tell a setting that was never stored from a stored 0.
    return KvAppSettings(QStringLiteral("KvRenderAlbum")).getIntValue(key, -12345);
}

KvRendAlbumPane* AlbumTestEnv::makePane() const
{
    auto* pane = new KvRendAlbumPane;
    kvApp->getInterface()->getPaneMgr()->addPane(pane);
    return pane;
}

QStringList entryNames(const KvRendAlbumPane* pane)
{
    QStringList names;
    for (int i = 0; i < pane->getImageCount(); ++i)
        names << pane->getImageItem(i)->getName();
    return names;
}

void answerIntDialog(IntDialogSeen* seen, int value, bool accept)
{
    QTimer::singleShot(0, [seen, value, accept] {
        // If no such dialog is modal when the timer fires, nothing is answered and `seen` keeps
        // shown == false.
        auto* dialog = qobject_cast<KvIntSliderDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        KvIntSlider* slider = dialog->getSlider();
        if (seen) {
            seen->shown = true;
            seen->title = dialog->windowTitle();
            seen->label = slider->getLabel();
            seen->min = slider->getMin();
            seen->max = slider->getMax();
            seen->start = slider->getValue();
            seen->whatsThis = slider->whatsThis();
            seen->barRoom = slider->width() - slider->minimumSizeHint().width();
        }
        // The slider moves after its state was recorded, so `start` holds the opening value.
        slider->setValue(value);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}
