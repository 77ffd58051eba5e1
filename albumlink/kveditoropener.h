// How the album asks for a Render Editor without knowing it: the plug-in
// installs an opener while it is loaded. With none installed the album opens
// no editor.
#pragma once

class KvEditorOpener
{
public:
    virtual ~KvEditorOpener();

    // Opens an editor whose Primary image is album entry `albumIndex` (none
    // when it is negative).
    virtual void openEditor(int albumIndex) = 0;

    // The opener in use, or null.
    static KvEditorOpener* installed();
    // Makes `opener` the one in use; null removes it.
    static void install(KvEditorOpener* opener);
};
