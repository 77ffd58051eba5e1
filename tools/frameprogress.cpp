// Progress lines and the terminal bar of a sequence run.
#include "tools/frameprogress.h"

#include <cmath>

namespace {

// Turns the outcome of each finished frame into text on a stream. The two free functions only
// build strings, while KvFrameProgress holds the running count and start time and does the
// writing. The constructor draws an empty bar on a terminal, frameDone() then advances the count
// by one per call, and finish() comes last because it closes the bar's open line.
constexpr int kBarWidth = 30;

QString duration(double seconds)
{
    // Adding 0.5 rounds to the nearest second before the split, so 3599.6 becomes 3600 and reads
    // 1:00:00, not 59:60.
    const qint64 s = qint64(seconds + 0.5);
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString frameProgressLine(int count, int total, int frame, const KvFrameOutcome& outcome)
{
    // The message goes in last, so a '%' sequence inside it is not taken for a place marker.
    return QStringLiteral("[%1/%2] frame %3: %4")
        .arg(count)
        .arg(total)
        .arg(frame)
        .arg(outcome.message);
}

QString frameProgressBar(int count, int total, double elapsedSeconds, int width)
{
    // Multiplies in 64 bits before dividing, rounding down: 3 of 12 at width 30 fills 7. A total
    // of 0 shows a full bar and avoids the division.
    const int filled = total > 0 ? int(qint64(width) * count / total) : width;
    QString bar = QStringLiteral("[%1%2]  %3/%4")
                      .arg(QString(filled, QLatin1Char('#')),
                           QString(width - filled, QLatin1Char('-')))
                      .arg(count)
                      .arg(total);
    // A count or time of zero would give no usable rate to divide by.
    if (count > 0 && elapsedSeconds > 0.0 && std::isfinite(elapsedSeconds)) {
        // Average over the whole run: 3 of 12 frames in 2 seconds is 1.5 frames/s, so the other 9
        // need 6 seconds.
        const double rate = count / elapsedSeconds;
        bar += QStringLiteral("  %1 frames/s  %2 left")
                   .arg(rate, 0, 'f', rate < 10.0 ? 1 : 0)
                   .arg(duration((total - count) / rate));
    } else {
        bar += QStringLiteral("  -- frames/s  -- left");
    }
    return bar;
}

KvFrameProgress::KvFrameProgress(std::FILE* stream, bool terminal, int total)
    : m_stream(stream), m_terminal(terminal), m_total(total),
      m_start(std::chrono::steady_clock::now())
{
    if (m_terminal)
        write(QStringLiteral("\r") + frameProgressBar(0, m_total, 0.0, kBarWidth));
}

double KvFrameProgress::elapsedSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void KvFrameProgress::write(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), m_stream);
    // The bar ends without a newline, so a buffered stream could hold it back without this.
    std::fflush(m_stream);
}

void KvFrameProgress::frameDone(int frame, const KvFrameOutcome& outcome)
{
    // Raised first, so the first frame to end reads 1. Nothing locks the count here, hence the
    // need for serialised calls.
    ++m_count;
    const QString line = frameProgressLine(m_count, m_total, frame, outcome);
    if (!m_terminal) {
        write(line + QLatin1Char('\n'));
        return;
    }
    // A failure stays on the screen above the bar; the bar is drawn anew.
    QString text = QStringLiteral("\r\033[K");
    if (outcome.kind == KvFrameOutcome::Failed)
        text += line + QLatin1Char('\n');
    write(text + frameProgressBar(m_count, m_total, elapsedSeconds(), kBarWidth));
}

void KvFrameProgress::finish(const KvSequenceSummary& summary)
{
    write((m_terminal ? QStringLiteral("\n") : QString()) + QStringLiteral("kvedit: ")
          + summary.text() + QLatin1Char('\n'));
}
