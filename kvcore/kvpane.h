// KvPane: base of the host's dockable panes. The label is the dock's title.
#pragma once

#include <QString>
#include <QWidget>

class KvActionMenu;
class KvPaneSettings;

class KvPane : public QWidget
{
    Q_OBJECT

public:
    explicit KvPane(const QString& label, QWidget* parent = nullptr);
    ~KvPane() override;

    QString getLabel() const { return m_label; }

    // The virtuals are declared in the host's slot order, slots among them.
public slots:
    virtual void refresh();

public:
    virtual void restoreSettings(const KvPaneSettings& settings);

public slots:
    // Fills the pane's options menu; the base adds nothing.
    virtual void buildOptionsMenu(KvActionMenu* menu);

public:
    // Raised by a pane whenever its options menu changes.
    virtual int getOptionsMenuVersion() const;
    virtual void saveSettings(KvPaneSettings& settings);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_label;
};
