// The scrolling view of the Results and Compare pages. Its widget is the
// display widget, so the contents size is that widget's size; dragging with
// any mouse button pans.
#pragma once

#include <QScrollArea>

class QMouseEvent;

class KvLayerResultView : public QScrollArea
{
    Q_OBJECT
public:
    KvLayerResultView(QWidget* parent, const QString& name,
                      Qt::WindowFlags flags = Qt::WindowFlags());

    // Scroll position of the contents, in contents coordinates.
    int contentsX() const;
    int contentsY() const;
    int visibleWidth() const;
    int visibleHeight() const;
    void resizeContents(int width, int height);
    void scrollBy(int dx, int dy);
    // Scrolls so that contents point (x, y) is in the middle, as far as the
    // contents allow.
    void center(int x, int y);

protected:
    bool viewportEvent(QEvent* event) override;
    void contentsMousePressEvent(QMouseEvent* event);
    void contentsMouseReleaseEvent(QMouseEvent* event);
    void contentsMouseMoveEvent(QMouseEvent* event);

private:
    int lastGlobalX = 0;
    int lastGlobalY = 0;
    bool dragging = false;
};
