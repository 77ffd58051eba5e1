// Frame fields in file names and the files a pattern finds on disk.
#include "tools/framepattern.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Wider padding than this is a typing mistake, not a frame number.
constexpr int kMaxPadding = 16;

// One '#' run, or %d / %0Nd.
const QRegularExpression& fieldExpression()
{
    static const QRegularExpression re(QStringLiteral("#+|%(0(\\d+))?d"));
    return re;
}

} // namespace

KvFramePattern::KvFramePattern(const QString& path) : m_path(path)
{
    // Only a '/' counts as a separator; with none, lastIndexOf gives -1 and the scan starts at 0.
    // Starting here keeps a '#' in a folder name from being taken as a field.
    const int nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    QRegularExpressionMatchIterator it = fieldExpression().globalMatch(path, nameStart);
    if (!it.hasNext())
        return;
    const QRegularExpressionMatch field = it.next();
    if (it.hasNext()) {
        m_error = QStringLiteral("'%1' has more than one frame number field").arg(path);
        return;
    }
    // Stays 0 for a plain %d, which is a sequence without padding.
    int width = 0;
    if (field.captured(0).startsWith(QLatin1Char('#')))
        width = field.capturedLength(0);
    else if (field.capturedLength(2) > 0)
        width = field.captured(2).toInt();
    // The digit count is tested as well because toInt gives 0 for a number too big for an int,
    // which would pass the first test.
    if (width > kMaxPadding || field.capturedLength(2) > 2) {
        m_error = QStringLiteral("'%1' pads frame numbers to more than %2 digits")
                      .arg(path, QString::number(kMaxPadding));
        return;
    }
    // These are set only after both checks, so a rejected path keeps m_width at -1 and fileFor()
    // returns it unchanged. Callers tell it from a plain file by error().
    m_head = path.left(field.capturedStart(0));
    m_tail = path.mid(field.capturedEnd(0));
    m_width = width;
}

QString KvFramePattern::fileFor(int frame) const
{
    if (!isSequence())
        return m_path;
    // The width is a minimum: with "####" frame 7 gives 0007 and 12345 keeps its five digits.
    // Joining with + leaves a '%' in the name alone.
    return m_head + QStringLiteral("%1").arg(frame, m_width, 10, QLatin1Char('0')) + m_tail;
}

std::vector<int> KvFramePattern::framesOnDisk() const
{
    std::vector<int> frames;
    if (!isSequence())
        return frames;
    // The added 'x' gives a head that ends in '/' a file name to split off; chopped(1) then
    // removes it, leaving an empty prefix for "out/####.png".
    const QFileInfo head(m_head + QLatin1Char('x'));
    const QString namePrefix = head.fileName().chopped(1);
    // Nine digits at most keep the number within kMaxFrameNumber, so toInt below cannot overflow.
    const QRegularExpression re(
        QStringLiteral("^%1(\\d{1,9})%2$")
            .arg(QRegularExpression::escape(namePrefix), QRegularExpression::escape(m_tail)));
    const QString folder = m_head.contains(QLatin1Char('/')) ? head.path() : QStringLiteral(".");
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = re.match(name);
        if (!m.hasMatch())
            continue;
        const int frame = m.captured(1).toInt();
        // Rebuilding the name drops other paddings of the same number, so a frame is listed once.
        if (QFileInfo(fileFor(frame)).fileName() == name)
            frames.push_back(frame);
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}
