// KvStripSplitter: the views and the album strip.
#include "editor/stripsplitter.h"

#include "editor/editorpreferences.h"
#include "kvcore/kvappsettings.h"

#include <QCoreApplication>
#include <QList>

namespace {

// Both restoreSplit() and saveSplit() read and write under this key, so a changed spelling would
// orphan the splits already stored.
const char* const kStripSplitKey = "AlbumStripSplit";

// A double-click on the handle hides the strip or brings it back.
class StripHandle : public QSplitterHandle
{
public:
    StripHandle(Qt::Orientation orientation, KvStripSplitter* parent)
        : QSplitterHandle(orientation, parent), m_split(parent)
    {
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        m_split->setStripCollapsed(!m_split->isStripCollapsed());
    }

private:
    KvStripSplitter* m_split;
};

} // namespace

KvStripSplitter::KvStripSplitter(QWidget* parent, QWidget* views) : QSplitter(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("KvEditorSplitter"));
    addWidget(views);
    // Stretch 1 here against 0 for the strip gives the height gained or lost in a resize to the
    // views, while the strip keeps its own.
    setStretchFactor(0, 1);
    setCollapsible(0, false);
}

void KvStripSplitter::setStrip(QWidget* strip)
{
    // A second strip is ignored: hasStrip() means exactly two widgets, and the code below relies
    // on indexes 0 and 1.
    if (!strip || hasStrip())
        return;
    addWidget(strip);
    setStretchFactor(1, 0);
    setCollapsible(1, true);
    handle(1)->setToolTip(QCoreApplication::translate(
        "KvEditTextureDlg",
        "Drag down or double-click to hide the album strip and give its room to the views"));
}

bool KvStripSplitter::isStripCollapsed() const
{
    // Judged by the actual size, so a strip dragged shut counts as collapsed too.
    return hasStrip() && sizes().value(1) == 0;
}

void KvStripSplitter::setStripCollapsed(bool collapsed)
{
    if (!hasStrip() || collapsed == isStripCollapsed())
        return;
    const QList<int> now = sizes();
    const int total = now.value(0) + now.value(1);
    if (collapsed) {
        // Taken before setSizes() zeroes it. Sizes {680, 120} become {800, 0}, and showing the
        // strip again gives {680, 120}.
        m_stripHeight = now.value(1);
        setSizes({total, 0});
    } else {
        // With no height remembered yet, the strip's size hint serves.
        const int strip = m_stripHeight > 0 ? m_stripHeight : widget(1)->sizeHint().height();
        setSizes({total - strip, strip});
    }
}

void KvStripSplitter::restoreSplit()
{
    // An editor without a strip has no split of the user's to keep.
    if (!hasStrip())
        return;
    const QByteArray split = KvAppSettings(KvEditorPreferences::settingsGroup())
                                 .getValue(QLatin1String(kStripSplitKey))
                                 .toByteArray();
    if (!split.isEmpty())
        restoreState(split);
}

void KvStripSplitter::saveSplit() const
{
    if (hasStrip())
        KvAppSettings(KvEditorPreferences::settingsGroup())
            .setValue(QLatin1String(kStripSplitKey), saveState());
}

QSplitterHandle* KvStripSplitter::createHandle()
{
    // QSplitter calls this for each widget added, the first already in the constructor body, where
    // this override is in force.
    return new StripHandle(orientation(), this);
}
