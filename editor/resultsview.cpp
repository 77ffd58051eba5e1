// The view tabs, the Results page, displaying an image at the current zoom and
// the zoom controls that serve whichever page is showing.
#include "editor/edittexturedlg.h"

#include "editor/busycursor.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>
#include <functional>

#include "editor/commandbar.h"
#include "editor/comparepanel.h"
#include "editor/layerresultview.h"
#include "editor/resultspanel.h"
#include "imaging/pixel.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayscale.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvimagewgt.h"
#include "kvcore/kvstyle.h"

namespace {

// Builds the two view tabs and carries zoom both ways between the command bar and the page
// showing. A zoom command goes through stepZoom() or directly to applyZoom(), which stores the new
// factor in state.resultsZoom or state.compareZoom and redraws that page, passing the old factor
// along. In the other direction a view's zoomChanged signal reaches pageZoomChanged(), which
// stores the view's own zoom and updates the buttons and label if that page has the controls. The
// two pages keep separate zooms, so a tab switch sets the buttons again before it redraws.
void enableZoom(KvCommandBar* bar, QPushButton* (KvCommandBar::*button)() const, bool enabled)
{
    if (bar)
        (bar->*button)()->setEnabled(enabled);
}

} // namespace

int KvEditTextureDlg::customMetric(const QWidget* widget, int offset)
{
    // The host style's values, also where another style is in use.
    static const int fallback[] = {2, 20, 75};
    const QStyle* style = widget ? widget->style() : nullptr;
    // A PM_CustomBase value has a meaning only to the style that defines it, so the style is asked
    // only when it really is a KvStyle.
    if (style && qobject_cast<const KvStyle*>(style))
        return style->pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + offset), nullptr,
                                  widget);
    // Offsets 0 to 2 have a fallback and any other gives 0; buildResultsView() asks for offset 0
    // and so gets a spacing of 2 under another style.
    return offset >= 0 && offset < 3 ? fallback[offset] : 0;
}

QWidget* KvEditTextureDlg::buildViewTabs()
{
    // The order of the tabs matters: Results must be index 0 and Compare index 1, because the zoom
    // and redraw methods below test these numbers.
    viewTabs = new KvExtendedTabWidget(this, true);
    viewTabs->addTab(buildResultsView(viewTabs), QStringLiteral("Results"));
    viewTabs->addTab(buildCompareView(viewTabs), QStringLiteral("Compare"));
    // Connected after both pages are added, so a change of current tab while they are being added
    // does not start a redraw through viewTabChanged().
    connect(viewTabs, qOverload<QWidget*>(&KvExtendedTabWidget::currentChanged), this,
            &KvEditTextureDlg::viewTabChanged);
    return viewTabs;
}

QWidget* KvEditTextureDlg::buildResultsView(QWidget* parent)
{
    resultsPanel = new KvResultsPanel(parent, customMetric(this, 0));
    watchPageZoom(resultsPanel->view());
    watchProbe(resultsPanel->view(), resultsPanel->probeLine());
    connect(resultsPanel, &KvResultsPanel::saveAsClicked, this, &KvEditTextureDlg::fileSaveAs);
    connect(resultsPanel, &KvResultsPanel::openClicked, this, &KvEditTextureDlg::fileOpen);
    connect(resultsPanel, &KvResultsPanel::toAlbumClicked, this, &KvEditTextureDlg::saveToAlbum);
    connect(resultsPanel, &KvResultsPanel::copyClicked, this,
            &KvEditTextureDlg::editCopyToClipboard);
    connect(resultsPanel, &KvResultsPanel::pasteClicked, this,
            &KvEditTextureDlg::editPasteFromClipboard);
    return resultsPanel;
}

void KvEditTextureDlg::setZoomButtons(float zoom)
{
    // The comparisons are strict: at exactly kMaxZoom the zoom-in button is off, and at exactly
    // kMinZoom the zoom-out button is.
    enableZoom(commandBar, &KvCommandBar::zoomInButton, zoom < kMaxZoom);
    enableZoom(commandBar, &KvCommandBar::zoomOutButton, zoom > kMinZoom);
}

