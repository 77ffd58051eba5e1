// KvSplitMarker: the line an image view draws across its picture at an image
// column (Horizontal) or row (Vertical), with a name on each side of it, and
// where that line lies on the picture as shown.
//
// `shown` is the size of the picture on screen and `image` the size of the
// image it was scaled from; points are in the picture's own (contents)
// coordinates.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QPainter;

class KvSplitMarker
{
public:
    void set(Qt::Orientation orientation, int position, const QString& before,
             const QString& after);
    void clear() { m_shown = false; }
    bool isShown() const { return m_shown; }

    // How far a point lies from the line along the picture, or -1 off the
    // picture or without a marker.
    int distance(const QPoint& at, const QSize& shown, const QSize& image) const;
    // A press this near the line grabs it.
    bool grabs(const QPoint& at, const QSize& shown, const QSize& image) const;
    // The share (0.0 to 1.0) of the picture before a point, across the line;
    // -1 for an empty picture.
    float shareAt(const QPoint& at, const QSize& shown) const;
    // The cursor over a point: a split cursor where a press would grab.
    Qt::CursorShape cursorAt(const QPoint& at, const QSize& shown, const QSize& image) const;

    // The line and its names; `seen` is the part of the picture in view,
    // where the names stay.
    void paint(QPainter& painter, const QSize& shown, const QSize& image, const QRect& seen) const;

private:
    bool across() const { return m_orientation == Qt::Horizontal; }
    // The line's column or row on the picture shown.
    int line(const QSize& shown, const QSize& image) const;

    bool m_shown = false;
    Qt::Orientation m_orientation = Qt::Horizontal;
    int m_position = 0;
    QString m_before;
    QString m_after;
};
