// KvImageEditor: how the host asks a plug-in that edits images to open an
// editor on an image it shows (the frame buffer's "Open in Render Editor").
// The plug-in registers one with KvApp while it is loaded; without one the
// host offers no such command.
#pragma once

#include <QString>

class QImage;

class KvImageEditor
{
public:
    virtual ~KvImageEditor() = default;

    // Opens an editor on the image of `filePath` when it names one (a
    // render's file, an album entry's copy), else on `image`, named `name`.
    // False when no editor could be opened on it.
    virtual bool editImage(const QImage& image, const QString& name, const QString& filePath) = 0;
};
