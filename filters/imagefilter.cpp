// KvImageFilter: the base operations; the panel comes from the installed builder.
#include "filters/imagefilter.h"

#include "filters/filterpanelbuilder.h"

KvImageFilter::KvImageFilter(const QString& name) : QObject(nullptr), name(name)
{
    // Connected first, so the count is up before any receiver recomputes.
    connect(this, &KvImageFilter::parmsChanged, this, [this] { noteOptionsChanged(); });
}

KvImageFilter::~KvImageFilter() = default;

QString KvImageFilter::getName() const
{
    return name;
}

QWidget* KvImageFilter::getOptionsWidget(QWidget* parent)
{
    return buildOptionsWidget(parent);
}

void KvImageFilter::applyFilter(const QImage*, QImage*, int) { }

QWidget* KvImageFilter::buildOptionsWidget(QWidget* parent)
{
    return kvBuildFilterPanel(&KvImageFilter::staticMetaObject, this, parent);
}
