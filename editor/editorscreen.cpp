// The editor's screen room.
#include "editor/editorscreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The album strip's share of the screen's height.
const int kStripScreenShare = 5;
// Floor of 128 for the strip's cap, whatever the screen's height.
const int kStripSmallestCap = 91 + 37;

} // namespace

QRect editorAvailableArea(const QWidget* editor)
{
    // The parent comes first, so the parent's screen decides even if the editor's own differs.
    const QWidget* anchor = editor->parentWidget() ? editor->parentWidget() : editor;
    QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 700);
}

int stripHeightCap(const QWidget* editor)
{
    // A height of 1080 gives 216; 600 gives 120, so the floor of 128 applies.
    return std::max(kStripSmallestCap, editorAvailableArea(editor).height() / kStripScreenShare);
}
