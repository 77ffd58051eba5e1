// The host core's display settings handed to the album model.
#include "album/albumdisplayview.h"

#include "album/albummodel.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayview.h"

// Pushes the display view's settings, layer and OCIO config path into the model; without a host
// application or display view, nothing is connected.
void kvFollowDisplayView(KvAlbumModel& model)
{
    KvDisplayView* display = kvApp ? kvApp->getDisplayView() : nullptr;
    if (!display)
        return;
    const auto follow = [&model, display] {
        model.setViewSettings(display->settings(), display->layer(), display->ocioConfigPath());
    };
    follow();
    // With the model as context object, Qt drops the connection when the model is destroyed, so
    // the captured reference is not used after that.
    QObject::connect(display, &KvDisplayView::changed, &model, follow);
}
