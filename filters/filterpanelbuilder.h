// How a filter's options panel is built while the filter classes know no
// widgets: the filter panels library installs one builder per filter class,
// and each buildOptionsWidget asks for the builder of its own class. With
// none installed a filter builds no panel (null).
#pragma once

class KvImageFilter;
class QWidget;
struct QMetaObject;

using KvFilterPanelBuilder = QWidget* (*)(KvImageFilter* filter, QWidget* parent);

// Installs `builder` for the filters of class `filterClass`; null removes it.
void kvSetFilterPanelBuilder(const QMetaObject* filterClass, KvFilterPanelBuilder builder);

// The panel that the builder installed for `filterClass` makes for `filter`.
QWidget* kvBuildFilterPanel(const QMetaObject* filterClass, KvImageFilter* filter, QWidget* parent);
