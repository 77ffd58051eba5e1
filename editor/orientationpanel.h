// KvOrientationPanel: the Orientation page: one flip and one rotation step
// for the active layer, each a column of radio buttons.
#pragma once

#include "editing/layersettings.h"

#include <QWidget>

class QButtonGroup;

class KvOrientationPanel : public QWidget
{
    Q_OBJECT
public:
    explicit KvOrientationPanel(QWidget* parent);

    // Checks the buttons of these settings without reporting a click.
    void showSettings(const KvOrientationSettings& settings);

    QButtonGroup* flipGroup() const { return m_flipGroup; }
    QButtonGroup* rotateGroup() const { return m_rotateGroup; }

signals:
    void flipChosen(int flipDir);
    void rotationChosen(int rotStep);

private:
    QButtonGroup* m_flipGroup = nullptr;
    QButtonGroup* m_rotateGroup = nullptr;
};
