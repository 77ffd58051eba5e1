// KvFrameBuffer: the main window's middle. Shows the current render as it
// fills in, then the finished render or the last image announced, fitted to
// the window, under a caption that names the image, its size and, for the
// host's own renders, how long it took. The picture is the editor's image
// view, with its zoom keys, Ctrl+wheel, drag panning and the probe line
// under it (Shift+click copies it); while it is at the fit, it fits again
// when the window is resized. Zoomed out, the picture is area-filtered; at
// 100 % and above it shows pixels as they are. Before the first image it
// shows a hint on where renders come from.
//
// An EXR or HDR render is kept as float and shown through the host's
// display view (exposure, view, gamma, channel, layer), drawn again
// whenever those change; the view bar above the picture sets them. An
// image with alpha is drawn over a checkerboard.
#pragma once

#include "base/floatimage.h"
#include "base/viewsettings.h"
#include "host/frameimage.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class KvFrameViewBar;
class KvImageView;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QStackedLayout;

class KvFrameBuffer : public QWidget
{
    Q_OBJECT
public:
    explicit KvFrameBuffer(QWidget* parent = nullptr);

    void setHint(const QString& hint);
    QString hint() const;

    // Shows `image` under `caption`. A render that fills in hands over the
    // same size again and again; the view keeps its zoom and place for it.
    void showImage(const KvFrameImage& image, const QString& caption);
    // Back to the hint.
    void clear();

    // Shows an image that is not the host's own (an album entry, the A/B
    // comparison) in place of the last render, which showLastRender()
    // brings back. The next render shown ends the review.
    void showReview(const KvFrameImage& image, const QString& caption);
    bool isReviewing() const { return m_reviewing; }
    void showLastRender();

    // Drawn over the picture, pixel for pixel where its alpha is not 0
    // (the clipping marks); null removes it. A size other than the
    // picture's is ignored.
    void setOverlay(const QImage& overlay);
    // The probe line's words while set (the A/B's two values); empty gives
    // the image's own.
    void setProbeText(std::function<QString(const QPoint&)> probe);

    // The 8-bit image shown: an 8-bit file's own pixels, a float file's
    // display bytes through the view settings (alpha kept, before the
    // checkerboard).
    QImage image() const { return m_display; }
    // What was handed to showImage().
    const KvFrameImage& frameImage() const { return m_source; }
    QString caption() const;
    QString probeText() const;
    KvImageView* view() const { return m_view; }
    KvFrameViewBar* viewBar() const { return m_bar; }

    // How float pixels are mapped while the view settings name an
    // OpenColorIO display and view; without one (or when it fails) the
    // built-in view transform draws them.
    using OcioApply = std::function<bool(const KvFloatPixels& pixels,
                                         const KvViewSettings& settings, QImage& target)>;
    void setOcioApply(OcioApply apply);

    // "render-0001.png  640 x 480", with "  rendered in 1.2 s" when
    // `renderMsec` is not negative.
    static QString captionFor(const QString& name, const QSize& size, qint64 renderMsec = -1);

signals:
    // The 8-bit image shown changed: a new image, new view settings, or
    // none (back to the hint).
    void displayedImageChanged(const QImage& shown);
    // Local image files were dropped on the picture or the hint, in drop
    // order.
    void filesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* makePicturePage();
    void showFrame(const KvFrameImage& image, const QString& caption);
    // Maps and shows the source; `fit` as KvImageView::display takes it.
    void redraw(bool fit);
    // Puts the display bytes, the overlay and the checkerboard on screen.
    void present(bool fit);
    void mapFloat();
    // Reads the layer the display view names when the file has it and
    // shows another; true when it did.
    bool followLayer();
    void displayViewChanged();
    // The probe line's words for an image pixel; empty off the picture.
    QString probeTextAt(const QPoint& pixel) const;

    QStackedLayout* m_pages = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_probe = nullptr;
    KvFrameViewBar* m_bar = nullptr;
    KvImageView* m_view = nullptr;
    KvFrameImage m_source;
    QImage m_display;
    QImage m_checkerboard; // painted once for the size shown
    OcioApply m_ocioApply;
    QImage m_overlay;
    std::function<QString(const QPoint&)> m_probeText;
    bool m_reviewing = false;
    struct Shown
    {
        KvFrameImage image;
        QString caption;
    } m_lastRender;
    bool m_atFit = true; // the view's zoom is the fit's
};
