// KvFrameBuffer: a hint page and a picture page with its caption.
#include "host/framebuffer.h"

#include "host/durationtext.h"
#include "host/frameview.h"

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
    m_view = new KvFrameView(picture);
    column->addWidget(m_view, 1);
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
    m_image = image;
    m_caption->setText(caption);
    m_view->setImage(image);
    m_pages->setCurrentIndex(1);
}

void KvFrameBuffer::clear()
{
    m_image = QImage();
    m_view->setImage(QImage());
    m_pages->setCurrentIndex(0);
}

QString KvFrameBuffer::captionFor(const QString& name, const QSize& size, qint64 renderMsec)
{
    QString text = tr("%1  %2 x %3").arg(name).arg(size.width()).arg(size.height());
    if (renderMsec >= 0)
        text += tr("  rendered in %1").arg(kvDurationText(renderMsec));
    return text;
}
