// KvEditorState: creation and destruction of the editor's own objects.
#include "editing/editorstate.h"

#include "editing/editlayer.h"

#include <utility>

// Creates both layers and an empty result image with the state itself, and deletes a compare image
// only when its slot is marked as owned.
KvEditorState::KvEditorState()
    : primaryLayer(std::make_unique<KvEditLayer>()),
      secondaryLayer(std::make_unique<KvEditLayer>()), resultImage(std::make_unique<QImage>())
{
}

KvEditorState::~KvEditorState()
{
    // The compare slots are raw pointers, so clearing them is what deletes an owned image; the
    // unique_ptr members free themselves.
    setCompareImage(0, nullptr, false);
    setCompareImage(1, nullptr, false);
}

KvEditLayer* KvEditorState::activeEditLayer() const
{
    return activeLayer == SecondaryLayer ? secondaryLayer.get() : primaryLayer.get();
}

void KvEditorState::swapLayers()
{
    std::swap(primaryLayer, secondaryLayer);
}

void KvEditorState::setCompareImage(int index, QImage* image, bool owned)
{
    QImage*& slot = index == 0 ? compareImage0 : compareImage1;
    bool& owns = index == 0 ? compareOwns0 : compareOwns1;
    // Passing the image already held does not delete it, so a call can change its ownership alone.
    if (owns && slot != image)
        delete slot;
    slot = image;
    owns = image && owned;
}
