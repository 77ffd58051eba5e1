// The display widget of an image view: paints its image only, then an
// optional overlay (a marker drawn over the picture, never into it).
#pragma once

#include <QImage>
#include <QLabel>

#include <functional>

class QPainter;
class QPaintEvent;

class KvImageWgt : public QLabel
{
    Q_OBJECT
public:
    KvImageWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags = Qt::WindowFlags());

    void setImage(const QImage& image);
    const QImage& image() const { return displayImage; }

    // Painted over the image in widget coordinates after each repaint;
    // an empty function paints nothing.
    using Overlay = std::function<void(QPainter&)>;
    void setOverlay(Overlay overlay);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage displayImage;
    Overlay overlay;
};
