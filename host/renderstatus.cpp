// KvRenderStatus: progress, times, queue and cancel buttons in a row.
#include "host/renderstatus.h"

#include "base/durationtext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Builds one row of widgets for a running render and fills it from the figures its owner passes to
// showProgress(). The two buttons merely forward their clicks as signals, so the owner does the
// cancelling. The row starts hidden, each showProgress() makes it visible, and the owner hides it
// when the work ends.
KvRenderStatus::KvRenderStatus(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvRenderStatus"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("KvRenderProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setMaximumWidth(160);
    row->addWidget(m_bar);

    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("KvRenderTimeLabel"));
    row->addWidget(m_time);

    m_queue = new QLabel(this);
    m_queue->setObjectName(QStringLiteral("KvRenderQueueLabel"));
    row->addWidget(m_queue);

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("KvRenderCancelButton"));
    m_cancel->setToolTip(tr("Stop this render; the queued ones go on"));
    connect(m_cancel, &QPushButton::clicked, this, &KvRenderStatus::cancelClicked);
    row->addWidget(m_cancel);

    m_cancelAll = new QPushButton(tr("Cancel All"), this);
    m_cancelAll->setObjectName(QStringLiteral("KvRenderCancelAllButton"));
    m_cancelAll->setToolTip(tr("Stop this render and drop the queued ones"));
    connect(m_cancelAll, &QPushButton::clicked, this, &KvRenderStatus::cancelAllClicked);
    row->addWidget(m_cancelAll);

    hide();
}

// Assumes the rest goes at the pace so far: 25 percent in 10000 ms gives 10000 * 75 / 25 = 30000
// ms. Zero percent is refused before the division, and anything above 100 gives 0.
qint64 KvRenderStatus::timeLeft(int percent, qint64 elapsedMsec)
{
    if (percent <= 0 || elapsedMsec <= 0)
        return -1;
    return elapsedMsec * (100 - qMin(percent, 100)) / percent;
}

void KvRenderStatus::showProgress(int percent, qint64 elapsedMsec, int queued)
{
    m_bar->setValue(qBound(0, percent, 100));
    const qint64 left = timeLeft(percent, elapsedMsec);
    m_time->setText(
        left < 0 ? tr("%1 so far").arg(kvDurationText(elapsedMsec))
                 : tr("%1 so far, %2 left").arg(kvDurationText(elapsedMsec), kvDurationText(left)));
    m_queue->setText(queued > 0 ? tr("%n more queued", nullptr, queued) : QString());
    m_queue->setVisible(queued > 0);
    // With nothing waiting, Cancel All would do the same as Cancel, so it is hidden.
    m_cancelAll->setVisible(queued > 0);
    show();
}

QString KvRenderStatus::timeText() const
{
    return m_time->text();
}

QString KvRenderStatus::queueText() const
{
    // isVisibleTo() ignores whether this widget itself is on screen, so the text can be read even
    // while the window is not shown.
    return m_queue->isVisibleTo(this) ? m_queue->text() : QString();
}
