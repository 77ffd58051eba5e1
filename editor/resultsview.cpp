// The view tabs, the Results page, displaying an image at the current zoom and
// the zoom controls shared by both pages.
#include "editor/edittexturedlg.h"

QWidget* KvEditTextureDlg::buildViewTabs() { return nullptr; }
QWidget* KvEditTextureDlg::buildResultsView(QWidget*) { return nullptr; }
void KvEditTextureDlg::displayResult(const QImage&, float) {}
void KvEditTextureDlg::setZoomLabel(float, int, int) {}
bool KvEditTextureDlg::scaleForView(const QImage&, KvLayerResultView*, float&, QImage&) { return true; }
void KvEditTextureDlg::setZoomButtons(float) {}
bool KvEditTextureDlg::isComparePageShowing() const { return false; }
void KvEditTextureDlg::zoomIn() {}
void KvEditTextureDlg::zoomOut() {}
void KvEditTextureDlg::zoomToFit() {}
void KvEditTextureDlg::viewTabChanged(QWidget*) {}
