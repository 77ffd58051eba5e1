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

#include "editor/comparepanel.h"
#include "editor/layerresultview.h"
#include "imaging/pixel.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayscale.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvimagewgt.h"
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
    resultsDisplay = resultsScrollView->display();
    resultsDisplay->setObjectName(QStringLiteral("resultsDisplayWgt"));
    watchPageZoom(resultsScrollView);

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
    if ((comparePanel && view == comparePanel->view()) == compareShowing)
        return true;
    const KvImageWgt* showing = compareShowing ? comparePanel->display() : resultsDisplay;
    return !showing || showing->image().isNull();
}

void KvEditTextureDlg::showOnPage(KvLayerResultView* view, const QImage& image, float zoom,
                                  float oldZoom)
{
    view->setZoom(zoom);
    view->display(image, oldZoom, state.fitRequest);
    state.fitRequest = false;
}

void KvEditTextureDlg::pageZoomChanged(KvLayerResultView* view)
{
    (comparePanel && view == comparePanel->view() ? state.compareZoom
                                                  : state.resultsZoom) = view->zoom();
    if (!zoomControlsFollow(view))
        return;
    setButtonEnabled(zoomInButton, view->canZoomIn());
    setButtonEnabled(zoomOutButton, view->canZoomOut());
    if (view->lastDisplayShown())
        setZoomLabel(view->zoom(), view->shownSize().width(), view->shownSize().height());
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
    showOnPage(resultsScrollView, source, state.resultsZoom, oldZoom);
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

void KvEditTextureDlg::stepZoom(bool in, Qt::KeyboardModifiers modifiers)
{
    const bool compare = viewTabs && viewTabs->currentIndex() != 0;
    const float z0 = compare ? state.compareZoom : state.resultsZoom;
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
    applyZoom(z);
}

void KvEditTextureDlg::applyZoom(float zoom)
{
    const KvBusyCursor busy;
    const bool compare = viewTabs && viewTabs->currentIndex() != 0;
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
    struct ZoomKey
    {
        QList<QKeySequence> keys;
        std::function<void()> run;
        QPushButton* button;
    };
    const ZoomKey zoomKeys[] = {
        {QKeySequence::keyBindings(QKeySequence::ZoomIn), [this] { stepZoom(true, {}); },
         zoomInButton},
        {QKeySequence::keyBindings(QKeySequence::ZoomOut), [this] { stepZoom(false, {}); },
         zoomOutButton},
        {{QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { zoomToFit(); }, zoomFitButton},
        {{QKeySequence(Qt::CTRL | Qt::Key_1)}, [this] { applyZoom(1.0f); }, nullptr},
    };
    QStringList actualSize;
    for (const ZoomKey& zoomKey : zoomKeys) {
        QStringList names;
        for (const QKeySequence& key : zoomKey.keys) {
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
    if (zoomFitButton)
        zoomFitButton->setToolTip(
            zoomFitButton->toolTip()
            + QStringLiteral("; actual pixels (%1)").arg(actualSize.join(QStringLiteral(", "))));
}

void KvEditTextureDlg::watchPageZoom(KvLayerResultView* view)
{
    // The editor routes the zoom keys itself, to the page showing.
    view->setZoomKeysEnabled(false);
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
    state.fitRequest = false;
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
