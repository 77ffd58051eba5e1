// KvFrameCompare: A/B state over the Compare canvas and the difference figures.
#include "host/framecompare.h"

#include "imaging/comparecanvas.h"
#include "imaging/imagediff.h"
#include "kvcore/kvpixelprobe.h"

#include <QStringList>
#include <QtGlobal>

namespace {

// Turns two images and a mode into one picture, its caption, its probe words and its difference
// figures. Nothing is cached: each is worked out from the current sides and mode when asked for,
// so a caller that changes a side, the mode or the split has to ask again. Picture, caption and
// probe words stay empty until both sides are set and the mode is not Off, while the figures need
// only the two sides.
const KvChoice kModes[] = {
    {int(KvFrameCompareMode::Off), "Off", "off"},
    {int(KvFrameCompareMode::Toggle), "Toggle", "toggle"},
    {int(KvFrameCompareMode::HorizontalWipe), "Horizontal Wipe", "horizontal-wipe"},
    {int(KvFrameCompareMode::VerticalWipe), "Vertical Wipe", "vertical-wipe"},
    {int(KvFrameCompareMode::Difference), "Difference", "difference"},
    {int(KvFrameCompareMode::Highlight), "Difference Highlight", "highlight"},
};

// Off falls to the default together with Toggle, which never shows: picture() returns before
// calling this while the mode is Off.
int canvasType(KvFrameCompareMode mode)
{
    switch (mode) {
    case KvFrameCompareMode::HorizontalWipe:
        return KvCompareHorizontalWipe;
    case KvFrameCompareMode::VerticalWipe:
        return KvCompareVerticalWipe;
    case KvFrameCompareMode::Difference:
        return KvCompareDifference;
    case KvFrameCompareMode::Highlight:
        return KvCompareHighlight;
    default:
        return KvCompareToggle;
    }
}

} // namespace

const KvChoiceTable kFrameCompareChoices(kModes);

void KvFrameCompare::setSide(int side, const KvFrameSide& frame)
{
    // Only the low bit counts, so any number stays inside the array: 2 lands on A, 3 on B.
    m_sides[side & 1] = frame;
}

void KvFrameCompare::toggle()
{
    if (m_mode == KvFrameCompareMode::Toggle) {
        m_shown = 1 - m_shown;
        return;
    }
    m_mode = KvFrameCompareMode::Toggle;
    m_shown = 1;
}

void KvFrameCompare::setSplit(float split)
{
    m_split = qBound(0.0f, split, 1.0f);
}

QImage KvFrameCompare::picture() const
{
    if (!isActive())
        return QImage();
    return composeCompareCanvas(&m_sides[0].image, &m_sides[1].image, canvasType(m_mode), m_shown,
                                m_split);
}

QString KvFrameCompare::caption() const
{
    if (!isActive())
        return QString();
    const QString both = QStringLiteral("A: %1  |  B: %2").arg(m_sides[0].name, m_sides[1].name);
    if (m_mode == KvFrameCompareMode::Toggle)
        return QStringLiteral("%1  (showing %2)")
            .arg(both, m_shown ? QStringLiteral("B") : QStringLiteral("A"));
    return QStringLiteral("%1  (%2)")
        .arg(both, QString::fromLatin1(kFrameCompareChoices.byId(int(m_mode))->menuText));
}

QString KvFrameCompare::probeText(const QPoint& pixel) const
{
    if (!isActive())
        return QString();
    // The canvas centres both sides on the larger one.
    const KvDiffPlacement place = diffPlacement(m_sides[0].image.size(), m_sides[1].image.size());
    QStringList parts{pixelPositionText(pixel)};
    const QPoint offsets[2] = {place.offsetA, place.offsetB};
    for (int s = 0; s < 2; ++s) {
        // From canvas to side coordinates. With A 200 x 100 and B 100 x 100, B starts 50 pixels
        // in, so canvas pixel (60, 10) is B's (10, 10), and (20, 10) falls outside B and gives the
        // dash.
        const QPoint at = pixel - offsets[s];
        const QString value = m_sides[s].image.rect().contains(at)
            ? pixelBytesText(m_sides[s].image.pixel(at))
            : QStringLiteral("\u2014");
        parts << QStringLiteral("%1 %2").arg(s ? QStringLiteral("B") : QStringLiteral("A"), value);
    }
    return parts.join(QStringLiteral("   "));
}

QString KvFrameCompare::figures() const
{
    if (!hasBoth())
        return QString();
    return describeImageDiff(diffImages(m_sides[0].image, m_sides[1].image));
}
