// The view tabs, the Results page, displaying an image at the current zoom and
// the zoom controls that serve whichever page is showing.
#include "editor/edittexturedlg.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>

#include "editor/imagewgt.h"
#include "editor/layerresultview.h"
#include "imaging/displayscale.h"
#include "imaging/pixel.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvstyle.h"

namespace {

const char* const kResultsViewHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Results View:</b><br>Displays the resulting image from all adjustment and blending "
    "operations.<br><br><i>Panning:</i> hold down the left mouse button and drag, or use the "
    "scroll bars.<br><i>Zooming:</i> Use the Zoom buttons to adjust the viewing scale.<br>");

const char* const kResultsCommandsHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Results View Commands:</b><br><br><i>Image Size:</i> Displays the final pixel size for "
    "the image.<br><i>Save As...:</i> Saves the image using the standard File dialog.<br><i>Copy "
    "to Album:</i> Copies the image into the album, where it can then be used as one of the "
    "image sources for further adjustments or blending.<br><i>Copy to Clipboard:</i> Copies the "
    "image to the clipboard so it can be pasted into a different application.<br><i>Paste from "
    "Clipboard:</i> Allows you to paste an image into the Editor from another application. "
    "Generally, you would then use the Copy to Album action to allow using the image for "
    "additional blending operations.<br>");

struct ResultsTool
{
    const char* name;
    const char* text;
    const char* shortcut;
    int icon;
    void (KvEditTextureDlg::*slot)();
    bool spacerAfter;
};

void setButtonEnabled(QPushButton* button, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
}

} // namespace

int KvEditTextureDlg::customMetric(const QWidget* widget, int offset)
{
    // The host style's values, also where another style is in use.
    static const int fallback[] = {2, 20, 75};
    const QStyle* style = widget ? widget->style() : nullptr;
    if (style && qobject_cast<const KvStyle*>(style))
        return style->pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + offset), nullptr,
                                  widget);
    return offset >= 0 && offset < 3 ? fallback[offset] : 0;
}

QWidget* KvEditTextureDlg::buildViewTabs()
{
    viewTabs = new KvExtendedTabWidget(this, true);
    viewTabs->addTab(buildResultsView(viewTabs), QStringLiteral("Results"));
    viewTabs->addTab(buildCompareView(viewTabs), QStringLiteral("Compare"));
    connect(viewTabs, qOverload<QWidget*>(&KvExtendedTabWidget::currentChanged), this,
            &KvEditTextureDlg::viewTabChanged);
    return viewTabs;
}

