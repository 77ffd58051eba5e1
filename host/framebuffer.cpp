// KvFrameBuffer: a hint page and a picture page with its caption, view bar
// and probe line.
#include "host/framebuffer.h"

#include "host/durationtext.h"
#include "host/framechecker.h"
#include "host/framescale.h"
#include "host/frameviewbar.h"
#include "host/hostimageread.h"
#include "imaging/viewtransform.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvimageview.h"
#include "kvcore/kvpixelprobe.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Null until the application object exists, so each caller tests the result. Without a display
// view, mapFloat() uses default settings and followLayer() the file's default layer.
KvDisplayView* displayView()
{
    return kvApp ? kvApp->getDisplayView() : nullptr;
}

// A float as the probe shows it: enough digits for a render's range.
QString probeNumber(float value)
{
    // Five significant digits, with an exponent where the value needs one: 0.123456 gives 0.12346
    // and 123456 gives 1.2346e+05.
    return QString::number(double(value), 'g', 5);
}

} // namespace

KvFrameBuffer::KvFrameBuffer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvFrameBuffer"));
    m_pages = new QStackedLayout(this);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("KvFrameBufferHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true); // never wider than the room the docks leave
    m_hint->setEnabled(false); // drawn in the quiet colour of a hint
    // The order of these two calls fixes the page numbers: 0 is the hint, which clear() selects,
    // and 1 the picture, which showFrame() selects.
    m_pages->addWidget(m_hint);
    m_pages->addWidget(makePicturePage());
    setAcceptDrops(true);

    if (KvDisplayView* view = displayView())
        connect(view, &KvDisplayView::changed, this, &KvFrameBuffer::displayViewChanged);
}

QWidget* KvFrameBuffer::makePicturePage()
{
    auto* picture = new QWidget(this);
    auto* column = new QVBoxLayout(picture);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_caption = new QLabel(picture);
    m_caption->setObjectName(QStringLiteral("KvFrameBufferCaption"));
    m_caption->setContentsMargins(6, 3, 6, 0);
    m_caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_caption);
    m_bar = new KvFrameViewBar(picture);
    // Its keys work wherever the focus is inside the frame buffer.
    addActions(m_bar->keyActions());
    column->addWidget(m_bar);
    m_view = new KvImageView(picture, QStringLiteral("KvFrameBufferView"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFocusPolicy(Qt::StrongFocus); // for its zoom keys
    m_view->setZoomOutScaler(kvAreaScaled);
    // The fit depends on the viewport's size, so eventFilter() listens for the viewport's resize
    // events, not for those of the view around it.
    m_view->viewport()->installEventFilter(this);
    // m_atFit is worked out again from each zoom change: zooming by hand away from the fit clears
    // it, and coming back to exactly the fit zoom sets it. Later redraws and resizes refit only
    // while it is set.
    connect(m_view, &KvImageView::zoomChanged, this, [this] {
        m_atFit = !m_source.isNull() && m_view->zoom() == m_view->fitZoom(m_view->image());
    });
    column->addWidget(m_view, 1);

    // One line of fixed height, whether it holds text or not, that never
    // widens the window.
    m_probe = new QLabel(picture);
    m_probe->setObjectName(QStringLiteral("KvFrameBufferProbe"));
    m_probe->setContentsMargins(6, 0, 6, 2);
    m_probe->setFixedHeight(m_probe->fontMetrics().height() + 2);
    m_probe->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_probe->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_probe);
    connect(m_view, &KvImageView::probeMoved, this,
            [this](const QPoint& pixel) { m_probe->setText(probeTextAt(pixel)); });
    connect(m_view, &KvImageView::probeLeft, m_probe, &QLabel::clear);
    connect(m_view, &KvImageView::probeCopyRequested, this, [this](const QPoint& pixel) {
        QGuiApplication::clipboard()->setText(probeTextAt(pixel));
    });
    return picture;
}

void KvFrameBuffer::setHint(const QString& hint)
{
    m_hint->setText(hint);
}

QString KvFrameBuffer::hint() const
{
    return m_hint->text();
}

// clear() leaves the old text in the label, so a null source is what makes the caption empty.
QString KvFrameBuffer::caption() const
{
    return m_source.isNull() ? QString() : m_caption->text();
}

// Only float pictures pass through mapFloat(), so others need no redraw. With an empty function,
// mapFloat() uses KvViewTransform.
void KvFrameBuffer::setOcioApply(OcioApply apply)
{
    m_ocioApply = std::move(apply);
    if (m_source.isFloat())
        redraw(m_atFit);
}

