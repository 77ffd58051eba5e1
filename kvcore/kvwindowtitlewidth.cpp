// Window title width: measured in a bold title font, which is the widest the
// window managers use.
#include "kvcore/kvwindowtitlewidth.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// The title bar's icon and its three buttons, each about as wide as the bar is high.
const int kTitleBarButtons = 4;

} // namespace

int kvWindowTitleWidth(const QWidget* window)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(window->windowTitle());
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return text + kTitleBarButtons * bar;
}

void kvFitTitleWidth(QWidget* dialog, QWidget* widest)
{
    const QMargins margins = dialog->layout() ? dialog->layout()->contentsMargins() : QMargins();
    const int room = kvWindowTitleWidth(dialog) - margins.left() - margins.right();
    widest->setMinimumWidth(std::max(widest->minimumWidth(), room));
}
