// KvSlider: a painted value slider with an optional label on the left, a bar
// in the middle and the value text on the right. Drag on the bar to change
// the value (by the sensitivity per pixel), click the bar to jump to a
// position, click the text to type a value, arrow keys step. KvIntSlider and
// KvFloatSlider give it a value type and a valueChanged signal.
//
// Every piece of geometry comes from the protected calc*Rect() functions,
// which painting and the mouse both use: a subclass that overrides them
// moves what is drawn and what is clicked together.
//
// valueChanged is emitted whenever the value changes, by the user or by
// setValue/setMinMax/setClamped; setting the value already held emits
// nothing.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QLineEdit;

class KvSlider : public QWidget
{
    Q_OBJECT

public:
    explicit KvSlider(QWidget* parent = nullptr, const QString& label = QString());
    ~KvSlider() override;

    virtual void setTextVisible(bool visible);
    virtual void setTextEditable(bool editable);
    // A clamped slider keeps its value within the range; an unclamped one
    // accepts typed and set values outside it (the bar then shows an end).
    virtual void setClamped(bool clamped);
    // "No change": the slider shows no value (several objects with different
    // values). Any new value clears it.
    virtual void setNoChange(bool noChange);
    // Position 0.0 (minimum) to 1.0 (maximum) along the range.
    virtual void setPosition(float position);
    virtual void setShowLabel(bool show);
    virtual void setLabel(const QString& label);
    // One step (the sensitivity) up or down.
    virtual void step(bool up);

    virtual bool isTextVisible() const { return m_textVisible; }
    virtual bool isTextEditable() const { return m_textEditable; }
    virtual bool isClamped() const { return m_clamped; }
    virtual bool isNoChange() const { return m_noChange; }
    virtual float getPosition() const;
    virtual bool getShowLabel() const { return m_showLabel; }
    virtual QString getLabel() const { return m_label; }
    // The text shown for the current value ("" in the no-change state).
    QString getText() const;
    bool isEditing() const { return m_editor != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A typed value was committed with Return or Enter, so that a dialog can
    // take that key as its own answer too.
    void valueEntered();

protected:
    virtual QSize calcMinSize() const;
    virtual QRect calcSliderRect() const;
    virtual QRect calcTextRect() const;
    virtual QRect calcEditRect() const;
    virtual QRect calcLabelRect() const;

    // Value type hooks of the subclasses.
    virtual QString formatValue(double value) const;
    virtual bool parseValue(const QString& text, double* value) const;
    virtual double snapValue(double value) const;
    virtual void notifyValueChanged();

    // The one place where the value changes: clamps when clamped, snaps to
    // the value type, repaints and notifies when the value differs.
    void changeValue(double value);
    void setRange(double minimum, double maximum);
    void setStepSize(double step) { m_sensitivity = step; }
    double value() const { return m_value; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    double stepSize() const { return m_sensitivity; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int valueTextWidth(const QFontMetrics& fm) const;

    double valueAtX(int x) const;
    void updateHoverCursor(const QPoint& pos);
    void startEditing();
    void finishEditing(bool commit);

    QString m_label;
    double m_min = 0.0;
    double m_max = 100.0;
    double m_value = 0.0;
    double m_sensitivity = 1.0;
    bool m_textVisible = true;
    bool m_textEditable = false;
    bool m_clamped = false;
    bool m_noChange = false;
    bool m_showLabel = true;

    bool m_pressed = false;
    bool m_dragged = false;
    QPoint m_pressPos;
    double m_pressValue = 0.0;
    int m_wheelDelta = 0; // wheel turns not yet a whole step
    QLineEdit* m_editor = nullptr;
};
