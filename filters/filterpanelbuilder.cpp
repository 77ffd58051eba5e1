// The installed panel builders, one per filter class.
#include "filters/filterpanelbuilder.h"

#include <QHash>
#include <QMetaObject>

namespace {

// Keeps a table from a filter class, keyed by the address of its meta object, to the function that
// makes its panel. The lookup is exact: a subclass does not find its base's entry.
QHash<const QMetaObject*, KvFilterPanelBuilder>& builders()
{
    // Built on first use, so it exists whenever a builder is registered.
    static QHash<const QMetaObject*, KvFilterPanelBuilder> installed;
    return installed;
}

} // namespace

void kvSetFilterPanelBuilder(const QMetaObject* filterClass, KvFilterPanelBuilder builder)
{
    if (builder)
        builders().insert(filterClass, builder);
    else
        builders().remove(filterClass);
}

QWidget* kvBuildFilterPanel(const QMetaObject* filterClass, KvImageFilter* filter, QWidget* parent)
{
    const KvFilterPanelBuilder builder = builders().value(filterClass, nullptr);
    return builder ? builder(filter, parent) : nullptr;
}
