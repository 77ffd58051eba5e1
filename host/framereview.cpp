// KvFrameReview: album entries and the A/B in the frame buffer.
#include "host/framereview.h"

#include "host/framebuffer.h"
#include "host/hostimageread.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvimageview.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

namespace {

// Puts album images and the A/B comparison into the frame buffer as reviews, and brings the last
// render back. m_compare holds the comparison's state; while it is active, a change of side, mode
// or split ends in showCompare(), which composes the picture anew and sets the probe words and the
// wipe's marker to match. Leaving it goes through showImage() or showLastRender(), which switch
// the mode off and clear marker and probe words before the other picture is shown.
bool isWipe(KvFrameCompareMode mode)
{
    return mode == KvFrameCompareMode::HorizontalWipe || mode == KvFrameCompareMode::VerticalWipe;
}

QString sideName(int side)
{
    return side ? QStringLiteral("B") : QStringLiteral("A");
}

} // namespace

KvFrameReview::KvFrameReview(KvFrameBuffer* frameBuffer, QObject* parent)
    : QObject(parent), m_frameBuffer(frameBuffer)
{
    if (kvApp)
        kvApp->setMainView(this);
    connect(m_frameBuffer->view(), &KvImageView::splitDragged, this, [this](float share) {
        // The split is also the difference gain and the highlight threshold, so a drag counts only
        // while a wipe is on; otherwise it would change those.
        if (!m_compare.isActive() || !isWipe(m_compare.mode()))
            return;
        m_compare.setSplit(share);
        showCompare();
    });
}

KvFrameReview::~KvFrameReview()
{
    // Another view may have taken the place since, and that one must stay registered.
    if (kvApp && kvApp->getMainView() == this)
        kvApp->setMainView(nullptr);
}

QAction* KvFrameReview::addAction(QList<QAction*>& list, const QString& text, const QString& name,
                                  const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setToolTip(
            QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    }
    list << action;
    return action;
}

void KvFrameReview::addToMenu(KvActionMgr* actions)
{
    QMenu* menu = actions ? actions->findMenu(tr("&View"), true) : nullptr;
    // A filled m_actions means the menu was built before; a second pass would double the entries
    // and their shortcuts.
    if (!menu || !m_actions.isEmpty())
        return;
    QList<QAction*> marks;
    connect(addAction(marks, tr("Mark Shown as A"), QStringLiteral("KvFrameMarkA"),
                      QKeySequence(Qt::SHIFT | Qt::Key_A)),
            &QAction::triggered, this, [this] { markShown(0); });
    connect(addAction(marks, tr("Mark Shown as B"), QStringLiteral("KvFrameMarkB"),
                      QKeySequence(Qt::SHIFT | Qt::Key_B)),
            &QAction::triggered, this, [this] { markShown(1); });
    connect(addAction(marks, tr("Toggle A/B"), QStringLiteral("KvFrameToggleAB"),
                      QKeySequence(Qt::Key_Backslash)),
            &QAction::triggered, this, &KvFrameReview::toggle);
    menu->addSeparator();
    menu->addActions(marks);

    QMenu* modes = menu->addMenu(tr("Compare A/B"));
    m_modes = new QActionGroup(this);
    for (const KvChoice& choice : kFrameCompareChoices) {
        QList<QAction*> one;
        QAction* action = addAction(
            one, QString::fromLatin1(choice.menuText),
            QStringLiteral("KvFrameCompare_%1").arg(QLatin1String(choice.cliName)), QKeySequence());
        action->setCheckable(true);
        action->setData(choice.id);
        m_modes->addAction(action);
        modes->addAction(action);
        // Joined to `marks` only after these went into the View menu, so the modes are listed in
        // the submenu alone and still reach the window and m_actions below.
        marks << one;
        connect(action, &QAction::triggered, this,
                [this, id = choice.id] { setMode(KvFrameCompareMode(id)); });
    }
    m_actions = marks;
    // Its keys work wherever the focus is in the window.
    m_frameBuffer->window()->addActions(marks);
    syncModeActions();
}

void KvFrameReview::syncModeActions()
{
    // The mode can change before addToMenu() has made the group; addToMenu() ends with a sync, so
    // the ticks catch up then.
    if (!m_modes)
        return;
    // setChecked() does not emit triggered, so ticking an action here does not run setMode()
    // again.
    for (QAction* action : m_modes->actions())
        action->setChecked(action->data().toInt() == int(m_compare.mode()));
}

