// The scrolling view of the Results and Compare pages: the host's image view
// under the editor's own class name.
#pragma once

#include "kvcore/kvimageview.h"

#include <functional>

class QLabel;

class KvLayerResultView : public KvImageView
{
    Q_OBJECT
public:
    KvLayerResultView(QWidget* parent, const QString& name,
                      Qt::WindowFlags flags = Qt::WindowFlags());

    // Shows image at `zoom`, keeping the point in the middle (scaled by
    // zoom / oldZoom), or fitted when fitRequest is set, which this uses up.
    void showAt(const QImage& image, float zoom, float oldZoom, bool& fitRequest);
    // The probe line follows the cursor over the view; Shift+click copies it.
    // textAt runs while `owner` lives.
    void watchProbe(QLabel* line, QObject* owner, std::function<QString(const QPoint&)> textAt);

    // A short text in the middle of the view, over no picture; empty hides it.
    void setEmptyHint(const QString& text);
    // The hint's label; null until a hint was set.
    QLabel* emptyHint() const { return m_hint; }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    QLabel* m_hint = nullptr;
};
