// Scroll view with drag-to-pan; the mouse is followed on the viewport, which
// also receives the presses the display widget leaves unhandled.
#include "editor/layerresultview.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

KvLayerResultView::KvLayerResultView(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QScrollArea(parent)
{
    setObjectName(name);
    if (flags != Qt::WindowFlags())
        setWindowFlags(flags);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewport()->setCursor(Qt::PointingHandCursor);
    setCursor(Qt::PointingHandCursor);
}

int KvLayerResultView::contentsX() const
{
    return horizontalScrollBar()->value();
}

int KvLayerResultView::contentsY() const
{
    return verticalScrollBar()->value();
}

int KvLayerResultView::visibleWidth() const
{
    return viewport()->width();
}

int KvLayerResultView::visibleHeight() const
{
    return viewport()->height();
}

void KvLayerResultView::resizeContents(int width, int height)
{
    if (QWidget* contents = widget())
        contents->resize(width, height);
}

void KvLayerResultView::scrollBy(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void KvLayerResultView::center(int x, int y)
{
    horizontalScrollBar()->setValue(x - visibleWidth() / 2);
    verticalScrollBar()->setValue(y - visibleHeight() / 2);
}

bool KvLayerResultView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        contentsMousePressEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        contentsMouseReleaseEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        contentsMouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QScrollArea::viewportEvent(event);
    }
}

void KvLayerResultView::contentsMousePressEvent(QMouseEvent* event)
{
    lastGlobalX = event->globalX();
    lastGlobalY = event->globalY();
    dragging = true;
}

void KvLayerResultView::contentsMouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
    lastGlobalX = 0;
    lastGlobalY = 0;
}

void KvLayerResultView::contentsMouseMoveEvent(QMouseEvent* event)
{
    if (!dragging)
        return;
    scrollBy(lastGlobalX - event->globalX(), lastGlobalY - event->globalY());
    lastGlobalX = event->globalX();
    lastGlobalY = event->globalY();
}
