// KvFlowLayout: widgets in a row, left to right with a gap between them, that
// wrap onto the next line when the row is too narrow for the next one, so
// that a narrow pane shows each of them whole instead of cutting them off.
#pragma once

#include <QLayout>
#include <QList>

class KvFlowLayout : public QLayout
{
public:
    explicit KvFlowLayout(int horizontalGap = 12, int verticalGap = 2);
    ~KvFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return m_items.size(); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (moving them when `apply`); the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_horizontalGap;
    int m_verticalGap;
};
