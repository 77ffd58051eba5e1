// The mode panel of Convert To Gray: one radio button per grey mode.
#pragma once

class KvChoiceTable;
class KvImageFilterColorGray;
class QWidget;

// Seven mode buttons on the filter's current mode; a click sets the mode
// through the filter's radioChanged. Building emits nothing.
QWidget* buildGrayModePanel(KvImageFilterColorGray* filter, const KvChoiceTable& modes,
                            QWidget* parent);
