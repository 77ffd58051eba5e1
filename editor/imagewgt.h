// The display widget of the Results and Compare views: paints its image only.
#pragma once

#include <QImage>
#include <QLabel>

class QPaintEvent;

class KvImageWgt : public QLabel
{
    Q_OBJECT
public:
    KvImageWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags = Qt::WindowFlags());

    void setImage(const QImage& image);
    const QImage& image() const { return displayImage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage displayImage;
};
