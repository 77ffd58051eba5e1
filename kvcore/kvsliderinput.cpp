// KvSlider: the mouse, the keys, the wheel and typing a value in place.
#include "kvcore/kvslider.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

const int wheelNotch = 120; // QWheelEvent's angle delta of one notch

} // namespace

// ---- mouse and keys -------------------------------------------------------

void KvSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->pos();
    // The text wins where a subclass lets it overlap the bar.
    if (m_textEditable && calcTextRect().contains(pos)) {
        startEditing();
        return;
    }
    if (calcSliderRect().contains(pos)) {
        setFocus(Qt::MouseFocusReason);
        m_pressed = true;
        m_dragged = false;
        m_pressPos = pos;
        m_pressValue = m_value;
    }
}

void KvSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        updateHoverCursor(event->pos());
        return;
    }
    const int dx = event->pos().x() - m_pressPos.x();
    if (dx == 0 && !m_dragged)
        return;
    m_dragged = true;
    changeValue(qBound(m_min, m_pressValue + double(dx) * m_sensitivity, m_max));
}

void KvSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // A click without a drag jumps to the position clicked.
    if (!m_dragged && calcSliderRect().contains(event->pos()))
        changeValue(valueAtX(event->pos().x()));
}

void KvSlider::updateHoverCursor(const QPoint& pos)
{
    // Same precedence as a press: the editable text first, then the bar.
    if (m_textEditable && m_textVisible && calcTextRect().contains(pos))
        setCursor(Qt::IBeamCursor);
    else if (calcSliderRect().contains(pos))
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

void KvSlider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        step(false);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        step(true);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        for (int i = 0; i < 10; ++i)
            step(event->key() == Qt::Key_PageUp);
        break;
    case Qt::Key_Home:
        changeValue(m_min);
        break;
    case Qt::Key_End:
        changeValue(m_max);
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_textEditable && m_textVisible) {
            startEditing();
            break;
        }
        QWidget::keyPressEvent(event);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void KvSlider::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    if (dy == 0) {
        event->ignore();
        return;
    }
    // One step per notch (120); a touchpad's small deltas add up to one.
    m_wheelDelta += dy;
    for (; m_wheelDelta >= wheelNotch; m_wheelDelta -= wheelNotch)
        step(true);
    for (; m_wheelDelta <= -wheelNotch; m_wheelDelta += wheelNotch)
        step(false);
    event->accept();
}

void KvSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_editor)
        m_editor->setGeometry(calcEditRect());
}

// ---- typing a value -------------------------------------------------------

void KvSlider::startEditing()
{
    if (m_editor || !m_textVisible)
        return;
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("KvSliderEdit"));
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignRight);
    m_editor->setGeometry(calcEditRect());
    m_editor->setText(getText());
    m_editor->selectAll();
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    update();
}

void KvSlider::finishEditing(bool commit)
{
    QLineEdit* editor = m_editor;
    if (!editor)
        return;
    m_editor = nullptr; // first, so the focus loss below does not come back here
    const QString text = editor->text();
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    double typed = 0.0;
    if (commit && parseValue(text, &typed))
        changeValue(typed);
    update();
}

bool KvSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor) {
        // Handled here, not through returnPressed: the line edit passes the
        // key on to us, which would open a new editor.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                finishEditing(key != Qt::Key_Escape);
                if (key != Qt::Key_Escape)
                    emit valueEntered();
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            finishEditing(true);
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}
