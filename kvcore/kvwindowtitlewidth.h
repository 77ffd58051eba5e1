// How wide a window must be for the window manager to show its title whole:
// the title's text in the title bar's font, and room for the bar's icon and
// buttons beside it.
#pragma once

class QWidget;

int kvWindowTitleWidth(const QWidget* window);

// Widens `dialog` to its title's width through `widest`, a child that spans
// the dialog's layout: a layout that sets the dialog's size itself (as
// QInputDialog's does) overrides a minimum width set on the dialog. Call
// once the title is set and the layout is there.
void kvFitTitleWidth(QWidget* dialog, QWidget* widest);
