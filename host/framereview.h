// KvFrameReview: the frame buffer as the review viewer. It is the host's
// main view for plug-ins (an album entry shown in place of the last
// render, and back), and it holds the A/B: the image shown marked as A or
// B (Shift+A, Shift+B; the album marks its entries too), toggled with one
// key (\) or shown as a wipe whose line can be dragged, or as their
// Difference / Difference Highlight with the figures in the caption. The
// comparison is one picture in the frame buffer's one view, so zoom and
// pan hold for A and B alike, and the probe reads both.
#pragma once

#include "host/framecompare.h"
#include "kvcore/kvmainview.h"

#include <QObject>

class KvActionMgr;
class KvFrameBuffer;
class QAction;
class QActionGroup;

class KvFrameReview : public QObject, public KvMainView
{
    Q_OBJECT
public:
    // Registers itself as the application's main view while it lives.
    explicit KvFrameReview(KvFrameBuffer* frameBuffer, QObject* parent = nullptr);
    ~KvFrameReview() override;

    // Files the A/B actions in the View menu.
    void addToMenu(KvActionMgr* actions);

    void showImage(const QImage& image, const QString& name, const QString& filePath) override;
    void showLastRender() override;
    void markSide(int side, const QImage& image, const QString& name) override;

    // Marks what the frame buffer shows.
    void markShown(int side);
    void setMode(KvFrameCompareMode mode);
    void toggle();
    const KvFrameCompare& compare() const { return m_compare; }

private:
    QAction* addAction(QList<QAction*>& list, const QString& text, const QString& name,
                       const QKeySequence& key);
    // Shows the comparison (or ends it when it cannot be shown).
    void showCompare();
    void syncModeActions();

    KvFrameBuffer* m_frameBuffer;
    KvFrameCompare m_compare;
    QList<QAction*> m_actions;
    QActionGroup* m_modes = nullptr;
};
