// KvFrameView: the frame buffer's picture, fitted to the room it has.
#pragma once

#include <QImage>
#include <QWidget>

class KvFrameView : public QWidget
{
    Q_OBJECT
public:
    explicit KvFrameView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