void KvFrameReview::showImage(const QImage& image, const QString& name, const QString& filePath)
{
    // A float file shows through the display settings again, with its layers.
    KvFrameImage frame(image);
    frame.path = filePath;
    if (!filePath.isEmpty()) {
        KvFrameImage read;
        // Only a float file replaces the image handed in. An 8-bit file, or one that cannot be
        // read, leaves that image in place, so a failed read needs no message.
        if (kvHostReadImage(filePath, read, nullptr) && read.isFloat())
            frame = read;
    }
    m_compare.setMode(KvFrameCompareMode::Off);
    syncModeActions();
    m_frameBuffer->view()->clearSplitMarker();
    // An empty function gives the probe line back to the image's own values; otherwise A's and B's
    // would be read over this picture.
    m_frameBuffer->setProbeText({});
    m_frameBuffer->showReview(frame, KvFrameBuffer::captionFor(name, frame.size()));
}

void KvFrameReview::showLastRender()
{
    m_compare.setMode(KvFrameCompareMode::Off);
    syncModeActions();
    m_frameBuffer->view()->clearSplitMarker();
    m_frameBuffer->setProbeText({});
    m_frameBuffer->showLastRender();
}

void KvFrameReview::markSide(int side, const QImage& image, const QString& name)
{
    // The side is stored in any mode, but only an active comparison is redrawn: marking A and then
    // B while the mode is Off changes nothing on screen.
    m_compare.setSide(side, {image, name});
    if (m_compare.isActive())
        showCompare();
}

void KvFrameReview::markShown(int side)
{
    const QImage shown = m_frameBuffer->image();
    if (shown.isNull())
        return;
    // The caption starts with the image's name.
    QString name = m_frameBuffer->caption().section(QStringLiteral("  "), 0, 0);
    // During a comparison the caption begins with "A: " and one side's name, which does not name
    // the composed picture being marked, so the plain letter is used.
    if (m_compare.isActive() || name.isEmpty())
        name = sideName(side);
    markSide(side, shown, name);
}

void KvFrameReview::setMode(KvFrameCompareMode mode)
{
    // The mode is kept even while a side is unset. showCompare() then shows nothing, and
    // markSide() brings the comparison up once the pair is complete.
    m_compare.setMode(mode);
    syncModeActions();
    if (mode == KvFrameCompareMode::Off)
        return showLastRender();
    showCompare();
}

void KvFrameReview::toggle()
{
    m_compare.toggle();
    syncModeActions();
    // Shows nothing unless both sides are set, though the mode has already moved to Toggle.
    showCompare();
}

void KvFrameReview::showCompare()
{
    const QImage picture = m_compare.picture();
    if (picture.isNull())
        return;
    QString caption = m_compare.caption();
    const KvFrameCompareMode mode = m_compare.mode();
    // figures() runs the difference over both images again, so it is asked for only in the modes
    // that show one.
    if (mode == KvFrameCompareMode::Difference || mode == KvFrameCompareMode::Highlight)
        caption += QStringLiteral("  \u2014  ") + m_compare.figures();
    m_frameBuffer->showReview(KvFrameImage(picture), caption);
    const KvFrameCompare* compare = &m_compare;
    // Reads m_compare itself rather than a copy, so the words follow the sides and mode as they
    // are when the probe asks.
    m_frameBuffer->setProbeText([compare](const QPoint& p) { return compare->probeText(p); });
    KvImageView* view = m_frameBuffer->view();
    if (isWipe(mode)) {
        const bool horizontal = mode == KvFrameCompareMode::HorizontalWipe;
        const int length = horizontal ? picture.width() : picture.height();
        // The marker is given in picture pixels along the wipe's axis: a split of 0.25 on a
        // picture 640 wide puts it at 160.
        view->setSplitMarker(horizontal ? Qt::Horizontal : Qt::Vertical,
                             int(m_compare.split() * float(length)), m_compare.side(0).name,
                             m_compare.side(1).name);
    } else {
        // Coming from a wipe, the marker would otherwise stay over a picture that has no split.
        view->clearSplitMarker();
    }
}
