// A thumbnail label that album thumbnails and image files can be dropped on.
#pragma once

#include <QLabel>

class QDragEnterEvent;
class QDropEvent;

class KvImageLabel : public QLabel
{
    Q_OBJECT
public:
    KvImageLabel(const QString& text, QWidget* parent, const QString& name,
                 Qt::WindowFlags flags = Qt::WindowFlags());

signals:
    // The widget the drag started in; null for a drag from another program.
    void iconDropped(QWidget* dropSource);
    // Local files dropped from outside (a file manager, the desktop), in
    // drop order; `notLocal` names the links that are no local files.
    void filesDropped(const QStringList& paths, const QStringList& notLocal);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
