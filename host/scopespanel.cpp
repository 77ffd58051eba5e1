/*
 * Counts the shown image into histograms and a waveform and makes the clipping overlay. Counting
 * is put off: setImage() marks the scopes stale, and refreshScopes() runs once the panel is
 * visible or a getter needs the result. The overlay does not wait for the panel, since the viewer
 * draws it: while the action is checked, each new image remakes it and clipOverlayChanged()
 * carries it out.
 */
#include "host/scopespanel.h"

#include "host/scopewaveformview.h"
#include "imaging/clipoverlay.h"
#include "imaging/levels.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

KvScopesPanel::KvScopesPanel(QWidget* parent) : QDockWidget(tr("Scopes"), parent)
{
    setObjectName("scopesPanel");
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    m_histogramView = new KvScopeHistogramView(body);
    m_waveformView = new KvScopeWaveformView(body);

    auto* bar = new QHBoxLayout;
    m_waveformTraces = new QComboBox(body);
    m_waveformTraces->setObjectName("waveformTraces");
    m_waveformTraces->addItem(tr("RGB Waveform"));
    m_waveformTraces->addItem(tr("Luminance Waveform"));
    m_clipAction = new QAction(tr("Show Clipping"), this);
    m_clipAction->setObjectName("showClipping");
    m_clipAction->setCheckable(true);
    m_clipAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_K));
    m_clipAction->setToolTip(tr("Marks pixels at 255 in red and at 0 in blue (%1)")
                                 .arg(m_clipAction->shortcut().toString(QKeySequence::NativeText)));
    auto* clipButton = new QToolButton(body);
    clipButton->setDefaultAction(m_clipAction);
    bar->addWidget(m_waveformTraces, 1);
    bar->addWidget(clipButton);

    layout->addWidget(m_histogramView, 1);
    layout->addLayout(bar);
    layout->addWidget(m_waveformView, 1);
    setWidget(body);
    // The key works wherever the panel is docked, as long as it is shown.
    addAction(m_clipAction);

    connect(m_clipAction, &QAction::toggled, this, [this] { refreshOverlay(); });
    // Another choice of traces only redraws the waveform already counted; the image is not read
    // again.
    connect(m_waveformTraces, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { redrawWaveform(); });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && m_stale)
            refreshScopes();
    });
}

void KvScopesPanel::setImage(const QImage& image)
{
    m_image = image;
    m_stale = true;
    if (isVisible())
        refreshScopes();
    if (showsClipping())
        refreshOverlay();
}

const KvHistogramData& KvScopesPanel::histogram(KvScopeTrace trace) const
{
    // Asking can trigger the counting from a const method, hence the mutable members. The returned
    // reference points into the histogram view, so its contents change with the next refresh.
    if (m_stale)
        refreshScopes();
    return m_histogramView->histograms()[size_t(trace)];
}

const KvWaveform& KvScopesPanel::waveform() const
{
    if (m_stale)
        refreshScopes();
    return m_waveform;
}

bool KvScopesPanel::showsClipping() const
{
    return m_clipAction->isChecked();
}

void KvScopesPanel::setShowsClipping(bool on)
{
    // Goes through the action, so toggled() remakes the overlay just as a click does; setting the
    // state it already has does nothing.
    m_clipAction->setChecked(on);
}

void KvScopesPanel::refreshScopes() const
{
    m_stale = false;
    KvScopeHistogramView::Histograms histograms;
    for (int t = 0; t < kScopeTraces; ++t) {
        if (m_image.isNull())
            histograms[size_t(t)].clear();
        else
            histogramOf(m_image, levelTypeOf(KvScopeTrace(t)), histograms[size_t(t)]);
    }
    m_histogramView->setHistograms(histograms);
    // A column for each pixel up to the limit: an image 300 wide gets 300 columns, one 1920 wide
    // gets 512.
    m_waveform = KvWaveform::of(m_image, std::min(m_image.width(), kWaveformColumns));
    redrawWaveform();
}

void KvScopesPanel::redrawWaveform() const
{
    // Index 1 is the luminance entry, by the order in which the constructor adds the items.
    m_waveformView->setWaveformImage(
        kvWaveformImage(m_waveform, m_waveformTraces->currentIndex() == 1));
}

void KvScopesPanel::refreshOverlay()
{
    const QImage overlay = showsClipping() ? clipOverlay(m_image) : QImage();
    // Going from no overlay to none is not announced. Going from an overlay to none is, so that
    // the viewer takes the old marks away.
    if (overlay.isNull() && m_overlay.isNull())
        return;
    m_overlay = overlay;
    emit clipOverlayChanged(m_overlay);
}
