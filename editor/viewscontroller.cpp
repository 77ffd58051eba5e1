// KvViewsController: the Results page, displaying an image at the current
// zoom, and the zoom controls of both pages.
#include "editor/viewscontroller.h"

#include "editing/composition.h"
#include "editing/editlayer.h"
#include "editor/busycursor.h"
#include "editor/commandbar.h"
#include "editor/comparecontroller.h"
#include "editor/comparepanel.h"
#include "editor/editorsession.h"
#include "editor/layerresultview.h"
#include "editor/probetext.h"
#include "editor/resultspanel.h"
#include "imaging/pixel.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayscale.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvimagewgt.h"
#include "kvcore/kvstyle.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <functional>

namespace {

// The host style's custom pixel metric PM_CustomBase + offset, also where
// another style is in use.
int customMetric(const QWidget* widget, int offset)
{
    static const int fallback[] = {2, 20, 75};
    const QStyle* style = widget ? widget->style() : nullptr;
    // Custom metric numbers mean something only to the style that defines them, so another style
    // is not asked.
    if (style && qobject_cast<const KvStyle*>(style))
        return style->pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + offset), nullptr,
                                  widget);
    return offset >= 0 && offset < 3 ? fallback[offset] : 0;
}

QString dlgTr(const char* text)
{
    return QCoreApplication::translate("KvEditTextureDlg", text);
}

} // namespace

KvViewsController::KvViewsController(KvEditorSession& session, KvAlbumStripController& album,
                                     QWidget* editor)
    : m_session(session), m_editor(editor),
      m_compare(std::make_unique<KvCompareController>(session, album))
{
    // The result is composed before the Compare page is refreshed. A Compare page in the
    // background is redrawn only when the signal asks for it; tabChanged() refreshes it when it is
    // next opened. Passing the current compareZoom as the old zoom says that the zoom has not
    // changed.
    connect(&session, &KvEditorSession::resultStale, this, [this](bool compareToo) {
        composeResult();
        if (compareToo || isComparePageShowing())
            m_compare->refresh(m_session.state.compareZoom);
    });
}

// Defined here because the header only forward-declares KvCompareController, and unique_ptr needs
// the complete type to delete it.
KvViewsController::~KvViewsController() = default;

KvExtendedTabWidget* KvViewsController::buildTabs(QWidget* parent)
{
    m_tabs = new KvExtendedTabWidget(parent, true);
    // The order of the pages is fixed: index 0 is Results and index 1 Compare, which
    // isComparePageShowing(), stepZoom(), applyZoom(), zoomToFit() and tabChanged() test by
    // number.
    m_tabs->addTab(buildResultsView(m_tabs), QStringLiteral("Results"));
    KvComparePanel* compare = m_compare->buildPage(m_tabs, customMetric(m_editor, 1));
    watchPageZoom(compare->view());
    installCompareToggleKey(compare);
    m_tabs->addTab(compare, QStringLiteral("Compare"));
    return m_tabs;
}

QWidget* KvViewsController::buildResultsView(QWidget* parent)
{
    m_results = new KvResultsPanel(parent, customMetric(m_editor, 0));
    watchPageZoom(m_results->view());
    m_results->view()->watchProbe(m_results->probeLine(), this,
                                  [this](const QPoint& pixel) { return resultsProbeAt(pixel); });
    return m_results;
}

QString KvViewsController::resultsProbeAt(const QPoint& pixel) const
{
    // There may be no active layer; the probe text is then made from the result alone, with null
    // for both layer images.
    const KvEditLayer* layer = m_session.activeEditLayer();
    return resultsProbeText(*m_session.state.resultImage, layer ? layer->sourceImage() : nullptr,
                            pixel, layer ? layer->floatImage() : nullptr);
}

void KvViewsController::composeResult()
{
    // A count rather than a flag, so holds can nest; nothing is composed until it is back to 0.
    if (m_session.state.suppressUpdates > 0)
        return;
    // A null composition leaves the previous picture on the page, but the size label is still
    // updated.
    const KvComposedResult composed = composeLayers(m_session.state);
    if (!composed.image.isNull())
        displayResult(composed.image, m_session.state.resultsZoom);
    setResultSizeLabel(composed.labelSize);
}

void KvViewsController::setResultSizeLabel(const QSize& size)
{
    if (m_results)
        m_results->showSize(size);
}

void KvViewsController::displayResult(const QImage& image, float oldZoom)
{
    if (!m_results || image.isNull())
        return;
    // Shared with the caller's image until either changes; switching the
    // alpha buffer off detaches it.
    QImage source = image;
    // Reinterpreting keeps the stored colours and merely stops the alpha from counting, so
    // transparent pixels show their colour instead of being blended.
    if (source.hasAlphaChannel())
        source.reinterpretAsFormat(QImage::Format_RGB32);
    // Callers may pass *state.resultImage itself as image; source is a handle of its own, so the
    // assignment below is harmless then. The new zoom comes from the state, so a caller changing
    // it must write resultsZoom first and pass the former value as oldZoom.
    KvEditorState& state = m_session.state;
    *state.resultImage = source;
    m_results->view()->setEmptyHint(QString());
    m_results->view()->showAt(source, state.resultsZoom, oldZoom, state.fitRequest);
}

