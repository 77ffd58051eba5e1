// The editor opener the plug-in gives the album: while one lives, the album's
// double-click opens a Render Editor on the host main window.
#pragma once

#include "albumlink/kveditoropener.h"

class KvRenderEditorOpener final : public KvEditorOpener
{
public:
    KvRenderEditorOpener();
    ~KvRenderEditorOpener() override;

    KvRenderEditorOpener(const KvRenderEditorOpener&) = delete;
    KvRenderEditorOpener& operator=(const KvRenderEditorOpener&) = delete;

    void openEditor(int albumIndex) override;
};

// Opens a new Render Editor on the host main window (albumIndex >= 0: that
// album entry is the Primary image), without the caller knowing the dialog.
void openRenderEditor(int albumIndex);
