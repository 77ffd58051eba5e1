// The standard filters made from their rows, and look-ups in the rows.
#include "editing/filtertable.h"

#include "filters/imagefiltercolorgray.h"
#include "filters/imagefiltercolornegate.h"
#include "filters/imagefilterconvolveranged.h"

#include <QStringList>

#include <cstring>

namespace {

// Makes filter objects from the rows of kFilterRows and answers look-ups by scanning the same
// rows, so a filter's id, names and kind come from one place. createStandardFilters() calls
// makeFilter() for each row, and isConvolutionFilter() builds on filterRow().
std::unique_ptr<KvImageFilter> makeFilter(const KvFilterRow& row)
{
    const QString name = QString::fromLatin1(row.choice.menuText);
    switch (row.kind) {
    case KvFilterKind::Convolution: {
        auto filter = std::make_unique<KvImageFilterConvolveRanged>(name);
        // A Convolution row must name its matrix: the pointer is null by default and is
        // dereferenced here.
        filter->setMatrix(makeConvolveMatrix(name, *row.matrix));
        return filter;
    }
    case KvFilterKind::Gray:
        return std::make_unique<KvImageFilterColorGray>(name);
    case KvFilterKind::Invert:
        // Leaves the switch for the return after it, so that every path gives a filter.
        break;
    }
    return std::make_unique<KvImageFilterColorNegate>(name);
}

} // namespace

const KvFilterRow* filterRow(int pos)
{
    for (const KvFilterRow& row : kFilterRows) {
        if (row.choice.id == pos)
            return &row;
    }
    return nullptr;
}

const KvFilterRow* filterRowNamed(const QString& name)
{
    // As a choice table matches: the name up to its first zero byte.
    const QByteArray text = name.toUtf8();
    for (const KvFilterRow& row : kFilterRows) {
        if (std::strcmp(row.choice.cliName, text.constData()) == 0)
            return &row;
    }
    return nullptr;
}

bool isConvolutionFilter(int pos)
{
    const KvFilterRow* row = filterRow(pos);
    // A position without a row gives false; the null test must come before the kind is read.
    return row && row->kind == KvFilterKind::Convolution;
}

QString filterNames(KvFilterKind kind, QChar separator)
{
    QStringList names;
    for (const KvFilterRow& row : kFilterRows) {
        if (row.kind == kind)
            names << QLatin1String(row.choice.cliName);
    }
    return names.join(separator);
}

void createStandardFilters(KvImageFilterList& list, QObject* receiver, const char* parmsChangedSlot)
{
    // All filters are made before list is touched, so an exception while making one leaves list as
    // it was.
    KvImageFilterList made;
    for (const KvFilterRow& row : kFilterRows)
        made.push_back(makeFilter(row));
    for (std::unique_ptr<KvImageFilter>& filter : made) {
        // The connection comes before the move, after which filter is null.
        if (receiver && parmsChangedSlot)
            QObject::connect(filter.get(), SIGNAL(parmsChanged()), receiver, parmsChangedSlot);
        list.push_back(std::move(filter));
    }
}