void KvFrameBuffer::showReview(const KvFrameImage& image, const QString& caption)
{
    if (image.isNull())
        return;
    // Only the first of several reviews in a row saves what was on show; a second would otherwise
    // store the first review as the last render. The copy is taken before showFrame() replaces
    // m_source. If nothing was shown, a null image is stored, and showLastRender() then clears.
    if (!m_reviewing)
        m_lastRender = {m_source, this->caption()};
    showFrame(image, caption);
    m_reviewing = true;
}

void KvFrameBuffer::showLastRender()
{
    if (!m_reviewing)
        return;
    const Shown last = m_lastRender;
    m_lastRender = Shown();
    if (last.image.isNull())
        clear();
    else
        showImage(last.image, last.caption);
}

// Goes to present() rather than redraw(): the float mapping is not repeated and
// displayedImageChanged is not emitted, since m_display stays the same. A null overlay takes the
// drawn one away.
void KvFrameBuffer::setOverlay(const QImage& overlay)
{
    m_overlay = overlay;
    if (!m_source.isNull())
        present(m_atFit);
}

// The function replaces the whole probe text, for the clipboard too, from the next probe event on.
// An empty one brings back the frame buffer's own text.
void KvFrameBuffer::setProbeText(std::function<QString(const QPoint&)> probe)
{
    m_probeText = std::move(probe);
}

void KvFrameBuffer::showImage(const KvFrameImage& image, const QString& caption)
{
    // The host's own image ends a review and whatever it drew.
    m_reviewing = false;
    m_probeText = {};
    m_view->clearSplitMarker();
    showFrame(image, caption);
}

void KvFrameBuffer::showFrame(const KvFrameImage& image, const QString& caption)
{
    if (image.isNull())
        return clear();
    // A new size starts at the fit; a render filling in keeps the view.
    const bool fit = image.size() != m_source.size() || m_atFit;
    // True from float to float as well, because the new file may have other layers or details for
    // the bar to show. It is false only between two pictures that are both not float. Must be read
    // before m_source is replaced, as must the size above.
    const bool kindChanged = image.isFloat() || m_source.isFloat();
    m_source = image;
    // The layer is settled before the bar and the redraw below, so both use the one actually
    // loaded.
    if (m_source.isFloat())
        followLayer();
    m_caption->setText(caption);
    m_pages->setCurrentIndex(1);
    if (kindChanged)
        m_bar->showImageKind(m_source.isFloat(), m_source.info, m_source.layer());
    redraw(fit);
    // Its zoom keys work once it has the focus; take it while nothing else
    // in the window has.
    if (window()->isActiveWindow() && !window()->focusWidget())
        m_view->setFocus();
}

void KvFrameBuffer::clear()
{
    m_reviewing = false;
    m_source = KvFrameImage();
    m_display = QImage();
    m_checkerboard = QImage();
    m_probe->clear();
    // The next picture starts at the fit, whatever zoom the last one had.
    m_atFit = true;
    m_pages->setCurrentIndex(0);
    m_bar->showImageKind(false, KvFloatFileInfo(), QString());
    emit displayedImageChanged(m_display);
}

// Needs a float source, since floatImage is used unchecked; redraw() sees to that. The OCIO
// function runs only if the settings ask for it and one is set; when it returns false,
// KvViewTransform does the mapping. If that fails too, m_display is left null and the probe's own
// text is empty.
void KvFrameBuffer::mapFloat()
{
    const KvViewSettings settings = displayView() ? displayView()->settings() : KvViewSettings();
    const KvFloatPixels pixels = m_source.floatImage->pixels();
    if (settings.usesOcio() && m_ocioApply && m_ocioApply(pixels, settings, m_display))
        return;
    if (!KvViewTransform(settings).apply(pixels, m_display))
        m_display = QImage();
}

// m_display holds the picture without checkerboard or overlay, which present() adds to a copy of
// its own. The probe and the receivers of displayedImageChanged therefore get the picture's own
// colours.
void KvFrameBuffer::redraw(bool fit)
{
    if (m_source.isFloat())
        mapFloat();
    else
        m_display = m_source.image;
    present(fit);
    emit displayedImageChanged(m_display);
}

