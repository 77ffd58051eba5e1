// KvRenderStatus: the render's place in the status bar while one runs: a
// progress bar, the time so far and the time left, how many renders wait
// after it, and the buttons that cancel it or everything. Hidden when idle.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class KvRenderStatus : public QWidget
{
    Q_OBJECT
public:
    explicit KvRenderStatus(QWidget* parent = nullptr);

    // `percent` done after `elapsedMsec`; `queued` renders wait after this one.
    void showProgress(int percent, qint64 elapsedMsec, int queued);

    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* cancelAllButton() const { return m_cancelAll; }
    QString timeText() const;
    QString queueText() const;

    // The time still to go when `percent` took `elapsedMsec`; -1 while there
    // is too little to tell.
    static qint64 timeLeft(int percent, qint64 elapsedMsec);

signals:
    void cancelClicked();
    void cancelAllClicked();

private:
    QProgressBar* m_bar = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_queue = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_cancelAll = nullptr;
};