void KvViewsController::showEmptyHint(bool withAlbum)
{
    // The hint is for an empty page only; displayResult() clears it with the first picture.
    if (!m_results || !m_session.state.resultImage->isNull())
        return;
    m_results->view()->setEmptyHint(
        withAlbum ? dlgTr("No image yet.\nDouble-click a thumbnail in the album below, open an "
                          "image file, or drop one on the Primary thumbnail.")
                  : dlgTr("No image yet.\nPaste one from the clipboard (Ctrl+V)."));
}

void KvViewsController::fitLargeResult()
{
    KvEditorState& state = m_session.state;
    if (!m_results || state.resultImage->isNull())
        return;
    // The fit rule only shrinks: an image that fits stays at 100 %.
    state.fitRequest = true;
    // displayResult() hands fitRequest on to the view. The flag is raised for this one call and
    // lowered right after, or later displays would be fitted as well.
    displayResult(*state.resultImage, state.resultsZoom);
    state.fitRequest = false;
}

void KvViewsController::showPasted(const QImage& image)
{
    // Written before displayResult(), which reads the new zoom from the state; with 1.0 as the old
    // zoom too, the picture is shown as if no zoom change took place.
    m_session.state.resultsZoom = 1.0f;
    displayResult(image, 1.0f);
    // The label tells the size of what is shown, now the pasted image.
    setResultSizeLabel(image.size());
}

void KvViewsController::setZoomLabel(float zoom, int width, int height)
{
    // The pages can be built and drawn before attachCommandBar(), so the label and button setters
    // do nothing until there is a bar.
    if (!m_commandBar)
        return;
    const float percent = zoom * 100.0f;
    m_commandBar->zoomLabel()->setText(QStringLiteral("Zoom Level : %1% (%2 X %3)")
                                           .arg(truncToInt(percent))
                                           .arg(width)
                                           .arg(height));
}

void KvViewsController::enableZoomIn(bool enabled)
{
    if (m_commandBar)
        m_commandBar->zoomInButton()->setEnabled(enabled);
}

void KvViewsController::enableZoomOut(bool enabled)
{
    if (m_commandBar)
        m_commandBar->zoomOutButton()->setEnabled(enabled);
}

void KvViewsController::setZoomButtons(float zoom)
{
    // Each button goes off at its own limit: at kMaxZoom only zooming out is left, at kMinZoom
    // only zooming in.
    enableZoomIn(zoom < kMaxZoom);
    enableZoomOut(zoom > kMinZoom);
}

bool KvViewsController::isComparePageShowing() const
{
    return m_tabs && m_tabs->currentIndex() == 1;
}

bool KvViewsController::zoomControlsFollow(const KvLayerResultView* view) const
{
    // The page in the background is redrawn too (on a resize, a change of
    // adjustment tab); it leaves the controls to the page showing, unless
    // that page has no picture yet, as in a new editor.
    if (!m_tabs)
        return true;
    const bool compareShowing = isComparePageShowing();
    const KvComparePanel* compare = m_compare->panel();
    // True when view belongs to the page showing: both sides true for the Compare view on the
    // Compare page, both false for the Results view on the Results page.
    if ((compare && view == compare->view()) == compareShowing)
        return true;
    const KvImageWgt* showing = compareShowing ? compare->display() : m_results->display();
    // Reached only for the background page, which gets the controls while the page showing has no
    // picture.
    return !showing || showing->image().isNull();
}

void KvViewsController::watchPageZoom(KvLayerResultView* view)
{
    // The editor routes the zoom keys itself, to the page showing.
    view->setZoomKeysEnabled(false);
    connect(view, &KvImageView::zoomChanged, this, [this, view] { pageZoomChanged(view); });
}

void KvViewsController::pageZoomChanged(KvLayerResultView* view)
{
    // The view's zoom is stored before the controls are considered, so a background page keeps its
    // state in step too. This is also how a zoom chosen by the view itself, as by the wheel, gets
    // into the state.
    const KvComparePanel* compare = m_compare->panel();
    KvEditorState& state = m_session.state;
    (compare && view == compare->view() ? state.compareZoom : state.resultsZoom) = view->zoom();
    if (!zoomControlsFollow(view))
        return;
    enableZoomIn(view->canZoomIn());
    enableZoomOut(view->canZoomOut());
    // The label gives the size shown, so it is left alone when the view's last display did not
    // show.
    if (view->lastDisplayShown())
        setZoomLabel(view->zoom(), view->shownSize().width(), view->shownSize().height());
}

void KvViewsController::stepZoom(bool in, Qt::KeyboardModifiers modifiers)
{
    const bool compare = m_tabs && m_tabs->currentIndex() != 0;
    // Each page has its own zoom, and the step starts from that of the page showing.
    const float z0 = compare ? m_session.state.compareZoom : m_session.state.resultsZoom;
    const float z = in ? stepZoomIn(z0, modifiers) : stepZoomOut(z0, modifiers);
    // A step in one direction makes the other possible again, and reaching the limit turns off the
    // button just used. This comes before applyZoom(), so that a zoomChanged from the redraw can
    // still set the buttons from the view's own limits.
    if (in) {
        enableZoomOut(true);
        if (z >= kMaxZoom)
            enableZoomIn(false);
    } else {
        enableZoomIn(true);
        if (z <= kMinZoom)
            enableZoomOut(false);
    }
    applyZoom(z);
}