void KvFrameBuffer::present(bool fit)
{
    const KvAlphaForm form = m_source.isFloat() ? KvAlphaForm::Premultiplied
                                                : KvAlphaForm::Straight;
    QImage shown = kvOverCheckerboard(m_display, form, m_checkerboard);
    // An overlay of another size is kept but not drawn: one of 800 x 600 stays hidden over a 640 x
    // 480 picture and appears once a picture of its size is shown.
    if (!m_overlay.isNull() && m_overlay.size() == shown.size())
        shown = kvWithOverlay(shown, m_overlay);
    m_view->display(shown, m_view->zoom(), fit);
}

// Returns true only when m_source was replaced by another layer, read again from the file at its
// path. If that read fails, the layer already loaded stays on show and a warning is logged.
bool KvFrameBuffer::followLayer()
{
    const KvFloatFileInfo& info = m_source.info;
    // A layer this file does not have leaves it at its default one.
    const KvFloatLayerInfo* wanted = displayView() ? info.layer(displayView()->layer()) : nullptr;
    if (!wanted)
        wanted = info.layer(QString());
    // Both pointers come from the same info, so equal addresses mean the wanted layer is already
    // loaded and the file need not be read.
    if (!wanted || wanted == info.layer(m_source.layer()))
        return false;
    KvFrameImage layer;
    QString error;
    if (!kvHostReadImage(m_source.path, layer, &error, wanted->name)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // This also overwrites what info refers to, so neither info nor wanted may be used after it.
    m_source = layer;
    return true;
}

void KvFrameBuffer::displayViewChanged()
{
    if (!m_source.isFloat())
        return;
    if (followLayer())
        m_bar->showImageKind(true, m_source.info, m_source.layer());
    // Needed even when the layer stayed the same, because the view settings may have changed and
    // mapFloat() reads them afresh.
    redraw(m_atFit);
}

bool KvFrameBuffer::eventFilter(QObject* watched, QEvent* event)
{
    // Fits the image the view already has, without mapping or composing it again. The event is
    // still passed on, so the view handles its own resize.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_atFit
        && !m_source.isNull())
        m_view->display(m_view->image(), m_view->zoom(), true);
    return QWidget::eventFilter(watched, event);
}

namespace {

// Other URLs are skipped, so a web link dragged together with one file gives a single path. Null
// data gives an empty list.
QStringList localFiles(const QMimeData* data)
{
    QStringList paths;
    if (data) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile())
                paths << url.toLocalFile();
        }
    }
    return paths;
}

} // namespace

void KvFrameBuffer::dragEnterEvent(QDragEnterEvent* event)
{
    if (localFiles(event->mimeData()).isEmpty())
        return event->ignore();
    // The action is forced to copy because a drag source may delete its files after a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void KvFrameBuffer::dropEvent(QDropEvent* event)
{
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty())
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit filesDropped(paths);
}

QString KvFrameBuffer::probeText() const
{
    return m_probe->text();
}

QString KvFrameBuffer::probeTextAt(const QPoint& pixel) const
{
    if (m_probeText)
        return m_probeText(pixel);
    // Bounds are tested against the mapped picture, so a null one gives no text. The test also
    // guards the unchecked read of the float pixel below, at the same position.
    if (!m_display.rect().contains(pixel))
        return QString();
    // One pixel per mouse move: pixel() reads any format the file had.
    const QRgb shown = m_display.pixel(pixel);
    QString text = QStringLiteral("%1   %2").arg(pixelPositionText(pixel), pixelValueText(shown));
    if (m_source.isFloat()) {
        const float* p = m_source.floatImage->constPixel(pixel.x(), pixel.y());
        text += tr("   linear %1 %2 %3  A %4")
                    .arg(probeNumber(p[0]), probeNumber(p[1]), probeNumber(p[2]),
                         probeNumber(p[3]));
    } else if (m_display.hasAlphaChannel()) {
        text += tr("  A %1").arg(qAlpha(shown));
    }
    return text;
}

// A negative renderMsec means no render time is known and leaves that part out: "a.png", 640 x 480
// and -1 give "a.png  640 x 480". Zero counts as a time and is shown.
QString KvFrameBuffer::captionFor(const QString& name, const QSize& size, qint64 renderMsec)
{
    QString text = tr("%1  %2 x %3").arg(name).arg(size.width()).arg(size.height());
    if (renderMsec >= 0)
        text += tr("  rendered in %1").arg(kvDurationText(renderMsec));
    return text;
}
