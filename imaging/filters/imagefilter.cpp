// KvImageFilter: the base operations and the default "(no options)" panel.
#include "imaging/filters/imagefilter.h"

#include "imaging/filters/filteroptionsframe.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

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
    const KvFilterOptionsFrame frame = buildFilterOptionsFrame(name, parent, Qt::AlignTop);
    auto* label = new QLabel(QStringLiteral("(no options)"), frame.group);
    label->setAlignment(Qt::AlignCenter);
    frame.groupLayout->addWidget(label);
    frame.layout->addWidget(frame.group);
    return frame.widget;
}
