// Parsing of frame lists and ranges.
#include "tools/frameselection.h"

#include "tools/framepattern.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

// Reads a frame number or a step for parseFrameSelection(), whose pattern has let only digits
// through, so false here means the number is too long or above kMaxFrameNumber.
bool parseFrameNumber(const QString& text, int& value)
{
    // Nine digits reach 999999999 at most, which fits an int. Leading zeros count towards the
    // length, so 0000000001 is refused.
    if (text.size() > 9)
        return false;
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= 0 && value <= kMaxFrameNumber;
}

} // namespace

bool parseFrameSelection(const QString& text, std::vector<int>& frames, QString& error)
{
    // The step group sits inside the range group, so 1-9x2 matches but 5x2 does not.
    static const QRegularExpression item(QStringLiteral("^(\\d+)(?:-(\\d+)(?:x(\\d+))?)?$"));
    frames.clear();
    error.clear();
    // Empties frames as well, so that a caller never gets the part of a list read before the
    // error.
    const auto fail = [&](const QString& part) {
        frames.clear();
        error = QStringLiteral("bad value '%1' for --frames: expected frames such as 1-240, "
                               "1-240x2 or 1,5,9-12 (numbers from 0 to %2)%3")
                    .arg(text, QString::number(kMaxFrameNumber),
                         part.isEmpty() ? QString() : QStringLiteral("; ") + part);
        return false;
    };
    QSet<int> seen;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString part = raw.trimmed();
        const QRegularExpressionMatch m = item.match(part);
        if (!m.hasMatch())
            return fail(QString());
        int first = 0;
        int last = 0;
        int step = 1;
        if (!parseFrameNumber(m.captured(1), first))
            return fail(QString());
        // A lone number is a range of one: 7 gives first and last 7 with step 1.
        last = first;
        if (m.capturedLength(2) > 0 && !parseFrameNumber(m.captured(2), last))
            return fail(QString());
        // A step of 0 would keep the loop below from ever ending.
        if (m.capturedLength(3) > 0 && (!parseFrameNumber(m.captured(3), step) || step < 1))
            return fail(QStringLiteral("'%1' needs a step of 1 or more").arg(part));
        if (last < first)
            return fail(QStringLiteral("'%1' ends before it starts").arg(part));
        // Counted before the range is expanded, so a huge one costs no memory: 1-10x4 gives 9 / 4
        // + 1 = 3 frames (1, 5, 9). Repeated frames count here too, though they are dropped below.
        if ((qint64(last) - first) / step + 1 + qint64(frames.size()) > kMaxSelectedFrames)
            return fail(QStringLiteral("more than %1 frames").arg(kMaxSelectedFrames));
        for (qint64 f = first; f <= last; f += step) {
            // A repeated frame keeps its first place: 5,1-6 gives 5,1,2,3,4,6.
            if (!seen.contains(int(f))) {
                seen.insert(int(f));
                frames.push_back(int(f));
            }
        }
    }
    return true;
}

QString frameSelectionText(const std::vector<int>& frames)
{
    QStringList parts;
    size_t i = 0;
    while (i < frames.size()) {
        const int first = frames[i];
        size_t end = i + 1; // one past the run
        // The first two frames set the step of the run. A falling or repeated number gives a step
        // of 0 or less and stands alone, so 3,2,1 stays 3,2,1.
        const qint64 step = end < frames.size() ? qint64(frames[end]) - first : 0;
        if (step > 0) {
            while (end < frames.size() && qint64(frames[end]) - frames[end - 1] == step)
                ++end;
        }
        // Two frames a step apart read better as a list than as a range.
        if (step > 1 && end - i < 3)
            end = i + 1;
        // For 1,5,6,7 the step of 4 holds for two frames only, so 1 goes out alone and the next
        // round finds 5-7.
        const int last = frames[end - 1];
        if (end - i == 1)
            parts << QString::number(first);
        else if (step == 1)
            parts << QStringLiteral("%1-%2").arg(first).arg(last);
        else
            parts << QStringLiteral("%1-%2x%3").arg(first).arg(last).arg(step);
        i = end;
    }
    return parts.join(QLatin1Char(','));
}