void KvViewsController::applyZoom(float zoom)
{
    const KvBusyCursor busy;
    KvEditorState& state = m_session.state;
    const bool compare = m_tabs && m_tabs->currentIndex() != 0;
    // The old zoom must be read before the state is overwritten, as the redraw needs both. Going
    // from 1.0 to 1.25, displayResult() finds 1.25 in resultsZoom and gets 1.0 as oldZoom.
    const float z0 = compare ? state.compareZoom : state.resultsZoom;
    if (compare) {
        state.compareZoom = zoom;
        m_compare->refresh(z0);
    } else {
        state.resultsZoom = zoom;
        displayResult(*state.resultImage, z0);
    }
}

void KvViewsController::zoomIn()
{
    // The modifiers held at this moment affect the size of the step, unlike with the zoom keys,
    // which pass none.
    stepZoom(true, KvApp::modifierKeyState());
}

void KvViewsController::zoomOut()
{
    stepZoom(false, KvApp::modifierKeyState());
}

void KvViewsController::zoomToFit()
{
    KvEditorState& state = m_session.state;
    if (!state.resultImage)
        return;
    const KvBusyCursor busy;
    // The flag lives in the shared state and covers just this redraw, whichever page is showing.
    // The fitted zoom comes back through pageZoomChanged().
    state.fitRequest = true;
    if (m_tabs && m_tabs->currentIndex() != 0)
        m_compare->refresh(state.compareZoom);
    else
        displayResult(*state.resultImage, state.resultsZoom);
    state.fitRequest = false;
}

void KvViewsController::tabChanged()
{
    KvEditorState& state = m_session.state;
    // Before the tabs exist, the Results page is taken as the one showing. The buttons are set
    // from the stored zoom first, and the page is then redrawn with its zoom unchanged.
    if (!m_tabs || m_tabs->currentIndex() == 0) {
        setZoomButtons(state.resultsZoom);
        displayResult(*state.resultImage, state.resultsZoom);
    } else {
        setZoomButtons(state.compareZoom);
        m_compare->refresh(state.compareZoom);
    }
}

void KvViewsController::attachCommandBar(KvCommandBar* bar)
{
    // The bar must be stored first, since installZoomKeys() takes its buttons from it. Attach one
    // bar only: each call adds another set of shortcuts, and Qt treats equal keys in one window as
    // ambiguous.
    m_commandBar = bar;
    installZoomKeys();
}

void KvViewsController::installCompareToggleKey(KvComparePanel* compare)
{
    // Window-wide, whatever has focus, while the Compare page shows.
    const QKeySequence key(Qt::Key_T);
    compare->toggleButton()->setToolTip(
        QStringLiteral("Shows the other image (%1)").arg(key.toString(QKeySequence::NativeText)));
    if (!m_editor)
        return;
    auto* shortcut = new QShortcut(key, m_editor);
    // The shortcut belongs to the whole editor window, so the page is checked at each press; on
    // the Results page the key does nothing here.
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (isComparePageShowing())
            m_compare->toggleKeyPressed();
    });
}

void KvViewsController::installZoomKeys()
{
    // Window-wide, for whichever page is showing; a key steps by a plain
    // quarter, as its own Ctrl is no fine step.
    QPushButton* zoomIn = m_commandBar ? m_commandBar->zoomInButton() : nullptr;
    QPushButton* zoomOut = m_commandBar ? m_commandBar->zoomOutButton() : nullptr;
    QPushButton* zoomFit = m_commandBar ? m_commandBar->zoomFitButton() : nullptr;
    struct ZoomKey
    {
        QList<QKeySequence> keys;
        std::function<void()> run;
        QPushButton* button;
    };
    // One row per action: its keys, what they run and the button whose tip names them. Qt may list
    // several platform keys for zooming in or out. The 100 % row has no button, so the loop puts
    // its key names into actualSize instead.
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
            auto* shortcut = new QShortcut(key, m_editor);
            // The connection keeps its own copy of run, so it outlives this local table.
            connect(shortcut, &QShortcut::activated, this, zoomKey.run);
            names << key.toString(QKeySequence::NativeText);
        }
        if (zoomKey.button)
            zoomKey.button->setToolTip(QStringLiteral("%1 (%2)").arg(
                zoomKey.button->text(), names.join(QStringLiteral(", "))));
        else
            actualSize = names;
    }
    // Done after the loop, which writes the whole tip of the fit button: "text (Ctrl+0)" becomes
    // "text (Ctrl+0); actual pixels (Ctrl+1)".
    if (zoomFit)
        zoomFit->setToolTip(
            zoomFit->toolTip()
            + QStringLiteral("; actual pixels (%1)").arg(actualSize.join(QStringLiteral(", "))));
}
