// KvSlider: the value and its range, the geometry and the painting.
#include "kvcore/kvslider.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <cmath>

namespace {

const int frameMargin = 2; // above and below the bar and the text
const int gap = 4; // between label, bar and text
const int minBarWidth = 40;

} // namespace

KvSlider::KvSlider(QWidget* parent, const QString& label) : QWidget(parent), m_label(label)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true); // for the hover cursor
}

KvSlider::~KvSlider() = default;

void KvSlider::setTextVisible(bool visible)
{
    m_textVisible = visible;
    // An open editor would be left standing where the text is no longer drawn.
    if (!visible)
        finishEditing(false);
    updateGeometry();
    update();
}

void KvSlider::setTextEditable(bool editable)
{
    m_textEditable = editable;
    if (!editable)
        finishEditing(false);
}

void KvSlider::setClamped(bool clamped)
{
    m_clamped = clamped;
    // Brings an outside value in at once, 150 in a range of 0 to 100 becoming 100. Skipped in the
    // no-change state, which changeValue would end.
    if (clamped && !m_noChange)
        changeValue(m_value);
}

void KvSlider::setNoChange(bool noChange)
{
    // m_value stays as it was underneath and nobody is notified; a later step starts from that
    // hidden value.
    m_noChange = noChange;
    update();
}

void KvSlider::setPosition(float position)
{
    if (!std::isfinite(position))
        return;
    const double p = qBound(0.0, double(position), 1.0);
    changeValue(m_min + p * (m_max - m_min));
}

void KvSlider::setShowLabel(bool show)
{
    m_showLabel = show;
    updateGeometry();
    update();
}

void KvSlider::setLabel(const QString& label)
{
    m_label = label;
    updateGeometry();
    update();
}

void KvSlider::step(bool up)
{
    // Bounded even when the slider is unclamped: from 150 in a range of 0 to 100, a step either
    // way lands on 100.
    const double next = m_value + (up ? m_sensitivity : -m_sensitivity);
    changeValue(qBound(m_min, next, m_max));
}

float KvSlider::getPosition() const
{
    // An empty range would divide by zero below.
    if (m_max <= m_min)
        return 0.0f;
    return float(qBound(0.0, (m_value - m_min) / (m_max - m_min), 1.0));
}

QString KvSlider::getText() const
{
    return m_noChange ? QString() : formatValue(m_value);
}

QSize KvSlider::sizeHint() const
{
    const QSize min = calcMinSize();
    return QSize(qMax(min.width(), 150), min.height());
}

QSize KvSlider::minimumSizeHint() const
{
    return calcMinSize();
}

// ---- geometry -------------------------------------------------------------

namespace {

int textWidth(const QFontMetrics& fm, const QStringList& samples)
{
    int width = 0;
    for (const QString& s : samples)
        width = qMax(width, fm.horizontalAdvance(s));
    return width + 2 * gap;
}

} // namespace

// Room for the widest text the range can show: its ends and a value just
// below the top, which carries a decimal; no more, so that narrow sliders
// keep their bar.
int KvSlider::valueTextWidth(const QFontMetrics& fm) const
{
    // With the base formatting, 0 to 100 measures "0", "100" and "99.9", and the last is the one
    // that sets the width.
    return textWidth(
        fm, {formatValue(m_min), formatValue(m_max), formatValue(m_max - (m_max - m_min) * 0.001)});
}

QSize KvSlider::calcMinSize() const
{
    const QFontMetrics fm(font());
    int width = minBarWidth;
    // Only the width of this rectangle is used: its height is the widget's current height, which
    // must not feed into the minimum.
    const QRect label = calcLabelRect();
    if (!label.isNull())
        width += label.width() + gap;
    if (m_textVisible)
        width += valueTextWidth(fm) + gap;
    return QSize(width, qMax(fm.height() + 2 * frameMargin + 4, 20));
}

QRect KvSlider::calcLabelRect() const
{
    if (!m_showLabel || m_label.isEmpty())
        return QRect();
    const QFontMetrics fm(font());
    return QRect(0, 0, fm.horizontalAdvance(m_label) + gap, height());
}

QRect KvSlider::calcTextRect() const
{
    if (!m_textVisible)
        return QRect();
    const QFontMetrics fm(font());
    const int w = valueTextWidth(fm);
    return QRect(QPoint(width() - w, frameMargin), QPoint(width() - 1, height() - 1 - frameMargin));
}