bool KvEditTextureDlg::zoomControlsFollow(const KvLayerResultView* view) const
{
    // The page in the background is redrawn too (on a resize, a change of
    // adjustment tab); it leaves the controls to the page showing, unless
    // that page has no picture yet, as in a new editor.
    if (!viewTabs)
        return true;
    const bool compareShowing = isComparePageShowing();
    // True when view is the page showing: both sides are true for Compare in front, both false for
    // Results in front. Without a comparePanel the left side is false, so the view counts as the
    // Results one.
    if ((comparePanel && view == comparePanel->view()) == compareShowing)
        return true;
    const KvImageWgt* showing = compareShowing ? comparePanel->display() : resultsPanel->display();
    return !showing || showing->image().isNull();
}

void KvEditTextureDlg::showOnPage(KvLayerResultView* view, const QImage& image, float zoom,
                                  float oldZoom)
{
    // The zoom is set before the image is displayed. The fit request serves one display only, so
    // the next ordinary redraw keeps its zoom.
    view->setZoom(zoom);
    view->display(image, oldZoom, state.fitRequest);
    state.fitRequest = false;
}

void KvEditTextureDlg::pageZoomChanged(KvLayerResultView* view)
{
    (comparePanel && view == comparePanel->view() ? state.compareZoom
                                                  : state.resultsZoom) = view->zoom();
    // The zoom is stored before this test, so a background page's zoom is remembered even when the
    // buttons and label stay with the other page.
    if (!zoomControlsFollow(view))
        return;
    enableZoom(commandBar, &KvCommandBar::zoomInButton, view->canZoomIn());
    enableZoom(commandBar, &KvCommandBar::zoomOutButton, view->canZoomOut());
    if (view->lastDisplayShown())
        setZoomLabel(view->zoom(), view->shownSize().width(), view->shownSize().height());
}

void KvEditTextureDlg::displayResult(const QImage& image, float oldZoom)
{
    if (!resultsPanel)
        return;
    if (image.isNull())
        return;
    // Shared with the caller's image until either changes; switching the
    // alpha buffer off detaches it.
    QImage source = image;
    // Reinterpreting relabels the stored pixels and does not blend them, so colours under
    // transparent pixels appear as they are stored.
    if (source.hasAlphaChannel())
        source.reinterpretAsFormat(QImage::Format_RGB32);
    *state.resultImage = source;
    showOnPage(resultsPanel->view(), source, state.resultsZoom, oldZoom);
}

void KvEditTextureDlg::setZoomLabel(float zoom, int width, int height)
{
    if (!commandBar)
        return;
    // A zoom of 0.25 with a shown size of 512 by 256 reads "Zoom Level : 25% (512 X 256)".
    const float percent = zoom * 100.0f;
    commandBar->zoomLabel()->setText(QStringLiteral("Zoom Level : %1% (%2 X %3)")
                                         .arg(truncToInt(percent))
                                         .arg(width)
                                         .arg(height));
}

bool KvEditTextureDlg::isComparePageShowing() const
{
    return viewTabs && viewTabs->currentIndex() == 1;
}

void KvEditTextureDlg::stepZoom(bool in, Qt::KeyboardModifiers modifiers)
{
    const bool compare = viewTabs && viewTabs->currentIndex() != 0;
    const float z0 = compare ? state.compareZoom : state.resultsZoom;
    const float z = in ? stepZoomIn(z0, modifiers) : stepZoomOut(z0, modifiers);
    if (in) {
        // After a step in there is room to step out again, so that button is enabled without a
        // test; the other branch mirrors this.
        enableZoom(commandBar, &KvCommandBar::zoomOutButton, true);
        if (z >= kMaxZoom)
            enableZoom(commandBar, &KvCommandBar::zoomInButton, false);
    } else {
        enableZoom(commandBar, &KvCommandBar::zoomInButton, true);
        if (z <= kMinZoom)
            enableZoom(commandBar, &KvCommandBar::zoomOutButton, false);
    }
    applyZoom(z);
}

