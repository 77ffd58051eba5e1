// The editor's scroll view: the image view with the editor's probe line.
#include "editor/layerresultview.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>

// Adds three things to the host's image view: a one-call zoom and display, a probe line with
// copying, and a centred hint. The hint is a child of the viewport outside any layout, so
// viewportEvent keeps its size in step.
KvLayerResultView::KvLayerResultView(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : KvImageView(parent, name, flags)
{
}

void KvLayerResultView::showAt(const QImage& image, float zoom, float oldZoom, bool& fitRequest)
{
    setZoom(zoom);
    display(image, oldZoom, fitRequest);
    fitRequest = false;
}

void KvLayerResultView::watchProbe(QLabel* line, QObject* owner,
                                   std::function<QString(const QPoint&)> textAt)
{
    // This connection ends with line, not with owner, so the pointer is tested before textAt runs.
    // The copy connection below has owner as its context and needs no test.
    const QPointer<QObject> alive(owner);
    connect(this, &KvImageView::probeMoved, line, [line, alive, textAt](const QPoint& pixel) {
        if (alive)
            line->setText(textAt(pixel));
    });
    connect(this, &KvImageView::probeLeft, line, &QLabel::clear);
    connect(this, &KvImageView::probeCopyRequested, owner, [textAt](const QPoint& pixel) {
        QGuiApplication::clipboard()->setText(textAt(pixel));
    });
}

void KvLayerResultView::setEmptyHint(const QString& text)
{
    // The label is made at the first non-empty text; clearing a hint that was never set creates
    // nothing.
    if (!m_hint) {
        if (text.isEmpty())
            return;
        m_hint = new QLabel(viewport());
        m_hint->setObjectName(QStringLiteral("emptyViewHint"));
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->setWordWrap(true);
        m_hint->setMargin(20);
        // Quieter than a label's text: it stands for a picture.
        QPalette quiet = m_hint->palette();
        quiet.setColor(QPalette::WindowText, quiet.color(QPalette::Disabled, QPalette::WindowText));
        m_hint->setPalette(quiet);
        // Drops and drags reach the view as before.
        m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hint->setGeometry(viewport()->rect());
    }
    m_hint->setText(text);
    m_hint->setVisible(!text.isEmpty());
    m_hint->raise();
}

bool KvLayerResultView::viewportEvent(QEvent* event)
{
    // Resize events can arrive before a hint exists, hence the null test.
    if (m_hint && event->type() == QEvent::Resize)
        m_hint->setGeometry(viewport()->rect());
    return KvImageView::viewportEvent(event);
}
