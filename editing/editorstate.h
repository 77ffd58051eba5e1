// KvEditorState: the editing state of one Render Editor (everything but the
// widgets): which layer is active, the two layers, the result image, the
// blend settings, the Compare view's choices, the zooms and the guard that
// keeps controls being written from rebuilding the result.
#pragma once

#include "editing/choicetables.h"

#include <QImage>

#include <memory>

class KvEditLayer;

// The two layers; activeLayer holds one of these ids.
enum KvLayerId { PrimaryLayer = 0, SecondaryLayer = 1 };
inline constexpr KvChoice kLayerChoices[] = {
    {PrimaryLayer, "Primary", "primary"},
    {SecondaryLayer, "Secondary", "secondary"},
};

class KvEditorState
{
public:
    KvEditorState();
    ~KvEditorState();
    KvEditorState(const KvEditorState&) = delete;
    KvEditorState& operator=(const KvEditorState&) = delete;

    // Secondary when activeLayer is 1, Primary for any other value.
    KvEditLayer* activeEditLayer() const;
    // Exchanges the two layers with their settings; views pointing at a
    // layer's images follow the layer, not the index.
    void swapLayers();
    // Replaces compareImage0 (index 0) or compareImage1, deleting the image
    // held before when the editor owned it.
    void setCompareImage(int index, QImage* image, bool owned);

    int activeLayer = PrimaryLayer;
    int albumContextIndex = -1;
    std::unique_ptr<KvEditLayer> primaryLayer;
    std::unique_ptr<KvEditLayer> secondaryLayer;
    std::unique_ptr<QImage> resultImage;
    int suppressUpdates = 0;
    // Blend type None, strength 1.0, Start 0.25, End 0.75, Align Left and Top.
    KvBlendSettings blend;
    QImage* compareImage0 = nullptr;
    QImage* compareImage1 = nullptr;
    bool compareOwns0 = false;
    bool compareOwns1 = false;
    int compareType = 1;
    int compareChoice0 = -1;
    int compareChoice1 = -1;
    int compareAlbumBase = 0;
    int compareToggle = 0;
    float resultsZoom = 1.0f;
    float compareZoom = 1.0f;
    bool fitRequest = false;
};

// Keeps the result from being rebuilt for the life of a scope, while
// controls are written: the counter goes back however the scope is left.
class KvUpdateSuppressor
{
public:
    explicit KvUpdateSuppressor(KvEditorState& state) : m_state(state)
    {
        ++m_state.suppressUpdates;
    }
    ~KvUpdateSuppressor() { --m_state.suppressUpdates; }
    KvUpdateSuppressor(const KvUpdateSuppressor&) = delete;
    KvUpdateSuppressor& operator=(const KvUpdateSuppressor&) = delete;

private:
    KvEditorState& m_state;
};
