// How wide a window must be for the window manager to show its title whole:
// the title's text in the title bar's font, and room for the bar's icon and
// buttons beside it.
#pragma once

class QWidget;

int kvWindowTitleWidth(const QWidget* window);

// Widens `dialog` to its title's width through `widest`, one of its children
// in a layout that sets the dialog's size itself (as QInputDialog's does, so
// that a minimum width on the dialog would be overridden). Call once its
// title and texts are set.
void kvFitTitleWidth(QWidget* dialog, QWidget* widest);
