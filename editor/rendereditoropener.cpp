// Installs itself for the life of the object.
#include "editor/rendereditoropener.h"

#include "editor/edittexturedlg.h"

KvRenderEditorOpener::KvRenderEditorOpener()
{
    install(this);
}

KvRenderEditorOpener::~KvRenderEditorOpener() = default;

void KvRenderEditorOpener::openEditor(int albumIndex)
{
    openRenderEditor(albumIndex);
}

void openRenderEditor(int albumIndex)
{
    KvEditTextureDlg::openEditor(albumIndex);
}
