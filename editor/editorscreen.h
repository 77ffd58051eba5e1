// The screen room the Render Editor may take, shared by its sizing and its
// album strip.
#pragma once

#include <QRect>

class QWidget;

// The available area of the screen `editor` (or its parent) is on.
QRect editorAvailableArea(const QWidget* editor);
// The album strip's largest height, a share of that screen.
int stripHeightCap(const QWidget* editor);
