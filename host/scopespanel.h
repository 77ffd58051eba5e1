// KvScopesPanel: a dockable panel of scopes for the image a viewer shows:
// the histogram (red, green and blue overlaid, and the luminance) and the
// waveform. It also makes the clipping overlay, which the viewer draws.
#pragma once

#include "host/scopehistogramview.h"
#include "imaging/waveform.h"

#include <QDockWidget>
#include <QImage>

class KvScopeWaveformView;
class QAction;
class QComboBox;

class KvScopesPanel : public QDockWidget
{
    Q_OBJECT
public:
    // Scope columns at most: finer than the panel is ever drawn.
    static constexpr int kWaveformColumns = 512;

    explicit KvScopesPanel(QWidget* parent = nullptr);

    // The 8-bit image as shown (after the view). A hidden panel counts it
    // when it is next shown or asked; the overlay follows at once.
    void setImage(const QImage& image);
    QImage image() const { return m_image; }

    // The scopes of the current image.
    const KvHistogramData& histogram(KvScopeTrace trace) const;
    const KvWaveform& waveform() const;

    // "Show Clipping", checkable, with its key; a window may add it to a
    // menu as well.
    QAction* clipAction() const { return m_clipAction; }
    bool showsClipping() const;
    void setShowsClipping(bool on);
    // clipOverlay() of the image while clipping shows, otherwise null.
    QImage clipOverlayImage() const { return m_overlay; }

signals:
    // The overlay to draw over the image; null when there is none.
    void clipOverlayChanged(const QImage& overlay);

private:
    void refreshScopes() const;
    void refreshOverlay();
    void redrawWaveform() const;

    QImage m_image;
    QImage m_overlay;
    mutable bool m_stale = false;
    mutable KvWaveform m_waveform;
    KvScopeHistogramView* m_histogramView = nullptr;
    KvScopeWaveformView* m_waveformView = nullptr;
    QComboBox* m_waveformTraces = nullptr;
    QAction* m_clipAction = nullptr;
};
