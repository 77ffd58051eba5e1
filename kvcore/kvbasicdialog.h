// KvBasicDialog: the host's dialog frame, a content area above a button row
// (What's This, then any added buttons, then OK, Apply and Cancel).
#pragma once

#include <QDialog>
#include <QString>

class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QVBoxLayout;

class KvBasicDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KvBasicDialog(QWidget* parent = nullptr, const QString& name = QString());
    ~KvBasicDialog() override;

    void showApplyButton(bool show);
    void showCancelButton(bool show);

    // Content area.
    virtual void addWidget(QWidget* widget, int stretch = 0);
    virtual void addLayout(QLayout* layout, int stretch = 0);
    virtual void addSpacing(int size);
    virtual void addStretch(int stretch = 0);
    // Button row: placed left of OK.
    virtual void addButton(QAbstractButton* button);

    QVBoxLayout* contentLayout() const { return m_content; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* whatsThisButton() const { return m_whatsThis; }

public slots:
    // OK: apply(), then close with Accepted.
    void accept() override;
    // Emits applied(); subclasses write their values here.
    virtual void apply();
    void reject() override;
    // Enters What's This mode.
    virtual void whatsThis();

signals:
    void applied();

protected:
    // On first show: steps aside from a dialog of the same class that sits
    // at the same place, so that a second editor does not hide the first.
    void showEvent(QShowEvent* event) override;

private:
    void stepAsideFromTwins();

    QVBoxLayout* m_content = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QPushButton* m_whatsThis = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_placed = false;
};
