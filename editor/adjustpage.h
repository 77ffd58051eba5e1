// Layout pieces the adjustment pages share.
#pragma once

class KvFloatSlider;
class QGridLayout;
class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

// A page of the adjustment tab widget: a vertical layout with margin 5 and spacing 5.
QVBoxLayout* makePageLayout(QWidget* page);
// One row of an "Adjustments" box: the label right-aligned, then its slider.
QLabel* addSliderRow(QGridLayout* grid, int row, const QString& text, KvFloatSlider* slider);
void addPageSpacer(QVBoxLayout* layout);
// "Drag the sliders to make adjustments": the help of every Adjustments box.
QString adjustmentsWhatsThis();
