// KvMainView: the host's main view as a plug-in may use it. A plug-in that
// holds images (the album) shows one of them in place of the host's last
// render, steps back to that render, and marks an image as side A or B of
// the view's comparison. The host registers its view with KvApp; without
// one, plug-ins do nothing of this.
#pragma once

#include <QString>

class QImage;

class KvMainView
{
public:
    virtual ~KvMainView() = default;

    // Shows `image` under `name`. `filePath`, when the image has a file, is
    // read again by the view when it can show more than the image holds
    // (a float file through the display settings).
    virtual void showImage(const QImage& image, const QString& name, const QString& filePath) = 0;
    // Back to the host's own last render (or its hint before the first).
    virtual void showLastRender() = 0;
    // Marks `image` as side 0 (A) or 1 (B) of the comparison.
    virtual void markSide(int side, const QImage& image, const QString& name) = 0;
};
