// The editor's scroll view: the image view with the editor's probe line.
#include "editor/layerresultview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>

KvLayerResultView::KvLayerResultView(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : KvImageView(parent, name, flags)
{
}

void KvLayerResultView::showAt(const QImage& image, float zoom, float oldZoom, bool& fitRequest)
{
    setZoom(zoom);
    display(image, oldZoom, fitRequest);
    fitRequest = false;
}

void KvLayerResultView::watchProbe(QLabel* line, QObject* owner,
                                   std::function<QString(const QPoint&)> textAt)
{
    const QPointer<QObject> alive(owner);
    connect(this, &KvImageView::probeMoved, line, [line, alive, textAt](const QPoint& pixel) {
        if (alive)
            line->setText(textAt(pixel));
    });
    connect(this, &KvImageView::probeLeft, line, &QLabel::clear);
    connect(this, &KvImageView::probeCopyRequested, owner, [textAt](const QPoint& pixel) {
        QGuiApplication::clipboard()->setText(textAt(pixel));
    });
}