QWidget* KvEditTextureDlg::buildResultsView(QWidget* parent)
{
    const int spacing = customMetric(this, 0);
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("KvWgtView"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(spacing, spacing, spacing, spacing);
    column->setSpacing(spacing);

    resultsScrollView = new KvLayerResultView(page, QStringLiteral("resultsScrollView"));
    resultsScrollView->setWhatsThis(tr(kResultsViewHelp));
    column->addWidget(resultsScrollView);
    resultsDisplay = new KvImageWgt(resultsScrollView->viewport(),
                                    QStringLiteral("resultsDisplayWgt"));
    resultsScrollView->setWidget(resultsDisplay);

    auto* row = new QHBoxLayout();
    row->setSpacing(spacing);
    column->addLayout(row);
    const QString commandsHelp = tr(kResultsCommandsHelp);
    resultSizeLabel = new QLabel(QStringLiteral("(image size)"), page);
    resultSizeLabel->setWhatsThis(commandsHelp);
    row->addWidget(resultSizeLabel);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    static const ResultsTool tools[] = {
        {"tbSaveAs", "Save the current image to disk (Ctrl+S)", "Ctrl+S", 160,
         &KvEditTextureDlg::fileSaveAs, true},
        {"tbOpen", "Open an image", nullptr, 159, &KvEditTextureDlg::fileOpen, true},
        {"tbRenderToAlbum", "Copy the current image into the Album", nullptr, 158,
         &KvEditTextureDlg::saveToAlbum, true},
        {"tbCopy", "Copy the image to the clipboard (Ctrl+C)", "Ctrl+C", 162,
         &KvEditTextureDlg::editCopyToClipboard, false},
        {"tbPaste", "Paste the clipboard image (Ctrl+V)", "Ctrl+V", 163,
         &KvEditTextureDlg::editPasteFromClipboard, false},
    };
    for (const ResultsTool& tool : tools) {
        auto* button = new QToolButton(page);
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setText(QString::fromLatin1(tool.text));
        button->setToolTip(QString::fromLatin1(tool.text));
        button->setWhatsThis(commandsHelp);
        button->setIcon(style()->standardIcon(
            QStyle::StandardPixmap(QStyle::SP_CustomBase + tool.icon), nullptr, this));
        if (tool.shortcut)
            button->setShortcut(QKeySequence(QString::fromLatin1(tool.shortcut)));
        connect(button, &QToolButton::clicked, this, tool.slot);
        row->addWidget(button);
        if (tool.spacerAfter)
            row->addItem(new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    }
    return page;
}

void KvEditTextureDlg::setZoomButtons(float zoom)
{
    setButtonEnabled(zoomInButton, zoom < kMaxZoom);
    setButtonEnabled(zoomOutButton, zoom > kMinZoom);
}

bool KvEditTextureDlg::zoomControlsFollow(const KvLayerResultView* view) const
{
    // The page in the background is redrawn too (on a resize, a change of
    // adjustment tab); it leaves the controls to the page showing, unless
    // that page has no picture yet, as in a new editor.
    if (!viewTabs)
        return true;
    const bool compareShowing = isComparePageShowing();
    if ((view == compareScrollView) == compareShowing)
        return true;
    const KvImageWgt* showing = compareShowing ? compareDisplay : resultsDisplay;
    return !showing || showing->image().isNull();
}

KvEditTextureDlg::ScaleOutcome KvEditTextureDlg::scaleForView(const QImage& image,
                                                              KvLayerResultView* view, float& zoom,
                                                              QImage& displayed,
                                                              bool& gaveUpAtFloor)
{
    const bool controls = zoomControlsFollow(view);
    if (controls)
        setZoomButtons(zoom);
    const QSize box = view->contentsRect().size();
    const int w = image.width();
    const int h = image.height();
    if (truncToInt(float(w) * zoom) <= box.width() && truncToInt(float(h) * zoom) <= box.height())
        state.fitRequest = true;
    if (state.fitRequest) {
        const KvScaledImage fitted = fitScale(image, box.width(), box.height());
        displayed = fitted.image;
        zoom = w > 0 ? float(fitted.image.width()) / float(w) : 0.0f;
        state.fitRequest = false;
        if (controls) {
            setButtonEnabled(zoomOutButton, false);
            setButtonEnabled(zoomInButton, true);
        }
        gaveUpAtFloor = false;
        return ScaleOutcome::Shown;
    }
    displayed = zoomScale(image, zoom);
    if (!zoomAllocationRefused(image, zoom, displayed)) {
        gaveUpAtFloor = false;
        return ScaleOutcome::Shown;
    }
    // The memory limit: say so, step the zoom down and let the caller retry.
    // At the lowest zoom a retry cannot succeed, so the display gives up
    // there, and reports that only once until a display succeeds again.
    const float floorZoom = 0.01f;
    const bool atFloor = !(zoom > floorZoom);
    if (!(atFloor && gaveUpAtFloor)) {
        QMessageBox::information(
            kvApp ? kvApp->getDialogParent() : this, QStringLiteral("Clipboard"),
            QStringLiteral("Memory limit reached for image scaling."), QMessageBox::Ok);
    }
    if (controls) {
        setButtonEnabled(zoomOutButton, true);
        setButtonEnabled(zoomInButton, false);
    }
    if (atFloor) {
        gaveUpAtFloor = true;
        return ScaleOutcome::GaveUp;
    }
    zoom -= 0.5f;
    if (!(zoom > floorZoom))
        zoom = floorZoom;
    return ScaleOutcome::Retry;
}

QPointF KvEditTextureDlg::viewCentre(KvLayerResultView* view, const QWidget* display)
{
    const float cx = float(view->contentsX())
        + 0.5f * float(std::min(display->width(), view->visibleWidth()));
    const float cy = float(view->contentsY())
        + 0.5f * float(std::min(display->height(), view->visibleHeight()));
    view->resizeContents(view->viewport()->width(), view->viewport()->height());
    return QPointF(cx, cy);
}

void KvEditTextureDlg::showInView(KvLayerResultView* view, KvImageWgt* display, const QImage& shown,
                                  const QPointF& centre, float zoom, float oldZoom)
{
    view->resizeContents(shown.width(), shown.height());
    if (zoomControlsFollow(view))
        setZoomLabel(zoom, shown.width(), shown.height());
    const float ratio = oldZoom != 0.0f ? zoom / oldZoom : 0.0f;
    view->center(truncToInt(float(centre.x()) * ratio), truncToInt(float(centre.y()) * ratio));
    display->setImage(shown);
    display->resize(shown.size());
    display->update();
}

void KvEditTextureDlg::keepPicture(KvLayerResultView* view, const KvImageWgt* display,
                                   const QPointF& centre)
{
    view->resizeContents(display->image().width(), display->image().height());
    view->center(truncToInt(centre.x()), truncToInt(centre.y()));
}

void KvEditTextureDlg::displayResult(const QImage& image, float oldZoom)
{
    if (!resultsScrollView || !resultsDisplay)
        return;
    if (image.isNull())
        return;
    // Shared with the caller's image until either changes; switching the
    // alpha buffer off detaches it.
    QImage source = image;
    if (source.hasAlphaChannel())
        source.reinterpretAsFormat(QImage::Format_RGB32);
    *state.resultImage = source;

    const QPointF centre = viewCentre(resultsScrollView, resultsDisplay);
    QImage shown;
    float zoom = state.resultsZoom;
    const ScaleOutcome outcome = scaleForView(source, resultsScrollView, zoom, shown,
                                              resultsGaveUpAtFloor);
    state.resultsZoom = zoom;
    if (outcome == ScaleOutcome::Retry) {
        displayResult(source, oldZoom);
        return;
    }
    if (outcome == ScaleOutcome::GaveUp) {
        keepPicture(resultsScrollView, resultsDisplay, centre);
        return;
    }
    showInView(resultsScrollView, resultsDisplay, shown, centre, state.resultsZoom, oldZoom);
}

void KvEditTextureDlg::setZoomLabel(float zoom, int width, int height)
{
    if (!zoomLabel)
        return;
    const float percent = zoom * 100.0f;
    zoomLabel->setText(QStringLiteral("Zoom Level : %1% (%2 X %3)")
                           .arg(truncToInt(percent))
                           .arg(width)
                           .arg(height));
}

bool KvEditTextureDlg::isComparePageShowing() const
{
    return viewTabs && viewTabs->currentIndex() == 1;
}

void KvEditTextureDlg::stepZoom(bool in)
{
    KvApp::setBusyCursor();
    const bool compare = viewTabs && viewTabs->currentIndex() != 0;
    const float z0 = compare ? state.compareZoom : state.resultsZoom;
    const Qt::KeyboardModifiers modifiers = KvApp::modifierKeyState();
    const float z = in ? stepZoomIn(z0, modifiers) : stepZoomOut(z0, modifiers);
    if (in) {
        setButtonEnabled(zoomOutButton, true);
        if (z >= kMaxZoom)
            setButtonEnabled(zoomInButton, false);
    } else {
        setButtonEnabled(zoomInButton, true);
        if (z <= kMinZoom)
            setButtonEnabled(zoomOutButton, false);
    }
    if (compare) {
        state.compareZoom = z;
        refreshCompare(z0);
    } else {
        state.resultsZoom = z;
        displayResult(*state.resultImage, z0);
    }
    KvApp::clearBusyCursor();
}

void KvEditTextureDlg::zoomIn()
{
    stepZoom(true);
}

void KvEditTextureDlg::zoomOut()
{
    stepZoom(false);
}

void KvEditTextureDlg::zoomToFit()
{
    if (!state.resultImage)
        return;
    KvApp::setBusyCursor();
    state.fitRequest = true;
    if (viewTabs && viewTabs->currentIndex() != 0)
        refreshCompare(state.compareZoom);
    else
        displayResult(*state.resultImage, state.resultsZoom);
    state.fitRequest = false;
    KvApp::clearBusyCursor();
}

void KvEditTextureDlg::viewTabChanged(QWidget*)
{
    if (!viewTabs || viewTabs->currentIndex() == 0) {
        setZoomButtons(state.resultsZoom);
        displayResult(*state.resultImage, state.resultsZoom);
    } else {
        setZoomButtons(state.compareZoom);
        refreshCompare(state.compareZoom);
    }
}
