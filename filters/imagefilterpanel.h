// The default options panel of a filter: "(no options)" in the filter's frame.
#pragma once

class KvImageFilter;
class QWidget;

QWidget* buildDefaultFilterPanel(KvImageFilter* filter, QWidget* parent);
