// KvFrameBuffer: a hint page and a picture page with its caption.
#include "host/framebuffer.h"

#include "host/durationtext.h"
#include "kvcore/kvimageview.h"
#include "kvcore/kvpixelprobe.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

KvFrameBuffer::KvFrameBuffer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvFrameBuffer"));
    m_pages = new QStackedLayout(this);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("KvFrameBufferHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true); // never wider than the room the docks leave
    m_hint->setEnabled(false); // drawn in the quiet colour of a hint
    m_pages->addWidget(m_hint);

    auto* picture = new QWidget(this);
    auto* column = new QVBoxLayout(picture);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_caption = new QLabel(picture);
    m_caption->setObjectName(QStringLiteral("KvFrameBufferCaption"));
    m_caption->setContentsMargins(6, 3, 6, 0);
    m_caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_caption);
    m_view = new KvImageView(picture, QStringLiteral("KvFrameBufferView"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFocusPolicy(Qt::StrongFocus); // for its zoom keys
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &KvImageView::zoomChanged, this,
            [this] { m_atFit = !m_image.isNull() && m_view->zoom() == m_view->fitZoom(m_image); });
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
    m_pages->addWidget(picture);
}

void KvFrameBuffer::setHint(const QString& hint)
{
    m_hint->setText(hint);
}

QString KvFrameBuffer::hint() const
{
    return m_hint->text();
}

QString KvFrameBuffer::caption() const
{
    return m_image.isNull() ? QString() : m_caption->text();
}

void KvFrameBuffer::showImage(const QImage& image, const QString& caption)
{
    if (image.isNull())
        return clear();
    // A new size starts at the fit; a render filling in keeps the view.
    const bool fit = image.size() != m_image.size() || m_atFit;
    m_image = image;
    m_caption->setText(caption);
    m_pages->setCurrentIndex(1);
    m_view->display(image, m_view->zoom(), fit);
    // Its zoom keys work once it has the focus; take it while nothing else
    // in the window has.
    if (window()->isActiveWindow() && !window()->focusWidget())
        m_view->setFocus();
}

void KvFrameBuffer::clear()
{
    m_image = QImage();
    m_probe->clear();
    m_atFit = true;
    m_pages->setCurrentIndex(0);
}

bool KvFrameBuffer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_atFit
        && !m_image.isNull())
        m_view->display(m_image, m_view->zoom(), true);
    return QWidget::eventFilter(watched, event);
}

QString KvFrameBuffer::probeText() const
{
    return m_probe->text();
}

QString KvFrameBuffer::probeTextAt(const QPoint& pixel) const
{
    if (!m_image.rect().contains(pixel))
        return QString();
    // One pixel per mouse move: pixel() reads any format the file had.
    return QStringLiteral("%1   %2").arg(pixelPositionText(pixel),
                                         pixelValueText(m_image.pixel(pixel)));
}

QString KvFrameBuffer::captionFor(const QString& name, const QSize& size, qint64 renderMsec)
{
    QString text = tr("%1  %2 x %3").arg(name).arg(size.width()).arg(size.height());
    if (renderMsec >= 0)
        text += tr("  rendered in %1").arg(kvDurationText(renderMsec));
    return text;
}
