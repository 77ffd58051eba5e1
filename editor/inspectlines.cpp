// The lines under the Results and Compare views that inspect pixels: the
// probe (the pixel under the cursor), the difference figures of the two
// compared images, and the wipe's split marker with each side's name.
#include "editor/edittexturedlg.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "editing/editlayer.h"
#include "editor/comparecanvas.h"
#include "editor/comparepanel.h"
#include "editor/idmenu.h"
#include "editor/layerresultview.h"
#include "editor/probetext.h"
#include "imaging/imagediff.h"
#include "imaging/pixel.h"
#include "kvcore/kvfloatslider.h"

// Fills the line while the cursor moves over the view, empties it when the cursor leaves, and
// copies the text on request. Moving and copying share textAt, so the clipboard gets the same
// wording as the line. textAt checks for the compare view on each call, so comparePanel may be
// created after this connection is made.
void KvEditTextureDlg::watchProbe(KvLayerResultView* view, QLabel* line)
{
    const auto textAt = [this, view](const QPoint& pixel) {
        return comparePanel && view == comparePanel->view() ? compareProbeAt(pixel)
                                                            : resultsProbeAt(pixel);
    };
    connect(view, &KvImageView::probeMoved, line,
            [line, textAt](const QPoint& pixel) { line->setText(textAt(pixel)); });
    connect(view, &KvImageView::probeLeft, line, &QLabel::clear);
    connect(view, &KvImageView::probeCopyRequested, this, [textAt](const QPoint& pixel) {
        QGuiApplication::clipboard()->setText(textAt(pixel));
    });
}

// Without an active layer the text is made from the result alone, with null as the source.
// state.resultImage must exist.
QString KvEditTextureDlg::resultsProbeAt(const QPoint& pixel) const
{
    const KvEditLayer* layer = activeEditLayer();
    return resultsProbeText(*state.resultImage, layer ? layer->sourceImage() : nullptr, pixel);
}

// The name is whatever the side's menu button shows; it is empty while there is no compare panel
// or button.
QString KvEditTextureDlg::compareChoiceName(int side) const
{
    const QAbstractButton* button = comparePanel ? KvIdMenu::ownerButton(comparePanel->menu(side))
                                                 : nullptr;
    return button ? button->text() : QString();
}

QString KvEditTextureDlg::compareProbeAt(const QPoint& pixel) const
{
    return compareProbeText(state.compareImage0, compareChoiceName(0), state.compareImage1,
                            compareChoiceName(1), pixel);
}

// Brings the split marker and the figures line up to date with the compare type. split means
// something different for each: the marker's position in a wipe, the threshold in Highlight, the
// gain in Difference.
void KvEditTextureDlg::refreshCompareInspection(float split)
{
    const QImage* image0 = state.compareImage0;
    const QImage* image1 = state.compareImage1;
    const bool both = image0 && image1;
    const int type = state.compareType;

    if (!comparePanel)
        return;
    KvLayerResultView* view = comparePanel->view();
    const bool wipe = type == KvCompareHorizontalWipe || type == KvCompareVerticalWipe;
    if (both && wipe) {
        const bool across = type == KvCompareHorizontalWipe;
        // The marker is measured on the canvas that holds both images, which may differ in size.
        // On a canvas 640 wide, a horizontal wipe with split 0.25 puts it at 160.
        const QSize canvas = diffPlacement(image0->size(), image1->size()).canvas;
        const int extent = across ? canvas.width() : canvas.height();
        view->setSplitMarker(across ? Qt::Horizontal : Qt::Vertical,
                             truncToInt(float(extent) * split), compareChoiceName(0),
                             compareChoiceName(1));
    } else {
        // Needed on a change of type or the loss of an image, or the last wipe's marker would stay
        // on the view.
        view->clearSplitMarker();
    }

    QLabel* figures = comparePanel->figuresLine();
    const bool difference = type == KvCompareDifference || type == KvCompareHighlight;
    figures->setVisible(difference);
    // Cleared before the early returns below, so that no path leaves the previous comparison's
    // figures in the tooltip.
    figures->setToolTip(QString());
    if (!difference)
        return;
    if (!both) {
        figures->setText(tr("Choose two images to compare."));
        return;
    }
    const bool highlight = type == KvCompareHighlight;
    // Difference compares with threshold 0. Its gain is not passed to diffImages(), so moving the
    // slider there changes the label in front of the figures but not the figures.
    const int threshold = highlight ? highlightThreshold(split) : 0;
    const KvImageDiff diff = diffImages(*image0, *image1, threshold);
    // For identical images the threshold or gain says nothing, so the description stands alone.
    if (diff.identical) {
        figures->setText(describeImageDiff(diff));
        return;
    }
    const QString setting = highlight ? tr("Threshold %1").arg(threshold)
                                      : tr("Gain ×%1").arg(differenceGain(split));
    figures->setText(setting + QStringLiteral(": ") + describeImageDiff(diff));
    // The whole line, where the page is too narrow for it.
    figures->setToolTip(figures->text());
}

// Hands the share on unscaled and refreshes nothing itself, so the slider's value has to use the
// same scale as the share.
void KvEditTextureDlg::compareSplitDragged(float share)
{
    if (comparePanel)
        comparePanel->slider()->setValue(share);
}
