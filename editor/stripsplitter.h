// KvStripSplitter: the editor's views above, its album strip below. The
// strip collapses (dragging the handle down, or double-clicking it) and
// comes back at the height it had; the split is kept in the editor's
// settings for the next editor.
#pragma once

#include <QSplitter>

class KvStripSplitter : public QSplitter
{
    Q_OBJECT
public:
    KvStripSplitter(QWidget* parent, QWidget* views);

    // The strip goes under the views; without one the views are alone.
    void setStrip(QWidget* strip);
    bool hasStrip() const { return count() == 2; }
    bool isStripCollapsed() const;
    void setStripCollapsed(bool collapsed);

    // The split the user last left, from and to the editor's settings.
    void restoreSplit();
    void saveSplit() const;

protected:
    QSplitterHandle* createHandle() override;

private:
    int m_stripHeight = 0; // the strip's height before it collapsed
};