QRect KvSlider::calcEditRect() const
{
    return calcTextRect();
}

QRect KvSlider::calcSliderRect() const
{
    const QRect label = calcLabelRect();
    const QRect text = calcTextRect();
    // QRect's right() is the last pixel inside, hence the extra 1: a label 30 wide ends at 29 and
    // the bar starts at 34. In a very narrow widget right can fall below left; painting then skips
    // the bar and valueAtX returns the minimum.
    const int left = label.isNull() ? 0 : label.right() + 1 + gap;
    const int right = text.isNull() ? width() - 1 : text.left() - 1 - gap;
    return QRect(QPoint(left, frameMargin), QPoint(right, height() - 1 - frameMargin));
}

// ---- value ----------------------------------------------------------------

QString KvSlider::formatValue(double value) const
{
    // Six significant digits at most, so 1234567 reads "1.23457e+06".
    return QString::number(value);
}

bool KvSlider::parseValue(const QString& text, double* value) const
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

double KvSlider::snapValue(double value) const
{
    return value;
}

void KvSlider::notifyValueChanged() { }

void KvSlider::changeValue(double value)
{
    if (!std::isfinite(value))
        return;
    if (m_clamped)
        value = qBound(m_min, value, m_max);
    // Snapped before the comparison, so input that snaps to the held value counts as no change.
    value = snapValue(value);
    // Leaving the no-change state notifies even if the number equals m_value, since the slider
    // showed no value until now.
    const bool leftNoChange = m_noChange;
    m_noChange = false;
    if (value == m_value && !leftNoChange)
        return;
    // Stored before the notification, so a listener that reads the slider back sees the new value.
    m_value = value;
    update();
    notifyValueChanged();
}

void KvSlider::setRange(double minimum, double maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    if (minimum > maximum)
        std::swap(minimum, maximum);
    // The ends are snapped like the value, so that the range holds values the slider's type can
    // take.
    m_min = snapValue(minimum);
    m_max = snapValue(maximum);
    updateGeometry();
    update();
    if (m_clamped && !m_noChange)
        changeValue(m_value);
}

double KvSlider::valueAtX(int x) const
{
    const QRect bar = calcSliderRect();
    if (bar.width() <= 1)
        return m_min;
    // Dividing by the width less one lets the last pixel reach the maximum: on a bar 101 wide with
    // range 0 to 100, 50 pixels in gives 50. Positions beyond the bar give its ends.
    const double p = qBound(0.0, double(x - bar.left()) / double(bar.width() - 1), 1.0);
    return m_min + p * (m_max - m_min);
}

// ---- painting -------------------------------------------------------------

void KvSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();

    const QRect label = calcLabelRect();
    if (!label.isNull()) {
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, m_label);
    }

    const QRect bar = calcSliderRect();
    if (bar.isValid()) {
        p.fillRect(bar, pal.color(QPalette::Base));
        if (!m_noChange) {
            // Rounded down, so position 0.999 on a 200-pixel bar fills 199 pixels and the bar
            // doesn't look full too early.
            const int filled = int(std::floor(double(getPosition()) * double(bar.width())));
            if (filled > 0)
                p.fillRect(QRect(bar.left(), bar.top(), filled, bar.height()),
                           pal.color(QPalette::Highlight));
        }
        p.setPen(pal.color(QPalette::Mid));
        // A one-pixel pen draws a rectangle one pixel wider and taller than its size, hence the
        // shrinking; drawn after the fill, which would cover it.
        p.drawRect(bar.adjusted(0, 0, -1, -1));
        // Keyboard users need to see which slider the arrow keys move.
        if (hasFocus() && !m_editor) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = bar.adjusted(-1, -1, 1, 1);
            focus.backgroundColor = pal.color(QPalette::Window);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }

    // While the editor is open it stands in for this box. In the no-change state the frame is
    // drawn with empty text.
    const QRect text = calcTextRect();
    if (text.isValid() && !m_editor) {
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(text.adjusted(0, 0, -1, -1));
        p.setPen(isEnabled() ? pal.color(QPalette::WindowText)
                             : pal.color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(text.adjusted(gap / 2, 0, -gap / 2, 0), Qt::AlignRight | Qt::AlignVCenter,
                   getText());
    }
}
