// KvRenderSizeDialog: asks for the width and height of a test scene render.
#pragma once

#include <QDialog>
#include <QSize>

class QSpinBox;

class KvRenderSizeDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;
    static constexpr int kMaxSide = 10000;

    explicit KvRenderSizeDialog(QWidget* parent = nullptr,
                                const QSize& start = {kDefaultWidth, kDefaultHeight});

    QSize renderSize() const;

private:
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
};
