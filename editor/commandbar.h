// KvCommandBar: the row under the editor's panels: Reset All Tabs, Reset
// Current Tab, the Look menu button, the zoom level and the zoom buttons.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class KvCommandBar : public QWidget
{
    Q_OBJECT
public:
    // buildLookButton makes the Look menu's button inside the bar it is given.
    KvCommandBar(QWidget* parent, const std::function<QWidget*(QWidget*)>& buildLookButton);

    QLabel* zoomLabel() const { return m_zoomLabel; }
    QPushButton* zoomOutButton() const { return m_zoomOut; }
    QPushButton* zoomInButton() const { return m_zoomIn; }
    QPushButton* zoomFitButton() const { return m_zoomFit; }

signals:
    void resetAllClicked();
    void resetTabClicked();
    void zoomOutClicked();
    void zoomInClicked();
    void zoomFitClicked();

private:
    QLabel* m_zoomLabel = nullptr;
    QPushButton* m_zoomOut = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomFit = nullptr;
};
