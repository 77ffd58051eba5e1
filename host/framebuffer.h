// KvFrameBuffer: the main window's middle. Shows the current render as it
// fills in, then the finished render or the last image announced, fitted to
// the window, under a caption that names the image, its size and, for the
// host's own renders, how long it took. The picture is the editor's image
// view, with its zoom keys, Ctrl+wheel, drag panning and the probe line
// under it (Shift+click copies it); while it is at the fit, it fits again
// when the window is resized. Before the first image it
// shows a hint on where renders come from.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class KvImageView;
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
    void showImage(const QImage& image, const QString& caption);
    // Back to the hint.
    void clear();

    QImage image() const { return m_image; }
    QString caption() const;
    QString probeText() const;
    KvImageView* view() const { return m_view; }

    // "render-0001.png  640 x 480", with "  rendered in 1.2 s" when
    // `renderMsec` is not negative.
    static QString captionFor(const QString& name, const QSize& size, qint64 renderMsec = -1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The probe line's words for an image pixel; empty off the picture.
    QString probeTextAt(const QPoint& pixel) const;

    QStackedLayout* m_pages = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_probe = nullptr;
    KvImageView* m_view = nullptr;
    QImage m_image;
    bool m_atFit = true; // the view's zoom is the fit's
};
