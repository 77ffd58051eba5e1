// KvResultsPanel: the Results page: the view of the result image, its size
// and the tool buttons for saving, opening, the album and the clipboard.
#pragma once

#include <QWidget>

class KvImageWgt;
class KvLayerResultView;
class QLabel;

class KvResultsPanel : public QWidget
{
    Q_OBJECT
public:
    // spacing: the host style's spacing for the page.
    KvResultsPanel(QWidget* parent, int spacing);

    // "Result Image Size : W X H".
    void showSize(const QSize& size);

    KvLayerResultView* view() const { return m_view; }
    KvImageWgt* display() const;
    QLabel* sizeLabel() const { return m_sizeLabel; }
    // The pixel under the cursor.
    QLabel* probeLine() const { return m_probe; }

signals:
    void saveAsClicked();
    void openClicked();
    void toAlbumClicked();
    void copyClicked();
    void pasteClicked();

private:
    KvLayerResultView* m_view = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_probe = nullptr;
};
