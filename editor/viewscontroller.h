// KvViewsController: the view tabs (Results, Compare), the result shown at
// the current zoom, the zoom controls that serve whichever page is showing,
// and the Results probe line.
#pragma once

#include <QObject>
#include <Qt>

#include <memory>

class KvAlbumStripController;
class KvCommandBar;
class KvCompareController;
class KvComparePanel;
class KvEditorSession;
class KvExtendedTabWidget;
class KvLayerResultView;
class KvResultsPanel;
class QImage;
class QPoint;
class QSize;
class QWidget;

class KvViewsController : public QObject
{
    Q_OBJECT
public:
    // `editor` holds the window-wide zoom keys.
    KvViewsController(KvEditorSession& session, KvAlbumStripController& album, QWidget* editor);
    ~KvViewsController() override;

    KvExtendedTabWidget* buildTabs(QWidget* parent);
    // The bar's zoom label and buttons follow the page showing; the zoom
    // keys are installed and named in the buttons' tips.
    void attachCommandBar(KvCommandBar* bar);

    // Shows image on the Results page; the page keeps it as the result.
    void displayResult(const QImage& image, float oldZoom);
    void setResultSizeLabel(const QSize& size);
    // While no result is shown, the Results view says how to get one.
    void showEmptyHint(bool withAlbum);
    // Fits the result to the Results view when it is larger than the view.
    void fitLargeResult();
    // A pasted image is shown at 100 %, and the label tells its size.
    void showPasted(const QImage& image);
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void tabChanged();
    bool isComparePageShowing() const;

    KvCompareController& compare() const { return *m_compare; }
    KvExtendedTabWidget* tabs() const { return m_tabs; }
    KvResultsPanel* resultsPanel() const { return m_results; }
    KvCommandBar* commandBar() const { return m_commandBar; }

private:
    QWidget* buildResultsView(QWidget* parent);
    void composeResult();
    void setZoomLabel(float zoom, int width, int height);
    void setZoomButtons(float zoom);
    void enableZoomIn(bool enabled);
    void enableZoomOut(bool enabled);
    // Every zoom change of a page (a display, the wheel) reaches the state
    // and, for the page showing, the zoom label and buttons.
    void watchPageZoom(KvLayerResultView* view);
    void pageZoomChanged(KvLayerResultView* view);
    // Whether a display in `view` sets the zoom label and buttons.
    bool zoomControlsFollow(const KvLayerResultView* view) const;
    void stepZoom(bool in, Qt::KeyboardModifiers modifiers);
    // Shows the page showing at `zoom`, from its present zoom.
    void applyZoom(float zoom);
    void installZoomKeys();
    // The key that flips the Compare page between its two images.
    void installCompareToggleKey(KvComparePanel* compare);
    QString resultsProbeAt(const QPoint& pixel) const;

    KvEditorSession& m_session;
    QWidget* m_editor;
    std::unique_ptr<KvCompareController> m_compare;
    KvExtendedTabWidget* m_tabs = nullptr;
    KvResultsPanel* m_results = nullptr;
    KvCommandBar* m_commandBar = nullptr;
};
