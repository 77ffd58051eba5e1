// KvPane: dockable pane base.
#include "kvcore/kvpane.h"

#include "kvcore/kvpanesettings.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOption>

// Supplies a dockable widget whose hooks have harmless defaults, so a subclass overrides just
// those it needs. KvPaneMgr takes the label for the dock title, calls restoreSettings while
// docking the pane, saveSettings when settings are saved and buildOptionsMenu each time it creates
// an options menu.
KvPane::KvPane(const QString& label, QWidget* parent) : QWidget(parent), m_label(label)
{
    setWindowTitle(label);
}

KvPane::~KvPane() = default;

void KvPane::restoreSettings(const KvPaneSettings&) { }

int KvPane::getOptionsMenuVersion() const
{
    return 0;
}

void KvPane::saveSettings(KvPaneSettings&) { }

void KvPane::refresh()
{
    // Queues a repaint instead of painting at once, so several calls in a row cost one paint.
    update();
}

void KvPane::buildOptionsMenu(KvActionMenu*) { }

void KvPane::paintEvent(QPaintEvent* event)
{
    // Lets style sheets and the style paint the pane's background.
    QStyleOption option;
    // Copies the widget's state, palette and rectangle into the option; the style draws from
    // these.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void KvPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void KvPane::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

void KvPane::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange && windowTitle().isEmpty())
        setWindowTitle(m_label);
    QWidget::changeEvent(event);
}

bool KvPane::eventFilter(QObject* watched, QEvent* event)
{
    // The base returns false, so a watched object still gets its event.
    return QWidget::eventFilter(watched, event);
}
