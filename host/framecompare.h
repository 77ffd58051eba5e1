// KvFrameCompare: the frame buffer's A/B. Two images marked A and B (an
// album entry or the render shown), shown as a toggle, a horizontal or
// vertical wipe, or their Difference / Difference Highlight with the
// figures line, through the Compare view's own kernels. No widgets: the
// frame buffer shows what picture() gives in its one view, so zoom and pan
// are shared by A and B.
#pragma once

#include "base/choice.h"

#include <QImage>
#include <QPoint>
#include <QString>

enum class KvFrameCompareMode { Off, Toggle, HorizontalWipe, VerticalWipe, Difference, Highlight };

// Menu texts of the modes; ids are the enum's values.
extern const KvChoiceTable kFrameCompareChoices;

struct KvFrameSide
{
    QImage image;
    QString name;
    bool isSet() const { return !image.isNull(); }
};

class KvFrameCompare
{
public:
    void setSide(int side, const KvFrameSide& frame);
    const KvFrameSide& side(int side) const { return m_sides[side & 1]; }
    bool hasBoth() const { return m_sides[0].isSet() && m_sides[1].isSet(); }
    // Off until both sides are set.
    bool isActive() const { return m_mode != KvFrameCompareMode::Off && hasBoth(); }

    KvFrameCompareMode mode() const { return m_mode; }
    void setMode(KvFrameCompareMode mode) { m_mode = mode; }
    // The one key: in Toggle, shows the other side; from any other mode,
    // switches to Toggle showing B.
    void toggle();
    // The side Toggle shows: 0 is A.
    int shownSide() const { return m_shown; }

    // The wipe's place, 0 to 1 of the picture; also the difference gain
    // and the highlight threshold, as in the editor's Compare page.
    float split() const { return m_split; }
    void setSplit(float split);

    // The picture to show; null while not active.
    QImage picture() const;
    // "A: Render 3  |  B: Render 5" and, for a toggle, which one is shown.
    QString caption() const;
    // Both sides' values at an image pixel, each side with its own name.
    QString probeText(const QPoint& pixel) const;
    // The difference figures of B against A, for the figures line.
    QString figures() const;

private:
    KvFrameSide m_sides[2];
    KvFrameCompareMode m_mode = KvFrameCompareMode::Off;
    int m_shown = 0;
    float m_split = 0.5f;
};
