// The editor's size and place: large enough for a render at 100 % on the
// screen it opens on, and where it was last closed.
#include "editor/edittexturedlg.h"

#include "editor/editorscreen.h"
#include "editor/layerresultview.h"
#include "editor/resultspanel.h"
#include "editor/viewscontroller.h"
#include "kvcore/kvappsettings.h"

#include <QHideEvent>
#include <QLayout>
#include <QShowEvent>

#include <algorithm>

namespace {

// The render the editor opens large enough to show at 100 %.
const QSize kShownRender(640, 480);
const char* const kSettingsGroup = "KvRenderEditor";
const char* const kGeometryKey = "Geometry";
// Room kept for a window frame the editor does not have before it is shown.
const int kFrameAllowance = 40;

} // namespace

QSize KvEditTextureDlg::preferredSize(const QSize& area)
{
    // Grow from the minimum by what the Results view still lacks; the views
    // share the growth with other panes, so a few rounds settle it.
    const QSize limit = area.boundedTo(maximumSize()).expandedTo(minimumSizeHint());
    QSize size = minimumSizeHint();
    const KvResultsPanel* results = m_views->resultsPanel();
    for (int round = 0; round < 4 && results && layout(); ++round) {
        resize(size);
        layout()->activate();
        const QSize viewport = results->view()->viewport()->size();
        const QSize lacking(std::max(0, kShownRender.width() - viewport.width()),
                            std::max(0, kShownRender.height() - viewport.height()));
        const QSize next = (size + lacking).boundedTo(limit);
        if (next == size)
            break;
        size = next;
    }
    return size;
}

void KvEditTextureDlg::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !placed) {
        placed = true;
        const QByteArray geometry = KvAppSettings(QLatin1String(kSettingsGroup))
                                        .getValue(QLatin1String(kGeometryKey))
                                        .toByteArray();
        if (geometry.isEmpty() || !restoreGeometry(geometry)) {
            // Without a frame yet, leave it room for its title bar.
            const QRect area = editorAvailableArea(this);
            resize(preferredSize(area.size() - QSize(0, kFrameAllowance)));
        }
    }
    KvBasicDialog::showEvent(event);
}

void KvEditTextureDlg::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        KvAppSettings(QLatin1String(kSettingsGroup))
            .setValue(QLatin1String(kGeometryKey), saveGeometry());
    KvBasicDialog::hideEvent(event);
}