void KvEditTextureDlg::applyZoom(float zoom)
{
    const KvBusyCursor busy;
    const bool compare = viewTabs && viewTabs->currentIndex() != 0;
    // The old zoom has to be read before the state is overwritten. Going from 1.0 to 1.25 stores
    // 1.25 and passes 1.0 to the redraw.
    const float z0 = compare ? state.compareZoom : state.resultsZoom;
    if (compare) {
        state.compareZoom = zoom;
        refreshCompare(z0);
    } else {
        state.resultsZoom = zoom;
        displayResult(*state.resultImage, z0);
    }
}

void KvEditTextureDlg::zoomIn()
{
    stepZoom(true, KvApp::modifierKeyState());
}

void KvEditTextureDlg::zoomOut()
{
    stepZoom(false, KvApp::modifierKeyState());
}

void KvEditTextureDlg::installZoomKeys()
{
    // Window-wide, for whichever page is showing; a key steps by a plain
    // quarter, as its own Ctrl is no fine step.
    QPushButton* zoomIn = commandBar ? commandBar->zoomInButton() : nullptr;
    QPushButton* zoomOut = commandBar ? commandBar->zoomOutButton() : nullptr;
    QPushButton* zoomFit = commandBar ? commandBar->zoomFitButton() : nullptr;
    struct ZoomKey
    {
        QList<QKeySequence> keys;
        std::function<void()> run;
        QPushButton* button;
    };
    // Actual pixels has no button of its own, so its entry carries nullptr and its keys are named
    // in the fit button's tooltip.
    const ZoomKey zoomKeys[] = {
        {QKeySequence::keyBindings(QKeySequence::ZoomIn), [this] { stepZoom(true, {}); }, zoomIn},
        {QKeySequence::keyBindings(QKeySequence::ZoomOut), [this] { stepZoom(false, {}); },
         zoomOut},
        {{QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { zoomToFit(); }, zoomFit},
        {{QKeySequence(Qt::CTRL | Qt::Key_1)}, [this] { applyZoom(1.0f); }, nullptr},
    };
    QStringList actualSize;
    for (const ZoomKey& zoomKey : zoomKeys) {
        QStringList names;
        for (const QKeySequence& key : zoomKey.keys) {
            // A platform may bind several keys to one action, so each gets its own shortcut, and
            // all their names are joined in the tooltip.
            auto* shortcut = new QShortcut(key, this);
            connect(shortcut, &QShortcut::activated, this, zoomKey.run);
            names << key.toString(QKeySequence::NativeText);
        }
        if (zoomKey.button)
            zoomKey.button->setToolTip(QStringLiteral("%1 (%2)").arg(
                zoomKey.button->text(), names.join(QStringLiteral(", "))));
        else
            actualSize = names;
    }
    // Must follow the loop, which sets the tooltip extended here and fills actualSize.
    if (zoomFit)
        zoomFit->setToolTip(
            zoomFit->toolTip()
            + QStringLiteral("; actual pixels (%1)").arg(actualSize.join(QStringLiteral(", "))));
}

void KvEditTextureDlg::watchPageZoom(KvLayerResultView* view)
{
    // The editor routes the zoom keys itself, to the page showing.
    view->setZoomKeysEnabled(false);
    // The view is captured because pageZoomChanged() needs to know which page the signal came
    // from.
    connect(view, &KvImageView::zoomChanged, this, [this, view] { pageZoomChanged(view); });
}

void KvEditTextureDlg::zoomToFit()
{
    if (!state.resultImage)
        return;
    const KvBusyCursor busy;
    state.fitRequest = true;
    if (viewTabs && viewTabs->currentIndex() != 0)
        refreshCompare(state.compareZoom);
    else
        displayResult(*state.resultImage, state.resultsZoom);
    // showOnPage() already clears the request, but displayResult() can return before reaching it,
    // for example on a null image. A request left set would make a later, unrelated redraw fit the
    // window.
    state.fitRequest = false;
}

void KvEditTextureDlg::viewTabChanged(QWidget*)
{
    if (!viewTabs || viewTabs->currentIndex() == 0) {
        // The buttons still reflect the page just left, so they are set from this page's zoom
        // first. The redraw passes the current zoom as the old one, since only the page has
        // changed.
        setZoomButtons(state.resultsZoom);
        displayResult(*state.resultImage, state.resultsZoom);
    } else {
        setZoomButtons(state.compareZoom);
        refreshCompare(state.compareZoom);
    }
}
