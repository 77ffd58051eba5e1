// The editor's scroll view; everything but its class name is the image view's.
#include "editor/layerresultview.h"

KvLayerResultView::KvLayerResultView(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : KvImageView(parent, name, flags)
{
}
