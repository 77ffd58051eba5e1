// The Compare page: two chosen images on a checkerboard, wiped, toggled or mixed.
#include "editor/edittexturedlg.h"

QWidget* KvEditTextureDlg::buildCompareView(QWidget*) { return nullptr; }
void KvEditTextureDlg::refreshCompare(float) {}
void KvEditTextureDlg::paintCheckerboard(QImage&) {}
void KvEditTextureDlg::buildCompareMenu(KvIdMenu*) {}
void KvEditTextureDlg::setCompareChoice(int, int) {}
void KvEditTextureDlg::resetAlbumCompareSelectors() {}
void KvEditTextureDlg::compareMenu0Build() {}
void KvEditTextureDlg::compareMenu1Build() {}
void KvEditTextureDlg::compareMenu0Changed(int) {}
void KvEditTextureDlg::compareMenu1Changed(int) {}
void KvEditTextureDlg::compareTypeChanged(int) {}
void KvEditTextureDlg::compareSliderChanged(float) {}
void KvEditTextureDlg::compareToggleChanged(bool) {}
void KvEditTextureDlg::compareToggleClicked() {}
void KvEditTextureDlg::compareSourceSwap() {}
